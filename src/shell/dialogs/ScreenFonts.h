#pragma once
// Fonts of the format dialogs: the descriptions they edit keep heights in 1/1000 inch, while the
// font chooser and the symbol list work in pixels of the screen (its vertical pixels per inch,
// truncated to an integer).
#include <QFont>
#include <optional>

#include "platform/Host.h"

int ScreenPixelsPerInchY();
// A description with its height in 1/1000 inch converted to screen pixels (rounded), and back.
FontDescription ToScreenPixels(FontDescription description);
FontDescription FromScreenPixels(FontDescription description);
// The host's font chooser (with colour and effects) over a choice whose font height is in
// 1/1000 inch; the chosen font comes back in 1/1000 inch. Nothing on Cancel.
std::optional<FontChoice> ChooseScreenFont(Host& host, FontChoice initial);
// The screen font of a description whose height is in 1/1000 inch.
QFont ScreenFont(const FontDescription& description);
