#pragma once
// Fonts for the Qt drawing surface: the faces the documents name, and the resolution of a font
// description into a QFont of a given pixel height on a given device.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/DeviceContext.h"

class QPaintDevice;

// Registers the faces graph and label files name when the desktop lacks them: Arial (as Liberation
// Sans from fonts-liberation2, by substitution), Wingdings and Symbol (Wine's free fonts). Call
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

// The font for a selection, cached per description, height and device resolution.
// deviceHeight: negative for a character height (em), positive for a cell height (ascent +
// descent), 0 for the face's default size (12 points at the device's resolution); stock fonts
// ignore the description. Faces the font database does not know become the default sans face.
const ResolvedFont& ResolveFont(const Font& font, int deviceHeight, const QPaintDevice& device);

// The text as the font's glyphs expect it: Windows-1252, or for symbol fonts each byte as the
// code point of the same value (Qt maps those onto a symbol font's private-use cmap).
QString FontText(const std::string& text, const ResolvedFont& font);
