#pragma once
// The label's lines from top to bottom; it does not own them (the document's objects do).
#include <vector>

#include "label/doc/Line.h"

namespace label {

class linelist : public CObject {
public:
    linelist() = default;
    linelist(linelist&&) = default;
    linelist& operator=(linelist&&) = default;

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the object list (WORD count, then one reference per line).
    void Serialize(Archive& ar) override;

    // The position of line, or lines.size() when it is not in the list.
    size_t Find(const Line* line) const;

    std::vector<Line*> lines;
};

}  // namespace label
