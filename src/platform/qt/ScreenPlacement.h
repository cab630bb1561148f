#pragma once
// Where a top-level window goes so that all of it shows.
#include <QRect>

class QWidget;

// window moved (and shrunk where larger) so that it lies whole inside available; a window already
// inside keeps its place.
QRect WholeOn(const QRect& window, const QRect& available);

// Places a window that is not shown yet whole on the screen under the mouse pointer (the primary
// screen when none is), centred in that screen's available area; its frame is window's size plus
// the decorations the desktop adds, which are not known before the first show, so a margin of
// frameMargin pixels is kept for them on each side.
void PlaceOnPointerScreen(QWidget& window, int frameMargin = 32);
