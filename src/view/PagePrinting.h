#pragma once
// Printing a graph as one page on a printer (or the print preview's picture of it): every
// object's Print picture at the printer's resolution, the page's bottom-left corner at the
// bottom-left corner of the printable area. No outline, selection or focus rectangle.
#include "base/Progress.h"

class AnzaDoc;
class QPrinter;

// Prints document on printer. Raises a file failure when the printer cannot be opened (a file
// that cannot be written when printing to a file). When progress answers stop, the print run is
// aborted.
void PrintDocument(AnzaDoc& document, QPrinter& printer, Progress& progress = NoProgress());
