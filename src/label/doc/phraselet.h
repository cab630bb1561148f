#pragma once
// One character of a line with its font and vertical shift; the end-of-line marker has
// character 0.
#include <cstdint>

#include "base/CObject.h"
#include "platform/Geometry.h"

namespace label {

class saveablefont;

class phraselet : public CObject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: character BYTE, reserved int16, shift int16 (5 bytes).
    void Serialize(Archive& ar) override;

    bool IsMarker() const { return character == 0; }

    uint8_t character = 0;  // Windows-1252
    int16_t reserved = 0;   // kept as read
    int16_t shift = 0;      // thousandths of an inch, positive upwards
    const saveablefont* font = nullptr;  // one of the document's fonts; null: the system font
    Size extent;      // pixels; the height includes shift (computed by Measure)
    int descent = 0;  // pixels, of font (computed when typed or when the line's fonts change)
};

}  // namespace label
