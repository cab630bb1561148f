#pragma once
// Windows-1252, the 8-bit code page of document text (names, titles, labels) in memory and in
// graph files, and its conversion to and from UTF-8 (file paths, what a person reads, the
// command line). Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves undefined,
// stand for the C1 controls of the same value, as the platform the format comes from maps them,
// so every byte converts and comes back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The character a byte of the code page stands for.
char32_t CodePageToUnicode(unsigned char byte);
// The byte of the code page for c; nothing when the code page has no such character.
std::optional<unsigned char> UnicodeToCodePage(char32_t c);

// True when bytes is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view bytes);

// Document text as UTF-8; every byte becomes one character.
std::string CodePageToUtf8(std::string_view text);
// UTF-8 as document text. A character the code page cannot hold, and each byte of a malformed
// sequence, becomes '?' (the rule of text typed into the program, so a name made from a file name
// matches one typed from the keyboard).
std::string Utf8ToCodePage(std::string_view utf8);
