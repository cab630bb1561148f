#pragma once
// The storable classes a reader may create, found by their exact (case-sensitive) names.
#include <map>
#include <string>

#include "base/CObject.h"

class ClassRegistry {
public:
    // Registers a storable class; a second class of the same name is a programmer error.
    void Add(const RuntimeClass& runtimeClass);
    // The class stored under exactly this name, or null.
    const RuntimeClass* Find(const std::string& name) const;

    // A registry without classes, for reading streams that hold no objects.
    static const ClassRegistry& Empty();

private:
    std::map<std::string, const RuntimeClass*> classes;
};
