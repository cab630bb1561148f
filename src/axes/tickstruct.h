#pragma once
// The tick and label settings embedded in every axis: the tick layout (first tick, spacing,
// label interval), the look of the marks and the labels, and the label font.
#include <cstdint>

#include "base/CObject.h"
#include "platform/Color.h"
#include "platform/FontDescription.h"

struct Settings;

class tickstruct : public CObject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: firstLabel, spacing, labelInterval, tickAngle, majorLength, minorLength,
    // labelOffsetX, labelOffsetY, then digits, autoDigits, labelFormat (not the field order),
    // autoTicks, showLabels, the 50-byte label font, labelPointSize, labelColor. Values read
    // from a file are kept as they are; the tick walks refuse layouts they cannot walk.
    void Serialize(Archive& ar) override;

    // Copies every field. A font is its description, so assignment cannot fail to make one.
    void AssignTicks(const tickstruct& source) { *this = source; }

    // The label font of a new axis: height -(labelSize * 1000 / 72) in 1/1000 inch and the
    // label face of settings; labelPointSize in tenths of a point; black.
    void MakeDefaultLabelFont(const Settings& settings);

    enum class Format : int16_t { General = 1, Fixed = 2, Scientific = 3 };

    double firstLabel = 0.0;      // first tick: data value, or decade exponent on a log axis
    double spacing = 1.0;         // between ticks: data units or decades; may be negative, not 0
    int16_t labelInterval = 1;    // every N-th tick from the first is major and labelled; >= 1
    int16_t tickAngle = 90;       // direction of the marks, degrees counter-clockwise from +x
    float majorLength = 0.15f;    // inches
    float minorLength = 0.1f;     // inches
    float labelOffsetX = 0.1f;    // label reference point from its tick point, inches
    float labelOffsetY = 0.1f;
    int16_t labelFormat = 1;      // Format values; anything else formats as General
    int16_t digits = 0;           // decimals for Fixed and Scientific; outside 0..15 means 15
    int16_t autoDigits = 1;       // nonzero: ignore digits, use 6
    int16_t autoTicks = 1;        // nonzero: the axis chooses the layout
    int16_t showLabels = 1;       // zero hides the labels, not the marks
    FontDescription labelFont;    // heights in 1/1000 inch
    int16_t labelPointSize = 0;   // tenths of a point, for display
    Color labelColor = 0;
};
