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
// cut-off file without a word. Raises a file failure when the printer cannot be opened.
void PrintPages(QPrinter& printer, const std::function<bool(QPainter&, QPagedPaintDevice&)>& paint);

// Prints document on printer. Raises a file failure when the printer cannot be opened (a file
// that cannot be written when printing to a file). When progress answers stop, the print run is
// aborted.
void PrintDocument(AnzaDoc& document, QPrinter& printer, Progress& progress = NoProgress());
