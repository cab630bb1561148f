/*
 * Stores, loads and copies a position, with one Serialize serving both directions.
 */
#include "label/doc/Location.h"

#include <cstring>

#include "base/Archive.h"

namespace label {

const RuntimeClass& Location::Class()
{
    static const RuntimeClass c{"Location", 0, &CreateObject<Location>};
    return c;
}

void Location::Serialize(Archive& ar)
{
    // Filled before loading too, so bytes a short stream does not supply keep their former value.
    uint8_t position[8];
    std::memcpy(position, &x, 4);
    std::memcpy(position + 4, &y, 4);
    ar.RawBlock(position, sizeof position);
    if (ar.IsLoading()) {
        std::memcpy(&x, position, 4);
        std::memcpy(&y, position + 4, 4);
    }
}

void Location::AssignLocation(const Location& source)
{
    x = source.x;
    y = source.y;
}

}  // namespace label
