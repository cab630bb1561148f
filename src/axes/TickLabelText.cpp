/*
 * Turns a tick index into label text: FormatLabel works out the value, and FormatTickValue writes
 * it, widens the exponent and cuts the result to length.
 */
#include "axes/TickLabelText.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "axes/Axis.h"

namespace {

// Pads the exponent of printf-style text ("1.5e+03") to three digits ("1.5e+003").
std::string WidenExponent(std::string text)
{
    // Fixed text, "inf" and "nan" contain no 'e' and pass through unchanged.
    const size_t e = text.find('e');
    if (e == std::string::npos || e + 1 >= text.size())
        return text;
    const size_t digitsAt = e + 2;  // after the sign
    const size_t count = text.size() - digitsAt;
    // "1.5e+03" has two exponent digits and gains one zero; "1e+100" already has three.
    if (count < 3)
        text.insert(digitsAt, 3 - count, '0');
    return text;
}

}  // namespace

std::string FormatTickValue(double value, int16_t labelFormat, int16_t digits, int16_t autoDigits)
{
    std::chars_format format = std::chars_format::general;
    int precision = 6;
    if (labelFormat == 2 || labelFormat == 3) {
        format = labelFormat == 2 ? std::chars_format::fixed : std::chars_format::scientific;
        if (!autoDigits)
            precision = digits >= 0 && digits <= 15 ? digits : 15;
    }
    // Fixed notation of the largest double with 15 decimals needs 309 + 1 + 15 characters.
    char buffer[352];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    assert(written.ec == std::errc() && "FormatTickValue: the buffer must hold the longest fixed text");
    std::string text = WidenExponent(std::string(buffer, written.ptr));
    // The cut comes after widening, so the added zero counts: "-1.234560e+003" is exactly 14
    // characters and stays whole.
    if (text.size() > MaxLabelLength)
        text.resize(MaxLabelLength);
    return text;
}

std::string FormatLabel(const Axis& axis, int64_t j)
{
    const tickstruct& t = axis.ticks;
    double value = t.firstLabel + double(j) * t.spacing;
    // A log axis with first label 1 and spacing 1 shows 1000 for j = 2. The zero test is for
    // linear values only, since an exponent near 0 simply gives a label near 1.
    if (axis.logScale)
        value = std::pow(10.0, value);
    else if (std::fabs(value) < 0.0001 * std::fabs(t.spacing))
        value = 0.0;
    return FormatTickValue(value, t.labelFormat, t.digits, t.autoDigits);
}
