/*
 * Turns a Font and a height in device pixels into a QFont with its metrics, and text into the
 * characters that font expects. RegisterDocumentFonts has to run before fonts are resolved: the
 * substitutions it enters let a face such as Arial count as known, and without them an absent face
 * falls back to the general system font. FontCache keeps each result, so a later registration does
 * not alter fonts already resolved.
 */
#include "platform/qt/QtFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/qt/CodePage.h"

namespace {

const QString LiberationFolder = QStringLiteral("/usr/share/fonts/truetype/liberation2");
const QString WineFolder = QStringLiteral("/usr/share/wine/fonts");

bool AddFontFile(const QString& path, QStringList& failed)
{
    if (QFontDatabase::addApplicationFont(path) >= 0)
        return true;
    failed << path;
    return false;
}

bool KnownFamily(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    const QStringList substitutes = QFont::substitutes(family);
    // A substitution counts only if its target family is really there, because Qt also keeps
    // entries that lead to absent families.
    return std::any_of(substitutes.begin(), substitutes.end(), [](const QString& s) { return QFontDatabase::hasFamily(s); });
}

QString FamilyOf(const Font& font)
{
    switch (font.stock) {
    case StockFont::System: return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    case StockFont::SystemFixed: return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    case StockFont::None: break;
    }
    const QString face = ToQString(font.description.FaceName());
    if (!face.isEmpty() && KnownFamily(face))
        return face;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Sets the pixel size so that the em (height < 0) or the cell (height > 0) is |height| pixels.
void SetHeight(QFont& font, int height, const QPaintDevice& device)
{
    constexpr int defaultPoints = 12;
    if (height == 0) {
        // Height 0 means 12 points at the device's resolution: 12 * 96 / 72 = 16 pixels at 96 dpi,
        // 24 at 144 dpi.
        font.setPixelSize(std::max(1, defaultPoints * device.logicalDpiY() / 72));
        return;
    }
    font.setPixelSize(std::abs(height));
    if (height > 0) {
        const double cell = QFontMetricsF(font, &device).height();
        // Scales by the measured cell: for height 16, if size 16 gives a cell of 20, the new size
        // is 16 * 16 / 20 = 12.8, rounded to 13. The product is taken in double so that large
        // heights do not overflow int, and the size stays at least 1 because Qt rejects 0.
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(height) * height / cell))));
    }
}

QFont MakeQFont(const Font& font, int deviceHeight, const QPaintDevice& device)
{
    QFont q(FamilyOf(font));
    const FontDescription& d = font.description;
    if (font.stock == StockFont::None) {
        // Weight 0 means unspecified and becomes the normal 400; the clamp keeps other values in
        // the range Qt accepts.
        q.setWeight(QFont::Weight(std::clamp(d.Weight() == 0 ? 400 : int(d.Weight()), 1, 1000)));
        q.setItalic(d.Italic() != 0);
        q.setUnderline(d.Underline() != 0);
        q.setStrikeOut(d.StrikeOut() != 0);
        // Keeps Qt from filling in glyphs the symbol font lacks from some other font.
        if (d.CharSet() == FontDescription::SymbolCharSet)
            q.setStyleStrategy(QFont::NoFontMerging);
    } else if (font.stock == StockFont::SystemFixed) {
        q.setStyleHint(QFont::Monospace);
    }
    SetHeight(q, deviceHeight, device);
    return q;
}

TextMetrics PixelMetrics(const QFont& font, const QFontMetrics& m)
{
    // The cell height is ascent plus descent; what exceeds the em is the internal leading. With
    // ascent 15, descent 4 and pixel size 16 the height is 19 and the leading 3.
    const int height = m.ascent() + m.descent();
    return {height, m.ascent(), m.descent(), std::max(0, height - font.pixelSize()), std::max(0, m.leading()),
            m.averageCharWidth()};
}

}

// Returns the font files that could not be loaded, and an empty list when nothing failed. Families
// already installed are left as they are.
QStringList RegisterDocumentFonts()
{
    QStringList failed;
    const QStringList families = QFontDatabase::families();
    // The faces of the desktop's documents by their metric-compatible Liberation families: text
    // keeps its widths, and the documents keep the names they store.
    struct MetricFace {
        const char* face;
        const char* family;
        const char* files;  // in LiberationFolder
    };
    for (const MetricFace& metric : {MetricFace{"Arial", "Liberation Sans", "LiberationSans"},
                                     MetricFace{"Times New Roman", "Liberation Serif", "LiberationSerif"},
                                     MetricFace{"Courier New", "Liberation Mono", "LiberationMono"}}) {
        const QString face = QString::fromLatin1(metric.face);
        const QString family = QString::fromLatin1(metric.family);
        if (families.contains(face, Qt::CaseInsensitive))
            continue;
        if (!families.contains(family, Qt::CaseInsensitive)) {
            const QDir folder(LiberationFolder);
            const QString files = QString::fromLatin1(metric.files);
            // The hyphen keeps the pattern to one family's styles: LiberationSans-*.ttf matches
            // LiberationSans-Bold.ttf but not LiberationSansNarrow-Bold.ttf.
            const QStringList found = folder.entryList({files + QStringLiteral("-*.ttf")}, QDir::Files);
            // With no file to name, the regular style stands for the whole family in the list of
            // failures.
            if (found.isEmpty())
                failed << folder.filePath(files + QStringLiteral("-Regular.ttf"));
            for (const QString& file : found)
                AddFontFile(folder.filePath(file), failed);
        }
        QFont::insertSubstitution(face, family);
    }
    if (!families.contains(QStringLiteral("Wingdings"), Qt::CaseInsensitive))
        AddFontFile(WineFolder + QStringLiteral("/wingding.ttf"), failed);
    if (!families.contains(QStringLiteral("Symbol"), Qt::CaseInsensitive))
        AddFontFile(WineFolder + QStringLiteral("/symbol.ttf"), failed);
    return failed;
}

const ResolvedFont& FontCache::Resolve(const Font& font, int deviceHeight, const QPaintDevice& device)
{
    // A stock font ignores its description, so zeros in its place let equal stock fonts share one
    // entry. The resolution belongs to the key because the metrics, and the size for height 0,
    // depend on it.
    const Key key{font.stock == StockFont::None ? font.description.bytes : std::array<uint8_t, FontDescription::Size>{},
                      font.stock, deviceHeight, device.logicalDpiX(), device.logicalDpiY()};
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        const QFont q = MakeQFont(font, deviceHeight, device);
        const QFontMetrics metrics(q, &device);
        const bool symbol = font.stock == StockFont::None && font.description.CharSet() == FontDescription::SymbolCharSet;
        found = fonts.emplace(key, ResolvedFont{q, metrics, PixelMetrics(q, metrics), symbol}).first;
    }
    return found->second;
}

QString FontText(const std::string& text, const ResolvedFont& font)
{
    if (!font.symbol)
        return ToQString(text);
    QString result;
    result.reserve(qsizetype(text.size()));
    // Each byte becomes the character of the same number, with no code page applied. The cast to
    // unsigned char matters where char is signed: byte 0xFC must give U+00FC, not the
    // sign-extended U+FFFC.
    for (const char c : text)
        result += QChar(char16_t(static_cast<unsigned char>(c)));
    return result;
}
