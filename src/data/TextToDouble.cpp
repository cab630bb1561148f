#include "data/TextToDouble.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "base/Failure.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr uint64_t EachByte = 0x0101010101010101ull;

// How many of the 8 bytes of word, first byte lowest, are digits before the first other byte.
// Adding 0x46 sets the high bit of a byte above '9', subtracting 0x30 that of a byte below '0'
// (or above 0xAF); a carry or borrow only moves into later bytes, so the first flagged byte is
// exactly the first non-digit.
int LeadingDigits(uint64_t word)
{
    const uint64_t nonDigits = ((word + 0x46 * EachByte) | (word - 0x30 * EachByte)) & (0x80 * EachByte);
    return nonDigits ? std::countr_zero(nonDigits) / 8 : 8;
}

// The value of the first count (1 ... 8) bytes of word, all digits, first byte most significant.
// Shifting the digits to the top fills with leading zeros and drops the later bytes; then pairs,
// quadruples and the two halves are combined with one multiplication each.
uint64_t DigitsValue(uint64_t word, int count)
{
    uint64_t v = (word - 0x30 * EachByte) << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FFull) * 0x000F424000000064ull) +
            (((v >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >> 32;
}

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (!locale)
        ThrowMemory("creating the C locale for number conversion");
    return locale;
}

// The common data-file number, "[-]digits[.digits][(e|E)[+|-]digits]" with at most 19 digits
// before the exponent, whose digits as an integer w and power of ten p satisfy w <= 2^53 and
// |p| <= 22: then w and 10^|p| are exact doubles and one multiplication or division rounds the
// exact quotient correctly, as strtod does (Clinger's fast path; doubles are IEEE 754 binary64
// rounding to nearest). Nothing for any other text.
std::optional<double> ShortDecimal(std::string_view text)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int maxDigits = 19;
    constexpr uint64_t maxExact = uint64_t(1) << 53;
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = *at == '-';
    at += negative;
    uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    for (; at != end && IsDigit(*at); ++at, ++digitCount)
        digits = digits * 10 + uint64_t(*at - '0');
    if (at != end && *at == '.') {
        for (++at; at != end && IsDigit(*at); ++at, ++digitCount, ++fractionDigits)
            digits = digits * 10 + uint64_t(*at - '0');
    }
    if (digitCount == 0 || digitCount > maxDigits)
        return std::nullopt;
    int exponent = 0;
    if (at != end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool negativeExponent = at != end && *at == '-';
        if (at != end && (*at == '-' || *at == '+'))
            ++at;
        if (at == end)
            return std::nullopt;
        for (; at != end && IsDigit(*at) && exponent < 10000; ++at)
            exponent = exponent * 10 + (*at - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (at != end || digits > maxExact)
        return std::nullopt;
    const int power = exponent - fractionDigits;
    double value = double(digits);
    if (digits != 0) {
        if (power < -22 || power > 22)
            return std::nullopt;
        value = power < 0 ? value / powersOfTen[-power] : value * powersOfTen[power];
    }
    return negative ? -value : value;
}

std::optional<double> WholeByStrtod(std::string_view text)
{
    // strtod needs a terminated copy; the longest token of a data line fits the local buffer.
    char local[256];
    std::string heap;
    const char* terminated = local;
    if (text.size() < sizeof local) {
        text.copy(local, text.size());
        local[text.size()] = '\0';
    } else {
        heap.assign(text);
        terminated = heap.c_str();
    }
    char* end = nullptr;
    const double value = strtod_l(terminated, &end, CLocale());
    if (end != terminated + text.size())
        return std::nullopt;
    return value;
}
}

std::optional<double> TextToDouble(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (const auto exact = ShortDecimal(text))
        return exact;
    // from_chars takes, from a text that starts with a digit or '.' (optionally after '-'), exactly
    // what strtod takes and rounds it the same way (correctly). Everything else (a '+', white
    // space, hexadecimal, inf and nan with their payloads, out-of-range magnitudes) goes to strtod.
    const size_t first = text[0] == '-' ? 1 : 0;
    if (first < text.size() && (IsDigit(text[first]) || text[first] == '.')) {
        double value = 0.0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
        if (error == std::errc() && stop == end)
            return value;
    }
    return WholeByStrtod(text);
}

const char* ScanShortDecimal(const char* at, const char* end, const char* readableEnd, double& value)
{
    static constexpr uint64_t scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    static constexpr double exactScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const bool negative = at != end && *at == '-';
    const char* p = at + negative;
    // The fraction starts at most 8 bytes in, so both 8-byte loads lie within 16 bytes.
    if (readableEnd - p < 16)
        return nullptr;
    uint64_t first = 0;
    std::memcpy(&first, p, 8);
    const int whole = int(std::min<ptrdiff_t>(LeadingDigits(first), end - p));
    if (whole == 8)
        return nullptr;
    p += whole;
    int fraction = 0;
    uint64_t digits = 0;
    if (p != end && *p == '.') {
        ++p;
        uint64_t second = 0;
        std::memcpy(&second, p, 8);
        fraction = int(std::min<ptrdiff_t>(LeadingDigits(second), end - p));
        if (fraction == 8)
            return nullptr;
        p += fraction;
        if (whole + fraction == 0)
            return nullptr;
        if (whole + fraction <= 8) {
            // Both parts in one word: the whole digits, then the fraction digits after them.
            const uint64_t wholeBytes = first & ((uint64_t(1) << (8 * whole)) - 1);
            digits = DigitsValue(wholeBytes | second << (8 * whole), whole + fraction);
        } else {
            digits = DigitsValue(first, whole) * scales[fraction] + DigitsValue(second, fraction);
        }
    } else {
        if (whole == 0)
            return nullptr;
        digits = DigitsValue(first, whole);
    }
    // At most 14 digits: digits and 10^fraction are exact doubles, the quotient rounds correctly.
    // The sign goes in as a bit: data signs are random, a branch on them would mispredict.
    const double magnitude = double(int64_t(digits)) / exactScales[fraction];
    value = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) | uint64_t(negative) << 63);
    return p;
}
