#pragma once
// Random data-file texts for the tests that compare ways of reading one text.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

// A random text of rows, text lines, empty lines, overlong lines and odd bytes, from seed.
inline std::string RandomText(uint32_t seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    static const char* const tokens[] = {"1", "-2.5", "3e2", "0x1A", "inf", "nan", "12345678.125", "-0", "1e400",
                                         "word", "1,5", "7x", "+4", ".5", "-.25e-3", "\xEF\xBB\xBF", "\r", "#", " #1"};
    static const char* const separators[] = {" ", ",", "\t", ", ", " \t ", ",,"};
    std::string text = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
    const int lines = pick(60);
    // Text lines come in runs, so that four in a row happen.
    for (int line = 0; line < lines; ++line) {
        const int kind = pick(20);
        if (kind < 2) {
        } else if (kind < 5) {
            text += "a comment";
        } else if (kind == 5) {
            text += std::string(size_t(250 + pick(10)), pick(2) ? ' ' : '9');
        } else {
            const int count = pick(6);
            for (int t = 0; t < count; ++t)
                text += std::string(t ? separators[pick(6)] : "") + tokens[pick(19)];
        }
        static const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
        text += ends[pick(5)];
    }
    if (pick(3) == 0)
        text.resize(text.size() - size_t(pick(int(std::min<size_t>(text.size(), 3)) + 1)));
    return text;
}
