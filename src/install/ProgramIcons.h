#pragma once
// The programs' icons as SVG images for the desktop's menus: the plotanza icon is the one its
// windows show (a graph with three red points on a white page), the glyphora icon a page of
// text with a subscript.
#include <string_view>

// The SVG text of plotanza's icon, on a 16 x 16 canvas.
std::string_view PlotanzaIconSvg();

// The SVG text of glyphora's icon, on a 16 x 16 canvas.
std::string_view GlyphoraIconSvg();
