/*
 * Turns one label file into the requested outputs without opening a window. ParseLabelBatch checks
 * the arguments and stops at the first bad one; RunLabelBatch then reads the label once, loads it
 * into a view on a BatchSurface and goes through the exports in order. Render makes the complete
 * bytes of one output in memory, and these are written afterwards, so a picture that fails leaves
 * its output path untouched.
 */
#include "label/ui/LabelBatch.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <charconv>
#include <cstdio>
#include <new>

#include "base/Failure.h"
#include "label/doc/GlyphWindow.h"
#include "label/doc/LabelPicture.h"
#include "label/doc/LabelResources.h"
#include "label/ui/BatchSurface.h"
#include "platform/EmbedProtocol.h"
#include "platform/FileBytes.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFonts.h"

namespace label {

namespace {
// Device units per inch of the vector outputs: the picture's own thousandths of an inch.
constexpr int VectorResolution = 1000;
// Wide enough that no label scrolls sideways; the picture does not depend on it.
constexpr int BatchClientWidth = 4096;
// The largest PNG written, in pixels: 400 MB of image while it is drawn.
constexpr long long MaxPngPixels = 100'000'000;

// Render has no check of its own: what is not .gly, .png or .svg is written as PDF there. An
// extension added here needs its branch in Render too.
bool KnownExtension(const std::string& path)
{
    const std::string e = LowercaseExtension(path);
    return e == ".gly" || e == ".png" || e == ".svg" || e == ".pdf";
}

void Report(LabelString text, const std::string& caption, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), LoadLabelString(text).c_str());
    if (!detail.empty())
        std::fprintf(stderr, "%s\n", detail.c_str());
}

// Draws the picture filling a device of size pixels (y down).
void PaintPicture(GlyphWindow& view, QPainter& painter, QSize size)
{
    QtDeviceContext dc(painter);
    // As in GDI, the viewport extent counts in a mode that lets it be chosen, so the mode is set
    // first. This mode scales x and y separately, which lets the picture fill the device even when
    // its sides were rounded differently.
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(size.width(), size.height());
    DrawItemPicture(view, dc);
    // Both callers end the painter right after this call, so anything still held back has to be
    // drawn now.
    dc.Flush();
}

// The bytes of the output path: for .gly the label as it was read (it is not edited here, so
// storing it again is the same bytes, whatever the stream held that a store would write anew).
std::string Render(GlyphWindow& view, const std::string& stored, const std::string& path, int dpi)
{
    const std::string extension = LowercaseExtension(path);
    if (extension == ".gly")
        return stored;
    const Rect window = PictureWindow(view);
    // The window is in thousandths of an inch with y upwards, hence top minus bottom for the
    // height. An empty window counts as one thousandth, so no side is zero or negative.
    const double widthInches = std::max(1, window.right - window.left) / 1000.0;
    const double heightInches = std::max(1, window.top - window.bottom) / 1000.0;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (extension == ".png") {
        // A window 2500 wide and 1000 high is 2.5 by 1 inches, which at 96 dpi gives 240 x 96
        // pixels. A tiny label still gets one pixel each way.
        const long long width = std::max(1LL, std::llround(widthInches * dpi));
        const long long height = std::max(1LL, std::llround(heightInches * dpi));
        // Checked before the image is allocated. Exactly 10000 x 10000 still passes.
        if (width * height > MaxPngPixels)
            ThrowNotSupported("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels; a PNG holds at most 100 megapixels (a lower --dpi makes it smaller)");
        QImage image(int(width), int(height), QImage::Format_RGB32);
        if (image.isNull())
            throw Failure(FailureKind::Memory, "a picture of " + std::to_string(image.width()) + " pixels");
        // PNG stores its density per metre: 96 / 0.0254 is 3779.53, rounded to 3780. Without it a
        // reader could not tell the label's size in inches.
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        {
            // The block ends the painter before the image is encoded.
            QPainter painter(&image);
            PaintPicture(view, painter, image.size());
        }
        if (!image.save(&buffer, "PNG"))
            ThrowFile(FileCause::Generic, "cannot encode " + path);
    } else {
        // One unit is a thousandth of an inch, so 2.5 inches become 2500 units. Rounding removes
        // the error left by dividing by 1000 and multiplying again.
        const QSize size(int(std::lround(widthInches * VectorResolution)), int(std::lround(heightInches * VectorResolution)));
        QPainter painter;
        QSvgGenerator svg;
        // Both devices are made, but the painter begins on just one of them, and that one fills
        // the buffer.
        QPdfWriter pdf(&buffer);
        if (extension == ".svg") {
            svg.setOutputDevice(&buffer);
            svg.setResolution(VectorResolution);
            svg.setSize(size);
            // Ties the drawing's units to the physical size: 2500 units at 1000 per inch show as
            // 2.5 inches.
            svg.setViewBox(QRect(QPoint(0, 0), size));
            if (!painter.begin(&svg))
                ThrowFile(FileCause::Generic, "cannot write " + path);
        } else {
            pdf.setResolution(VectorResolution);
            pdf.setPageSize(QPageSize(QSizeF(widthInches, heightInches), QPageSize::Inch));
            // With margins the painter's origin would move inwards and the picture would run off
            // the page, which is exactly as large as the label.
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            if (!painter.begin(&pdf))
                ThrowFile(FileCause::Generic, "cannot write " + path);
        }
        PaintPicture(view, painter, size);
        // Ending the painter completes the document in the buffer, so the bytes may be taken only
        // after this.
        if (!painter.end())
            ThrowFile(FileCause::Generic, "cannot write " + path);
    }
    return buffer.data().toStdString();
}
}  // namespace

const char* LabelBatchUsage()
{
    return "usage: glyphora [--export OUT]... [--dpi N] FILE.gly\n"
           "  OUT ending in .gly stores the label again; .png, .svg or .pdf write its picture.\n";
}

ParsedLabelBatch ParseLabelBatch(const std::vector<std::string>& args)
{
    LabelBatchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--export" || arg == "--dpi") {
            if (i + 1 >= args.size())
                return {std::nullopt, arg + " needs a value"};
            // The next argument is taken as the value whatever it looks like, so "--dpi --export"
            // fails as a bad number.
            const std::string& value = args[++i];
            if (arg == "--export") {
                if (!KnownExtension(value))
                    return {std::nullopt, "cannot export to " + value + " (use .gly, .png, .svg or .pdf)"};
                // Outputs keep their order and duplicates stay. A repeated --dpi replaces the
                // earlier one, and the last value holds for every PNG, wherever it stands among
                // the arguments.
                options.exports.push_back(value);
            } else {
                int dpi = 0;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
                // The end test refuses trailing text: "300dpi" parses as 300 but stops at the "d".
                // Blanks or a plus sign in front, and numbers too large for an int, fail in
                // from_chars itself.
                if (error != std::errc() || end != value.data() + value.size() || dpi < 1 || dpi > 2400)
                    return {std::nullopt, "--dpi needs a whole number from 1 to 2400"};
                options.dpi = dpi;
            }
        } else if (arg.rfind("--", 0) == 0) {
            return {std::nullopt, "unknown option " + arg};
        } else if (!options.input.empty()) {
            return {std::nullopt, "one label file only"};
        } else {
            // A name with a single leading dash arrives here too, since two dashes mark an option.
            options.input = arg;
        }
    }
    if (options.input.empty())
        return {std::nullopt, "no label file"};
    // No exports is accepted: the run then just tests whether the label can be read.
    return {options, {}};
}

int RunLabelBatch(const LabelBatchOptions& options)
{
    // CreateLabelEditor is not called in batch mode, so the fonts are registered here, before the
    // view exists.
    RegisterDocumentFonts();
    LoadedLabel loaded;
    std::string stored;
    try {
        std::optional<std::string> bytes = ReadFileBytes(options.input, LabelFileLimit);
        if (!bytes)
            ThrowFile(FileCause::NotFound, options.input + ": no such file");
        // The span looks into bytes, so they are moved to stored only after Read has returned.
        loaded = GlyphDoc::Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        stored = std::move(*bytes);
    } catch (const Failure& failure) {
        Report(LabelString::FailedToOpenDocument, options.input, failure.Detail());
        return 1;
    }

    // The view takes the stored window height, so nothing moves.
    BatchSurface surface({BatchClientWidth, int16_t(loaded.windowHeight)});
    // The view is built on the surface and the document; declared before it, they are also
    // destroyed after it.
    GlyphDoc document;
    GlyphWindow view(surface, document);
    view.OnInitialUpdate();
    view.ShowLoaded(loaded);
    // ShowLoaded must come first, as the extent passed on is the one the view holds once the label
    // is in it.
    view.UpdateItemExtent(view.objectsExtent);

    int result = 0;
    for (const std::string& path : options.exports) {
        // Each output has its own try: a failure sets the exit code to 1 and the remaining outputs
        // are still made.
        try {
            const std::string bytes = Render(view, stored, path, options.dpi);
            WriteFileAtomically(path, bytes);
        } catch (const Failure& failure) {
            Report(LabelString::FailedToSaveDocument, path, failure.Detail());
            result = 1;
        } catch (const std::bad_alloc&) {
            Report(LabelString::FailedToSaveDocument, path, "out of memory");
            result = 1;
        }
    }
    return result;
}

}  // namespace label
