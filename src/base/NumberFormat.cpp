/*
 * Formats through std::to_chars, which ignores the locale, and finds the round-trip text by trying
 * one precision after another.
 */
#include "base/NumberFormat.h"

#include <cassert>
#include <charconv>
#include <cmath>

std::string FormatG(double v, int precision)
{
    assert(precision >= 1 && precision <= 17 && "FormatG: precision from 1 to 17");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}

std::string FormatRoundTrip(double v, int minimumPrecision)
{
    // NaN is unequal even to itself, so the comparison below could never accept it.
    if (!std::isfinite(v))
        return FormatG(v, minimumPrecision);
    for (int precision = minimumPrecision; precision < 17; ++precision) {
        std::string text = FormatG(v, precision);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (back == v)
            return text;
    }
    // 17 significant digits tell any two doubles apart, so this needs no reading back.
    return FormatG(v, 17);
}
