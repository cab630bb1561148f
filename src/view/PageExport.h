#pragma once
// The printed page of a graph, drawn without a printer: every object's Print picture on a page
// of the default printer's printable size (9 x 7 inches without a printer), as an image or as
// vector graphics.
#include <optional>
#include <string>

#include "base/Progress.h"
#include "platform/Geometry.h"

class AnzaDoc;
class DeviceContext;

struct PageSizeInches {
    double width = 9.0;
    double height = 7.0;
};

// A part of the page, inches from its bottom-left corner, y up.
struct PageArea {
    double left = 0, bottom = 0, width = 0, height = 0;
    double Top() const { return bottom + height; }
};

// What an export holds: the whole page, or the part DrawnArea gives.
enum class ExportArea { Page, Drawn };

// The printable area of the default printer, or 9 x 7 inches when there is none.
PageSizeInches DefaultPageSize();

// The part of the page where the printed page drawn at dpi draws anything that is not white, with
// an eighth of an inch more on each side, within the page; the whole page when nothing is drawn.
// (Text is placed through the metrics of the resolution it is drawn at, so a PNG finds it at its
// own; vector exports at 300 dpi.)
PageArea DrawnArea(AnzaDoc& document, int dpi);

// Prints every object of document, in list order, on dc whose device is pixelsPerInch per inch,
// the page's bottom-left corner at device point pageOrigin (device y down).
// progress is told the objects printed; returns false when it answered stop before the last.
bool PrintPage(AnzaDoc& document, DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY,
               Point pageOrigin, Progress& progress = NoProgress());

// Whether ExportPage and PageFileBytes can write a file named path (by its extension).
bool IsPageFormat(const std::string& path);

// The printed page as the bytes of the file format that path's extension names: ".png"
// (rendered at dpi dots per inch), ".pdf" or ".svg" (vector). Raises a not-supported failure for
// another extension, naming the formats there are. Nothing when progress answered stop
// (PrintPage).
// With ExportArea::Drawn the file holds DrawnArea only.
std::optional<std::string> PageFileBytes(AnzaDoc& document, const std::string& path, int dpi,
                                         Progress& progress = NoProgress(), ExportArea area = ExportArea::Page);

// The printed page as PNG bytes for a thumbnail: size pixels on its longer side (the resolution
// follows), the shorter side in proportion. path names the output in failures.
std::string PageThumbnailPng(AnzaDoc& document, const std::string& path, int size);

// Writes PageFileBytes to path as one whole file (StagedFile): a failure keeps a previous file.
// Returns false, writing nothing, when progress answered stop.
bool ExportPage(AnzaDoc& document, const std::string& path, int dpi, Progress& progress = NoProgress(),
                ExportArea area = ExportArea::Page);
