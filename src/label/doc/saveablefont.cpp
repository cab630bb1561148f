/*
 * Loads or stores a font by passing its description's bytes through a single RawBlock call.
 */
#include "label/doc/saveablefont.h"

#include "base/Archive.h"

namespace label {

const RuntimeClass& saveablefont::Class()
{
    static const RuntimeClass c{"saveablefont", 1, &CreateObject<saveablefont>};
    return c;
}

void saveablefont::Serialize(Archive& ar) { ar.RawBlock(description.bytes); }

}  // namespace label
