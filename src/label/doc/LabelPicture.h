#pragma once
// What a client gets of the label besides its stored form: the picture it draws, turned by the
// label's angle, and the text.
#include <string>

#include "platform/Geometry.h"

class DeviceContext;

namespace label {

class GlyphDoc;
class GlyphWindow;

// Every line's characters (markers excepted), each line followed by a line feed.
std::string ItemText(const GlyphDoc& document);

// The picture's window in thousandths of an inch: the document's itemBounds (HIMETRIC) through
// the screen's pixels, (0, 0, width, -height) for bounds at the origin (y up from the top edge).
Rect PictureWindow(GlyphWindow& view);

// Draws the picture on dc: anisotropic mapping with window origin (0, 0) and window extent the
// size of PictureWindow, then every object's picture. The caller chooses the viewport (the
// rectangle the picture fills) after setting MapMode::Anisotropic; it is kept.
void DrawItemPicture(GlyphWindow& view, DeviceContext& dc);

}  // namespace label
