#pragma once
// The root of every object that can be written to an archive, and the description of its class.
#include <memory>

class Archive;
class CObject;

// A run-time class: its exact stored name, its schema number (negative: not storable), a
// factory for an empty object (null when not storable) and the oldest schema a reader still
// accepts (a class whose record grew reads its earlier records; the current one by default).
struct RuntimeClass {
    const char* name;
    int schema;
    std::unique_ptr<CObject> (*create)();
    int oldestSchema = schema;
};

inline constexpr int NotStorable = -1;

class CObject {
public:
    virtual ~CObject() = default;
    virtual const RuntimeClass& GetRuntimeClass() const = 0;
    // Writes or reads the object's record, in the one field order of its class.
    virtual void Serialize(Archive&) {}
};

// The factory of a default-constructible storable class, for its RuntimeClass.
template <class T>
std::unique_ptr<CObject> CreateObject()
{
    return std::make_unique<T>();
}
