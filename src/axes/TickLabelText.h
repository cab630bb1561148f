#pragma once
// The text of tick labels, formatted with the C locale's rules whatever the desktop's locale.
#include <cstdint>
#include <string>

class Axis;

// Longest label text; longer text is cut to its first characters.
inline constexpr size_t MaxLabelLength = 14;

// value in the label format (1 general with 6 significant digits, 2 fixed, 3 scientific; any
// other format reads as 1) with printf semantics. Fixed and scientific take digits decimals, or
// 6 when autoDigits is nonzero; digits outside 0..15 give 15. Exponents carry a sign and at
// least three digits (1.5e+003). Cut to MaxLabelLength characters.
std::string FormatTickValue(double value, int16_t labelFormat, int16_t digits, int16_t autoDigits);

// The label of tick j of axis: the value F + j * S, or 10 to that power on a log axis. A linear
// value within 0.0001 * |S| of zero is a rounding residue of the walk (-0.3 + 3 * 0.1) and is
// written as 0.
std::string FormatLabel(const Axis& axis, int64_t j);
