#pragma once
// Data Zoom and Data Unzoom: every trace's axes to a rectangle drawn over the data and back.
//
// Traces may share axes, and each keeps its own copy of its axes from before its zoom (one
// level). Data Zoom zooms the traces in list order, so a later trace copies a shared axis after
// an earlier one has already changed it; Data Unzoom restores in the reverse order, so the copy
// put back last on a shared axis is the one the first trace took, from before the zoom.
#include "platform/Geometry.h"

class AnzaDoc;

// Zooms every trace whose frame holds all of focusRect (client pixels of the view the traces
// were last drawn in); the others keep their axes. When any trace zoomed, the document is
// refreshed and marked modified and the result is true.
bool DataZoom(AnzaDoc& document, const Rect& focusRect);

// True when some trace has a zoom to undo (the command's enabling rule).
bool CanUnzoom(const AnzaDoc& document);

// Unzooms every trace that has a zoom, in the reverse of list order; then, when any did, the
// document is refreshed and marked modified and the result is true.
bool DataUnzoom(AnzaDoc& document);
