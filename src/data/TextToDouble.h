#pragma once
// Locale-independent text-to-number conversion for data files.
#include <optional>
#include <string_view>

// The value of text when the C library's strtod, in the C locale, converts all of it (leading
// white space, sign, decimal or hexadecimal digits, exponent, "inf", "infinity", "nan", "nan(...)";
// out-of-range magnitudes give plus or minus HUGE_VAL or the underflowed result as strtod does); nothing when
// text is empty or strtod would leave any character unconverted. The result is bit for bit
// strtod's, whatever locale the process runs in. Embedded NUL characters are ordinary characters
// here, so a text holding one never converts whole.
std::optional<double> TextToDouble(std::string_view text);

// The plain decimal "[-]digits[.digits]" (at most 7 digits before and 7 after the point, at least
// one digit) at the start of [at, end), with its value as TextToDouble gives it for exactly that
// text; returns the end of the decimal, or null when [at, end) does not start with one. The
// caller decides whether the decimal is the whole token. Reads the 16 bytes from the first digit
// on, possibly beyond end; null when fewer than 16 lie before readableEnd.
const char* ScanShortDecimal(const char* at, const char* end, const char* readableEnd, double& value);
