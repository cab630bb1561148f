#pragma once
// Locale-independent number text: what printf's "%g" gives in the C locale, whatever locale the
// desktop runs in.
#include <string>

// v with "%.<precision>g" (precision 1 to 17).
std::string FormatG(double v, int precision = 6);

// v with the smallest "%.<p>g", p from minimumPrecision to 17, that reads back as exactly v; so
// every value that minimumPrecision digits represent is written as "%.<minimumPrecision>g" would.
// Infinities and NaN give "inf", "-inf" and "nan".
std::string FormatRoundTrip(double v, int minimumPrecision = 6);
