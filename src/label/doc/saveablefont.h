#pragma once
// A font of the label, made from its 50-byte description (heights in thousandths of an inch,
// negative for a character height) and stored as that description byte for byte.
#include <memory>
#include <vector>

#include "base/CObject.h"
#include "platform/FontDescription.h"

namespace label {

class saveablefont : public CObject {
public:
    saveablefont() = default;
    explicit saveablefont(const FontDescription& description) : description(description) {}

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the 50-byte description as a raw block.
    void Serialize(Archive& ar) override;

    FontDescription description;
};

// A document's fonts in order of first use.
using FontList = std::vector<std::unique_ptr<saveablefont>>;

}  // namespace label
