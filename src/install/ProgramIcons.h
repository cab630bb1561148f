#pragma once
// The programs' icons as SVG images for the desktop's menus: those of packaging/icons, which the
// Debian package installs too.
#include <string_view>

// The SVG text of plotanza's icon.
std::string_view PlotanzaIconSvg();

// The SVG text of glyphora's icon.
std::string_view GlyphoraIconSvg();
