/*
 * Stores the lines as references and finds a line by pointer identity, so two lines with equal
 * text stay distinct.
 */
#include "label/doc/linelist.h"

#include <algorithm>

#include "base/Archive.h"

namespace label {

const RuntimeClass& linelist::Class()
{
    static const RuntimeClass c{"linelist", 0, &CreateObject<linelist>};
    return c;
}

void linelist::Serialize(Archive& ar) { ar.ReferenceArray(lines); }

size_t linelist::Find(const Line* line) const
{
    return size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

}  // namespace label
