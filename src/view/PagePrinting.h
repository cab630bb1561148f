#pragma once
// Printing a graph as one page on a printer (or the print preview's picture of it): every
// object's Print picture at the printer's resolution, the page's bottom-left corner at the
// bottom-left corner of the printable area. No outline, selection or focus rectangle.
#include <functional>

#include "base/Progress.h"

class AnzaDoc;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Runs paint with a painter on printer's pages (paint draws them on the device it is given and
// returns false when the print run is to be dropped). When the printer prints to a file, the
// pages are painted on a PDF in memory with the printer's page layout and resolution, and the
// file is written whole (StagedFile) only for a run not dropped: a write that fails (a full disk)
// raises a file failure and the previous file stays, where Qt's own file output would leave a
// cut-off file without a word. Raises a file failure when the printer cannot be opened. Returns
// false when paint dropped the run.
bool PrintPages(QPrinter& printer, const std::function<bool(QPainter&, QPagedPaintDevice&)>& paint);

// Prints document on printer. Raises a file failure when the printer cannot be opened (a file
// that cannot be written when printing to a file). When progress answers stop, the print run is
// aborted and the result is false.
bool PrintDocument(AnzaDoc& document, QPrinter& printer, Progress& progress = NoProgress());

// Draws document's page on preview, the printer a print preview hands out to be drawn on (its
// pictures stay with the preview: nothing is printed or written). False when progress answered
// stop: the page is then incomplete, and there is no print run to abort (aborting the preview's
// printer breaks it). Raises a resource failure when the page cannot be begun.
bool PreviewDocument(AnzaDoc& document, QPrinter& preview, Progress& progress);
