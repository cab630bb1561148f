/*
 * Converts text one unit at a time, so both directions keep the length.
 */
#include "platform/qt/CodePage.h"

#include "base/CodePage.h"

QString ToQString(const std::string& text)
{
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    for (size_t i = 0; i < text.size(); ++i)
        result[qsizetype(i)] = QChar(char16_t(CodePageToUnicode(static_cast<unsigned char>(text[i]))));
    return result;
}

std::string FromQString(const QString& text)
{
    std::string result;
    result.reserve(size_t(text.size()));
    for (QChar c : text)
        result.push_back(char(UnicodeToCodePage(c.unicode()).value_or('?')));
    return result;
}
