#pragma once
// Fonts for the Qt drawing surface: the faces the documents name, and the resolution of a font
// description into a QFont of a given pixel height on a given device.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/DeviceContext.h"

class QPaintDevice;

// Registers the faces graph and label files name when the desktop lacks them: Arial, Times New
// Roman and Courier New (as Liberation Sans, Serif and Mono from fonts-liberation2, by
// substitution, so that the face keeps its name), Wingdings and Symbol (Wine's free fonts). Call
// once after the QGuiApplication exists; calling again does nothing new. Returns the font files
// that were needed but could not be registered (their faces then fall back to the default sans).
QStringList RegisterDocumentFonts();

// A font made for one device, with its metrics in device pixels.
struct ResolvedFont {
    QFont font;
    QFontMetrics metrics;
    TextMetrics pixels;
    bool symbol = false;  // symbol character set: bytes are glyph codes, not Windows-1252
};

// The fonts a drawing surface selected, resolved once each. A cache holds Qt objects, so it
// belongs to an object that dies before the application object (each QtDeviceContext has one),
// never to a static.
class FontCache {
public:
    // The font for a selection, per description, height and device resolution. deviceHeight:
    // negative for a character height (em), positive for a cell height (ascent + descent), 0 for
    // the face's default size (12 points at the device's resolution); stock fonts ignore the
    // description. Faces the font database does not know become the default sans face. The
    // reference stays valid for the cache's lifetime.
    const ResolvedFont& Resolve(const Font& font, int deviceHeight, const QPaintDevice& device);

private:
    using Key = std::tuple<std::array<uint8_t, FontDescription::Size>, StockFont, int, int, int>;
    std::map<Key, ResolvedFont> fonts;
};

// The text as the font's glyphs expect it: Windows-1252, or for symbol fonts each byte as the
// code point of the same value (Qt maps those onto a symbol font's private-use cmap).
QString FontText(const std::string& text, const ResolvedFont& font);
