// The graph view's Copy, Cut and Paste. The selection goes on the clipboard in the program's own
// format (PageClipboard.h, as the MIME type PrivateClipboardMime so that every running program
// on the display reads it), as a PNG and an SVG picture of the selected objects as they print,
// and an embedded object also as its kept object stream, so that pasting it without the
// program's own format still makes the object.
#include <QBuffer>
#include <algorithm>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "document/AnzaDoc.h"
#include "document/PageClipboard.h"
#include "document/VisibleOLE.h"
#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "model/PageMapping.h"
#include "platform/Host.h"
#include "platform/qt/QtDeviceContext.h"
#include "view/AnzaWindow.h"

namespace {
constexpr const char* PrivateClipboardMime = "application/x-plotanza";
constexpr const char* EmbeddedObjectMime = VisibleOLE::ClipboardFormat;
// The resolution of the PNG picture.
constexpr int PictureDpi = 150;

QByteArray ToByteArray(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::span<const uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}
}

// The corner of the focus rectangle (its bottom-left) in page inches.
static void FocusCornerInches(AnzaWindow& view, const Rect& focus, float& x, float& y)
{
    x = y = 0.0f;
    if (focus.IsEmpty())
        return;
    const Rect f = focus.Normalized();
    const Point corner = view.MeasuringDC().DPtoLP(Point{f.left, f.bottom});
    x = float(corner.x / PageUnitsPerInch);
    y = float(corner.y / PageUnitsPerInch);
}

// Draws objects as they print, with the page point (cornerX, cornerY) inches at the bottom-left
// of a device heightPixels high at dpi.
static void PrintSelection(const std::vector<visibleobject*>& objects, QPainter& painter, int dpi, int heightPixels,
                           float cornerX, float cornerY)
{
    QtDeviceContext dc(painter);
    const DeviceResolution picture{float(dpi), float(dpi)};
    SetPageMapping(dc, dpi, dpi, {int(-cornerX * dpi), heightPixels + int(cornerY * dpi)});
    for (visibleobject* object : objects)
        object->Print(dc);
    dc.Flush();
}

// Puts objects on the clipboard: in the program's own format relative to (cx, cy) inches (the
// bytes returned), as what each object renders itself, and as PNG and SVG pictures of them as
// they print. A failure leaves the clipboard as it was.
static QByteArray PutOnClipboard(AnzaWindow& view, const std::vector<visibleobject*>& objects, float cx, float cy)
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes = ToByteArray(StorePrivateClipboard(objects, cx, cy));
    data->setData(PrivateClipboardMime, bytes);
    for (visibleobject* object : objects)
        if (const std::optional<ClipboardRendering> rendering = object->RenderClipboard())
            data->setData(QString::fromStdString(rendering->format), ToByteArray(rendering->data));
    // The picture covers the union of the objects' bounds.
    Rect area{};
    for (visibleobject* object : objects)
        area = UnionRect(area, object->bounds.Normalized());
    // Bounds are page positions rounded to screen pixels, which can cut up to a pixel of what an
    // object draws at their edges (a legend's frame): a pixel more on every side keeps it whole.
    if (!area.IsEmpty())
        area = {area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
    float left = 0.0f, bottom = 0.0f;
    FocusCornerInches(view, area, left, bottom);
    const double inchesWide = area.Width() / double(view.PpiX() * view.ViewScale());
    const double inchesHigh = area.Height() / double(view.PpiY() * view.ViewScale());
    if (inchesWide > 0 && inchesHigh > 0) {
        QImage image(int(inchesWide * PictureDpi) + 1, int(inchesHigh * PictureDpi) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PrintSelection(objects, painter, PictureDpi, image.height(), left, bottom);
        }
        data->setImageData(image);
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setResolution(PictureDpi);
        generator.setSize(image.size());
        generator.setViewBox(QRect(QPoint(0, 0), image.size()));
        {
            QPainter painter(&generator);
            PrintSelection(objects, painter, PictureDpi, image.height(), left, bottom);
        }
        data->setData("image/svg+xml", svg.data());
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
    return bytes;
}

void AnzaWindow::RememberCopy(const std::vector<visibleobject*>& objects, QByteArray bytes, float cornerX,
                              float cornerY)
{
    CopiedHere copied{std::move(bytes), cornerX, cornerY, {}, 0};
    for (const visibleobject* object : WithWhatPlacesThem(objects))
        copied.originals.push_back({object->Id(), object->x, object->y});
    copiedHere = std::move(copied);
}

std::optional<float> AnzaWindow::PasteOffset(const QByteArray& bytes, float cornerX, float cornerY) const
{
    if (!copiedHere || copiedHere->cornerX != cornerX || copiedHere->cornerY != cornerY || copiedHere->bytes != bytes)
        return std::nullopt;
    const bool originalsThere =
        std::all_of(copiedHere->originals.begin(), copiedHere->originals.end(), [&](const CopiedHere::Place& place) {
            const visibleobject* object = graph.objects.Find(place.id);
            return object && object->x == place.x && object->y == place.y;
        });
    constexpr float StepInches = 0.25f;
    return StepInches * float(copiedHere->pastesFromCorner + (originalsThere ? 1 : 0));
}

void AnzaWindow::OnCopy()
{
    ForgetVanishedObjects();
    LayOut();
    const std::vector<visibleobject*> objects = Selection();
    if (objects.empty())
        return;
    float cx = 0.0f, cy = 0.0f;
    FocusCornerInches(*this, FocusRect(), cx, cy);
    QByteArray bytes;
    if (RunCommandShowing(graph.GetHost(), MessageId::ErrorCopying, [&] { bytes = PutOnClipboard(*this, objects, cx, cy); }))
        RememberCopy(objects, std::move(bytes), cx, cy);
}

void AnzaWindow::OnCut()
{
    ForgetVanishedObjects();
    LayOut();
    const std::vector<visibleobject*> objects = Selection();
    if (objects.empty())
        return;
    float cx = 0.0f, cy = 0.0f;
    FocusCornerInches(*this, FocusRect(), cx, cy);
    // Deleted only once this copy is on the clipboard: what an earlier Copy left there is no
    // copy of the selection.
    QByteArray bytes;
    if (!RunCommandShowing(graph.GetHost(), MessageId::ErrorCutting, [&] { bytes = PutOnClipboard(*this, objects, cx, cy); }))
        return;
    RememberCopy(objects, std::move(bytes), cx, cy);
    DeleteSelection();
    graph.SetModifiedFlag();
}

bool AnzaWindow::CanPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(PrivateClipboardMime) || data->hasFormat(EmbeddedObjectMime));
}

void AnzaWindow::OnPaste()
{
    ForgetVanishedObjects();
    LayOut();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    float cx = 0.0f, cy = 0.0f;
    FocusCornerInches(*this, FocusRect(), cx, cy);
    if (data->hasFormat(PrivateClipboardMime)) {
        const QByteArray bytes = data->data(PrivateClipboardMime);
        // Pasted where it was copied from in this window, the copy goes right and down of what is
        // already there instead of overprinting it.
        const std::optional<float> offset = PasteOffset(bytes, cx, cy);
        const float d = offset.value_or(0.0f);
        bool pasted = false;
        RunCommand(graph.GetHost(), [&] {
            pasted = !PastePrivateClipboard(graph, this, Span(bytes), cx + d, cy - d).empty();
        }, {}, MessageId::ErrorPasting);
        if (!pasted)
            return;
        if (offset)
            ++copiedHere->pastesFromCorner;
        graph.SetModifiedFlag();
        return;
    }
    if (data->hasFormat(EmbeddedObjectMime)) {
        const QByteArray bytes = data->data(EmbeddedObjectMime);
        const bool pasted = RunCommand(graph.GetHost(), [&] {
            VisibleOLE::Paste(graph, *this, Span(bytes), FocusRect());
        }, {}, MessageId::ErrorPasting);
        if (pasted) {
            ClearSelection();
            InvalidateAll();
        }
    }
}
