#pragma once
// The label mapping: one logical unit is a thousandth of an inch, y up, on a device of the given
// pixels per inch. Font heights and character shifts of a label are in these units.
#include "platform/DeviceContext.h"

namespace label {

// Logical units per inch of the label mapping.
inline constexpr double LabelUnitsPerInch = 1000.0;

// Isotropic mapping with window extent (10000, -10000) and viewport extent (n, n),
// n = trunc(10 * pixelsPerInch); origins unchanged.
void SetLabelMapping(DeviceContext& dc, double pixelsPerInch);

// The font of a character: its description, or the system font for none.
class saveablefont;
Font FontOf(const saveablefont* font);

}  // namespace label
