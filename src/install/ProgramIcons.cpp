/*
 * Returns the programs' icon texts as views for the menu files.
 */
#include "install/ProgramIcons.h"

#include "install/ProgramIconsData.h"

std::string_view PlotanzaIconSvg() { return PlotanzaIconText; }

std::string_view GlyphoraIconSvg() { return GlyphoraIconText; }
