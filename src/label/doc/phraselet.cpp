/*
 * Stores a character's code, reserved value and shift; its font, extent and descent stay outside
 * the record.
 */
#include "label/doc/phraselet.h"

#include "base/Archive.h"

namespace label {

const RuntimeClass& phraselet::Class()
{
    static const RuntimeClass c{"phraselet", 1, &CreateObject<phraselet>};
    return c;
}

void phraselet::Serialize(Archive& ar)
{
    ar.Byte(character);
    ar.Int16(reserved);
    ar.Int16(shift);
}

}  // namespace label
