/*
 * Maps each name to a pointer at its description; the name is copied but the description is not,
 * so it must outlive the registry.
 */
#include "base/ClassRegistry.h"

#include <cassert>

void ClassRegistry::Add(const RuntimeClass& runtimeClass)
{
    assert(runtimeClass.schema >= 0 && runtimeClass.create && "ClassRegistry::Add: only storable classes");
    // emplace keeps the first entry when the name is already there, also where assertions are
    // compiled out.
    const bool added = classes.emplace(runtimeClass.name, &runtimeClass).second;
    assert(added && "ClassRegistry::Add: class names must be unique");
    (void)added;
}

const RuntimeClass* ClassRegistry::Find(const std::string& name) const
{
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}

const ClassRegistry& ClassRegistry::Empty()
{
    static const ClassRegistry none;
    return none;
}
