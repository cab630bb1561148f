#include "platform/qt/CodePage.h"

namespace {
// Windows-1252 bytes 0x80..0x9F; 0 where the code page leaves the byte undefined (kept as the
// C1 control of the same value, as Windows does).
constexpr char16_t HighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char16_t Decode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && HighControls[byte - 0x80] != 0)
        return HighControls[byte - 0x80];
    return char16_t(byte);
}

char Encode(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == unit || (HighControls[i] == 0 && unit == 0x80 + i))
            return char(0x80 + i);
    return '?';
}
}

QString ToQString(const std::string& text)
{
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    for (size_t i = 0; i < text.size(); ++i)
        result[qsizetype(i)] = QChar(Decode(static_cast<unsigned char>(text[i])));
    return result;
}

std::string FromQString(const QString& text)
{
    std::string result;
    result.reserve(size_t(text.size()));
    for (QChar c : text)
        result.push_back(Encode(c.unicode()));
    return result;
}
