#pragma once
// The printed page of a graph, drawn without a printer: every object's Print picture on a page
// of the default printer's printable size (9 x 7 inches without a printer), as an image or as
// vector graphics.
#include <optional>
#include <string>

#include "base/Progress.h"

class AnzaDoc;
class DeviceContext;

struct PageSizeInches {
    double width = 9.0;
    double height = 7.0;
};

// The printable area of the default printer, or 9 x 7 inches when there is none.
PageSizeInches DefaultPageSize();

// Prints every object of document, in list order, on dc whose device is pixelsPerInch per inch
// and deviceHeight pixels high: the page's bottom-left corner at the device's bottom-left.
// progress is told the objects printed; returns false when it answered stop before the last.
bool PrintPage(AnzaDoc& document, DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY,
               int deviceHeight, Progress& progress = NoProgress());

// Whether ExportPage and PageFileBytes can write a file named path (by its extension).
bool IsPageFormat(const std::string& path);

// The printed page as the bytes of the file format that path's extension names: ".png"
// (rendered at dpi dots per inch), ".pdf" or ".svg" (vector). Raises a not-supported failure for
// another extension, naming the formats there are. Nothing when progress answered stop
// (PrintPage).
std::optional<std::string> PageFileBytes(AnzaDoc& document, const std::string& path, int dpi,
                                         Progress& progress = NoProgress());

// The printed page as PNG bytes for a thumbnail: size pixels on its longer side (the resolution
// follows), the shorter side in proportion. path names the output in failures.
std::string PageThumbnailPng(AnzaDoc& document, const std::string& path, int size);

// Writes PageFileBytes to path as one whole file (StagedFile): a failure keeps a previous file.
// Returns false, writing nothing, when progress answered stop.
bool ExportPage(AnzaDoc& document, const std::string& path, int dpi, Progress& progress = NoProgress());
