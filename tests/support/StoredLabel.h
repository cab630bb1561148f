#pragma once
// Stored labels written field by field, for streams the editor would not make (hostile runs, names,
// counts at the limits).
#include <cstdint>
#include <string>
#include <vector>

#include "support/RecordBytes.h"

struct StoredLine {
    std::string text;                // the characters, the end-of-line marker added after them
    std::vector<uint16_t> fontRuns;  // as stored: pairs (character index, font index)
    size_t nameLength = 0;           // a name of this many 'n's
};

// fonts of heights fontHeights (thousandths, face face), the lines top to bottom 0.2 inch apart
// from y 3, angle (as stored: the negative of the user's), window height 300, the last line
// current.
inline std::vector<uint8_t> StoredLabel(const std::vector<int16_t>& fontHeights, const std::vector<StoredLine>& lines,
                                        int16_t angle = 0, const std::string& face = "Arial")
{
    RecordBytes r;
    uint16_t counter = 0;  // the archive's last index handed out
    const auto classOf = [&](uint16_t& known, const std::string& name) {
        if (known != 0) {
            r.Word(uint16_t(0x8000 | known));
            return;
        }
        r({0xFF, 0xFF}).Word(1).Word(uint16_t(name.size()));
        r.bytes.insert(r.bytes.end(), name.begin(), name.end());
        known = ++counter;
    };
    uint16_t fontClass = 0;
    uint16_t lineClass = 0;
    uint16_t phraseletClass = 0;
    r.Word(uint16_t(fontHeights.size()));
    for (const int16_t height : fontHeights) {
        classOf(fontClass, "saveablefont");
        ++counter;
        r.Word(uint16_t(height)).Padded("", 16).Padded(face, 32);
    }
    r.Word(uint16_t(lines.size()));
    std::vector<uint16_t> indexes;
    for (size_t n = 0; n < lines.size(); ++n) {
        const StoredLine& line = lines[n];
        classOf(lineClass, "Line");
        indexes.push_back(++counter);
        r.Float(0.0f).Float(float(3.0 - 0.2 * double(n)));
        if (line.nameLength < 0xFF)
            r({uint8_t(line.nameLength)});
        else
            r({0xFF}).Word(uint16_t(line.nameLength));
        r.bytes.resize(r.bytes.size() + line.nameLength, 'n');
        r.Word(uint16_t(line.text.size() + 1));
        for (size_t i = 0; i <= line.text.size(); ++i) {
            classOf(phraseletClass, "phraselet");
            ++counter;
            r({uint8_t(i < line.text.size() ? line.text[i] : 0)}).Word(0).Word(0);
        }
        r.Word(uint16_t(line.fontRuns.size()));
        for (const uint16_t word : line.fontRuns)
            r.Word(word);
    }
    r.Word(uint16_t(angle));
    r.Word(uint16_t(lines.size()));
    for (const uint16_t index : indexes)
        r.Word(index);
    r.Word(300).Word(indexes.back());
    return r.bytes;
}
