/*
 * Reads and writes the tick settings of an axis through one symmetric routine, and derives the
 * default label font from the program settings.
 */
#include "axes/tickstruct.h"

#include "axes/AxisMapping.h"
#include "base/Archive.h"
#include "model/Settings.h"

const RuntimeClass& tickstruct::Class()
{
    static const RuntimeClass c{"tickstruct", 0, &CreateObject<tickstruct>};
    return c;
}

void tickstruct::Serialize(Archive& ar)
{
    ar.Double(firstLabel);
    ar.Double(spacing);
    ar.Int16(labelInterval);
    ar.Int16(tickAngle);
    ar.Float(majorLength);
    ar.Float(minorLength);
    ar.Float(labelOffsetX);
    ar.Float(labelOffsetY);
    ar.Int16(digits);
    ar.Int16(autoDigits);
    ar.Int16(labelFormat);
    ar.Int16(autoTicks);
    ar.Int16(showLabels);
    // A stream ending inside the font raises nothing here; the next item then raises end of file.
    ar.RawBlock(labelFont.bytes);
    ar.Int16(labelPointSize);
    ar.Dword(labelColor);
}

void tickstruct::MakeDefaultLabelFont(const Settings& settings)
{
    const int32_t size = settings.labelSize;
    // Integer division drops the fraction: a size of 12 gives -12000 / 72 = -166, and a
    // labelPointSize of 120.
    labelFont = FontDescription::Make(ClampToInt16(-(size * 1000) / 72), settings.labelFace);
    labelPointSize = ClampToInt16(size * 10);
    labelColor = 0;
}
