// The graph view's Copy, Cut and Paste. The selection goes on the clipboard in the program's own
// format (PageClipboard.h, as the MIME type PrivateClipboardMime so that every running program
// on the display reads it), as a PNG and an SVG picture of the selected objects as they print,
// and an embedded object also as its kept object stream, so that pasting it without the
// program's own format still makes the object.
#include <QBuffer>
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

// Puts objects on the clipboard: in the program's own format relative to the focus rectangle's
// corner, as what each object renders itself, and as PNG and SVG pictures of them as they print.
// A failure leaves the clipboard as it was.
static void PutOnClipboard(AnzaWindow& view, const std::vector<visibleobject*>& objects)
{
    float cx = 0.0f, cy = 0.0f;
    FocusCornerInches(view, view.FocusRect(), cx, cy);
    auto data = std::make_unique<QMimeData>();
    data->setData(PrivateClipboardMime, ToByteArray(StorePrivateClipboard(objects, cx, cy)));
    for (visibleobject* object : objects)
        if (const std::optional<ClipboardRendering> rendering = object->RenderClipboard())
            data->setData(QString::fromStdString(rendering->format), ToByteArray(rendering->data));
    // The picture covers the union of the objects' bounds.
    Rect area{};
    for (visibleobject* object : objects)
        area = UnionRect(area, object->bounds.Normalized());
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
}

void AnzaWindow::OnCopy()
{
    ForgetVanishedObjects();
    LayOut();
    const std::vector<visibleobject*> objects = Selection();
    if (objects.empty())
        return;
    RunCommandShowing(graph.GetHost(), MessageId::ErrorCopying, [&] { PutOnClipboard(*this, objects); });
}

void AnzaWindow::OnCut()
{
    ForgetVanishedObjects();
    LayOut();
    const std::vector<visibleobject*> objects = Selection();
    if (objects.empty())
        return;
    // Deleted only once this copy is on the clipboard: what an earlier Copy left there is no
    // copy of the selection.
    if (!RunCommandShowing(graph.GetHost(), MessageId::ErrorCutting, [&] { PutOnClipboard(*this, objects); }))
        return;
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
        bool pasted = false;
        RunCommand(graph.GetHost(), [&] { pasted = !PastePrivateClipboard(graph, this, Span(bytes), cx, cy).empty(); },
                   {}, MessageId::ErrorPasting);
        if (pasted)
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
