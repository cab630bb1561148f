/*
 * Converts between code-page bytes and UTF-8 by way of Unicode code points. One table serves both
 * directions: indexed by byte on the way out, searched linearly on the way back. DecodeUtf8 does
 * all the validation and signals a malformed sequence with length 0, which IsUtf8 turns into a
 * refusal and Utf8ToCodePage into a '?'.
 */
#include "base/CodePage.h"

namespace {
// Bytes 0x80..0x9F; 0 where the code page leaves the byte undefined (the C1 control of the same
// value stands for it).
constexpr char16_t HighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The character at text[at] and its length in bytes; length 0 for a malformed sequence.
struct Decoded {
    char32_t c;
    size_t length;
};

Decoded DecodeUtf8(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    size_t length;
    char32_t c;
    char32_t smallest;
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they end in
    // the malformed case together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    // Checked before the loop, which would otherwise read past the end of a truncated sequence.
    if (text.size() - at < length)
        return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, so it is overlong; ED A0
    // 80 decodes to the surrogate 0xD800.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

// c is below U+10000, as every character of the code page is.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        // 0x20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}
}

char32_t CodePageToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && HighControls[byte - 0x80] != 0)
        return HighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> UnicodeToCodePage(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // A zero entry matches only its own C1 value: U+0081 gives byte 0x81, while U+0080 finds
    // nothing because its slot holds 0x20AC.
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == c || (HighControls[i] == 0 && c == char32_t(0x80 + i)))
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

bool IsUtf8(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = DecodeUtf8(bytes, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string CodePageToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char byte : text)
        AppendUtf8(out, CodePageToUnicode(static_cast<unsigned char>(byte)));
    return out;
}

std::string Utf8ToCodePage(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const Decoded decoded = DecodeUtf8(utf8, at);
        if (decoded.length == 0) {
            out.push_back('?');
            // Advancing by one byte lets decoding resume at the next good lead; a text ending in a
            // cut-off E2 82 gives two '?'.
            ++at;
            continue;
        }
        out.push_back(char(UnicodeToCodePage(decoded.c).value_or('?')));
        at += decoded.length;
    }
    return out;
}
