/*
 * Shows a document's page in a scrolling, scalable view, drawing into a back buffer that paint
 * events copy to the screen. Changes mark areas in invalid; RenderInvalid later redraws them,
 * objects first and selection marks on top. Object bounds are device pixels that depend on scale
 * and scroll and are shared by all views of the document, so code calls LayOut before using them
 * and recalculates them after a scroll. Selected objects are held by pointer and id, and
 * ForgetVanishedObjects drops the deleted ones before the pointers are used.
 */
#include "view/olescr.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "document/DocumentDialogs.h"
#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "model/ListBoxOrder.h"
#include "model/PageMapping.h"
#include "model/oledoc.h"
#include "model/visibleobject.h"
#include "platform/DeviceContext.h"
#include "platform/Host.h"
#include "platform/qt/QtDeviceContext.h"

namespace {
QRect ToQRect(const Rect& r)
{
    // Corners in the wrong order would give a negative size, which QRect treats as empty.
    const Rect n = r.Normalized();
    return {n.left, n.top, n.Width(), n.Height()};
}
}

olescr::olescr(oledoc& document, float initialScale, QWidget* parent)
    : QAbstractScrollArea(parent), document(document), ppiX(float(logicalDpiX())), ppiY(float(logicalDpiY())),
      scale(initialScale), buffer(viewport()->size(), devicePixelRatioF(), logicalDpiY())
{
    // A one-pixel context with the buffer's capabilities and pixel ratio, for measuring without
    // drawing on the buffer.
    measuring = std::make_unique<QtDeviceContext>(Size{1, 1}, buffer.Caps(), buffer.PixelRatio());
    // A thumb dragged scrolls when it is released; the steps are those of the page view.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setTracking(false);
        bar->setSingleStep(lineStep);
        bar->setRange(0, 0);
    }
    setFocusPolicy(Qt::StrongFocus);
    // The right button's press opens the object's menu itself; no other menu follows it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Paint events cover their area from the buffer, so Qt need not clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    SetUpCommands();
    document.AddView(this);
}

olescr::~olescr()
{
    // An unfinished drag is closed while the view is still registered with the document.
    EndDragStep(MessageId::StepMove);
    document.RemoveView(this);
    for (const auto& object : document.objects)
        if (object->owner == this)
            object->owner = nullptr;
}

void olescr::SetUpCommands()
{
    // Enabled by the focus rectangle, not by the selection, so the command can arrive with nothing
    // selected.
    commands.Add(CommandId::EditDelete, [this] { DeleteSelection(); }, [this] { return !focusRect.IsEmpty(); });
}

void olescr::PrepareDC(DeviceContext& dc) const
{
    const Rect client = ClientRect();
    // hScroll is 0 or more and vScroll 0 or less. In a client area 600 pixels high, hScroll 50 and
    // vScroll -100 put the page's bottom-left corner at (-50, 700), left of the view and 100
    // pixels below it.
    SetPageMapping(dc, double(scale) * ppiX, double(scale) * ppiY, {client.left - hScroll, client.bottom - vScroll});
}

DeviceContext& olescr::MeasuringDC()
{
    // Mapped anew at each call, because scale or scroll may have changed since the last one.
    PrepareDC(*measuring);
    return *measuring;
}

Rect olescr::ClientRect() const { return {0, 0, viewport()->width(), viewport()->height()}; }

void olescr::LayOut()
{
    // These two are shared beyond this view, so they are set even when the bounds are already its
    // own.
    currentPpiX = ppiX;
    currentPpiY = ppiY;
    // With several views on one document the last one laid out owns the bounds; this view takes
    // them back before it draws or hits anything.
    const bool owned = std::all_of(document.objects.begin(), document.objects.end(),
                                   [&](const auto& object) { return object->owner == this; });
    if (!owned)
        LayOutPage();
}

void olescr::ForgetVanishedObjects()
{
    std::vector<visibleobject*> kept;
    for (size_t i = 0; i < selection.size(); ++i)
        if (document.objects.Find(selectionIds[i]) == selection[i])
            kept.push_back(selection[i]);
    if (kept.size() != selection.size())
        Select(std::move(kept));
    std::erase_if(contextHits, [&](const auto& hit) { return !document.objects.Find(hit.second); });
}

void olescr::Select(std::vector<visibleobject*> objects)
{
    // The ids are read while the objects certainly exist, and both lists are replaced together so
    // that equal indexes match.
    std::vector<ObjectId> ids;
    ids.reserve(objects.size());
    for (const visibleobject* object : objects)
        ids.push_back(object->Id());
    selection = std::move(objects);
    selectionIds = std::move(ids);
}

void olescr::OnUpdate(UpdateHint hint, const visibleobject* object, const Rect& rect)
{
    switch (hint) {
    case UpdateHint::Object:
        // Another view may have laid the objects out last; the bounds are this view's only after
        // LayOut.
        LayOut();
        if (object)
            Invalidate(ToQRect(object->bounds));
        break;
    case UpdateHint::Rectangle:
        LayOut();
        Invalidate(ToQRect(rect));
        break;
    case UpdateHint::All: InvalidateAll(); break;
    }
}

Rect olescr::ScrollExtent() const { return document.objects.PageExtent(); }

// Recalculates twice: first to learn the page extent at the present scale, then because limiting
// the scroll position may have moved every object.
void olescr::RefreshLayout()
{
    const oledoc::LayoutPass pass(document);
    ForgetVanishedObjects();
    LayOut();
    ClearSelection();
    document.objects.RecalculateAll();
    const Rect extent = ScrollExtent();
    hScroll = std::min(hScroll, extent.Width());
    vScroll = std::max(vScroll, -extent.Height());
    const Rect client = ClientRect();
    SetScrollBars(extent, client.Width(), client.Height());
    // Bounds depend on the scroll position.
    document.objects.RecalculateAll();
    InvalidateAll();
    UpdateNow();
}

void olescr::SetScale(float newScale)
{
    scale = newScale;
    RefreshLayout();
}

// Keeps the page point under at in place while the scale changes. At scale 1, 100 pixels per inch
// and no scroll, at.x 200 is 2 inches; at scale 2 that point is 400 pixels from the page's edge,
// so hScroll becomes 400 - 200 = 200.
void olescr::SetScaleAround(float newScale, Point at)
{
    const Rect client = ClientRect();
    // The page point under at, in inches from the page's bottom-left corner.
    const double x = (at.x - (client.left - hScroll)) / (double(scale) * ppiX);
    const double y = ((client.bottom - vScroll) - at.y) / (double(scale) * ppiY);
    SetScaleAndScroll(newScale, int(std::lround(client.left + x * newScale * ppiX - at.x)),
                      int(std::lround(client.bottom - at.y - y * newScale * ppiY)));
}

void olescr::SetScaleAndScroll(float newScale, int h, int v)
{
    scale = newScale;
    // Only the signs are enforced here; RefreshLayout limits the far ends once the new extent is
    // known.
    hScroll = std::max(0, h);
    vScroll = std::min(0, v);
    RefreshLayout();
}

void olescr::SetScrollBars(const Rect& extent, int clientWidth, int clientHeight)
{
    // setValue would call scrollContentsBy, which would clear the selection and lay out again in
    // the middle of this change.
    settingScrollBars = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int w = extent.right - extent.left;
    if (w > clientWidth) {
        h->setRange(0, w);
        h->setValue(hScroll);
        hScroll = h->value();
    } else {
        h->setRange(0, 0);
        hScroll = 0;
    }
    const int height = extent.bottom - extent.top;
    if (height > clientHeight) {
        // Vertical positions are negative, with 0 showing the bottom of the page: an extent 900
        // high in a 600-pixel client gives -900 to 0. The value is read back because the bar
        // limits it to the range.
        v->setRange(-height, 0);
        v->setValue(vScroll);
        vScroll = v->value();
    } else {
        v->setRange(0, 0);
        vScroll = 0;
    }
    // A page is the client size, or one line step when the client is smaller than that.
    h->setPageStep(clientWidth >= lineStep ? clientWidth : lineStep);
    v->setPageStep(clientHeight > 9 ? clientHeight : lineStep);
    settingScrollBars = false;
}

void olescr::scrollContentsBy(int, int)
{
    if (settingScrollBars)
        return;
    const int newH = horizontalScrollBar()->value();
    const int newV = verticalScrollBar()->value();
    if (newH == hScroll && newV == vScroll)
        return;
    const oledoc::LayoutPass pass(document);
    ForgetVanishedObjects();
    LayOut();
    // The selection goes while bounds and scroll position still match its marks on the buffer.
    ClearSelection();
    hScroll = newH;
    vScroll = newV;
    document.objects.RecalculateAll();
    InvalidateAll();
    UpdateNow();
}

void olescr::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A minimized window keeps its layout and scroll position instead of fitting them to a
    // meaningless size.
    if (window()->isMinimized())
        return;
    if (buffer.Resize(viewport()->size(), devicePixelRatioF()))
        InvalidateAll();
    focusRect = {};
    const oledoc::LayoutPass pass(document);
    LayOut();
    document.objects.RecalculateAll();
    const Rect client = ClientRect();
    const int oldH = hScroll;
    const int oldV = vScroll;
    SetScrollBars(ScrollExtent(), client.Width(), client.Height());
    // Needed only when the bars changed the position, as the bounds above were worked out with the
    // old one.
    if (hScroll != oldH || vScroll != oldV)
        document.objects.RecalculateAll();
}

void olescr::Invalidate(const QRect& area)
{
    const QRect clipped = area & viewport()->rect();
    if (clipped.isEmpty())
        return;
    // Kept apart from Qt's own update region: this one says what is out of date in the buffer,
    // Qt's what to copy to the screen.
    invalid += clipped;
    viewport()->update(clipped);
}

void olescr::InvalidateAll()
{
    invalid = QRegion(viewport()->rect());
    viewport()->update();
}

void olescr::UpdateNow()
{
    // Brings the buffer up to date at once; the copy to the screen follows with Qt's next paint
    // event.
    RenderInvalid();
    viewport()->update();
}

const QImage& olescr::Picture()
{
    if (buffer.Resize(viewport()->size(), devicePixelRatioF()))
        InvalidateAll();
    RenderInvalid();
    return buffer.Image();
}

void olescr::RenderInvalid()
{
    if (invalid.isEmpty())
        return;
    const oledoc::LayoutPass pass(document);
    ForgetVanishedObjects();
    LayOut();
    // One rectangle around all invalid areas is redrawn, so two small areas in opposite corners
    // cost a full redraw.
    const QRect box = invalid.boundingRect() & viewport()->rect();
    // Cleared before drawing, so that an area invalidated meanwhile is kept for the next round.
    invalid = QRegion();
    if (box.isEmpty())
        return;
    const std::unique_ptr<BackBuffer::Drawing> drawing = buffer.Draw();
    DeviceContext& dc = drawing->DC();
    // Left plus width, not right(), which in QRect is the last pixel inside.
    dc.IntersectClipRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    dc.PatBlt(box.left(), box.top(), box.width(), box.height(), PatternOp::Whiteness);
    DrawPage(dc);
    // The selection's pictures, then the focus rectangle of a multiple selection.
    DrawMarks(dc);
    if (selection.size() >= 2 && !focusRect.IsEmpty())
        XorFocusRect(dc);
}

void olescr::DrawPage(DeviceContext& dc)
{
    // The page mapping must not outlast the objects: the marks drawn next work in pixels.
    const int saved = dc.SaveDC();
    PrepareDC(dc);
    document.objects.DrawAll(dc);
    dc.RestoreDC(saved);
}

void olescr::paintEvent(QPaintEvent* event)
{
    // Repeated here because the pixel ratio can change without a resize, as when the window moves
    // to another screen.
    if (buffer.Resize(viewport()->size(), devicePixelRatioF()))
        InvalidateAll();
    RenderInvalid();
    QPainter painter(viewport());
    buffer.CopyTo(painter, event->region());
}

void olescr::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    LayOut();
}

// Selection marks: outlines drawn with the inverted pen, erased with XOR; objects with a picture
// of their own (handles) draw and erase it themselves.
void olescr::DrawMarks(DeviceContext& dc)
{
    const int saved = dc.SaveDC();
    dc.SetMapMode(MapMode::Text);
    dc.SelectPen(PenDescription::Make(PenStyle::DashDot, 0, MakeColor(0, 0, 0)));
    dc.SetROP2(RasterOp::NotCopyPen);
    dc.SelectBrush(Stock::NullBrush());
    for (visibleobject* object : selection) {
        Rect outline;
        if (!object->DrawSelection(dc, outline))
            dc.Rectangle(object->bounds.left, object->bounds.top, object->bounds.right, object->bounds.bottom);
    }
    // A single selection makes its bounds the focus rectangle; with none or several, focusRect
    // stays as it was.
    if (selection.size() == 1)
        focusRect = selection.front()->bounds;
    dc.RestoreDC(saved);
}

void olescr::EraseMarks(DeviceContext& dc)
{
    if (selection.size() == 1) {
        visibleobject* object = selection.front();
        if (!object->InvalidateSelection(dc)) {
            const int saved = dc.SaveDC();
            dc.SetMapMode(MapMode::Text);
            dc.SelectPen(PenDescription::Make(PenStyle::DashDot, 0, MakeColor(0, 0, 0)));
            dc.SetROP2(RasterOp::XorPen);
            dc.SelectBrush(Stock::NullBrush());
            dc.Rectangle(object->bounds.left, object->bounds.top, object->bounds.right, object->bounds.bottom);
            dc.RestoreDC(saved);
        }
    } else if (selection.size() >= 2) {
        // Marks of several objects are removed by redrawing the view rather than one by one.
        InvalidateAll();
    }
}

void olescr::XorFocusRect(DeviceContext& dc) const
{
    const int saved = dc.SaveDC();
    dc.SetMapMode(MapMode::Text);
    dc.SelectPen(PenDescription::Make(PenStyle::DashDot, 1, MakeColor(0, 0, 0)));
    dc.SetROP2(RasterOp::XorPen);
    dc.SelectBrush(Stock::NullBrush());
    const Rect r = focusRect.Normalized();
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.RestoreDC(saved);
}

void olescr::ReplaceSelection(std::vector<visibleobject*> newSelection)
{
    WithClientDC([&](DeviceContext& dc) {
        EraseMarks(dc);
        // For a single object EraseMarks has dealt with the outline already, and focusRect is only
        // a copy of its bounds. All of this must precede Select, which forgets the old objects.
        if ((selection.empty() || selection.size() > 1) && !focusRect.IsEmpty())
            XorFocusRect(dc);
        focusRect = {};
        Select(std::move(newSelection));
        DrawMarks(dc);
    });
}

// Unlike ReplaceSelection this leaves focusRect standing, so a rectangle around several objects
// survives; DrawMarks overwrites it for a single one.
void olescr::SetSelection(std::vector<visibleobject*> newSelection)
{
    WithClientDC([&](DeviceContext& dc) {
        EraseMarks(dc);
        Select(std::move(newSelection));
        DrawMarks(dc);
    });
}

// Asks the user only when there are two or more candidates. Null means no candidate, a cancelled
// dialog or a name not in the map.
visibleobject* olescr::ChooseOne(const std::map<std::string, visibleobject*>& objects)
{
    if (objects.empty())
        return nullptr;
    if (objects.size() == 1)
        return objects.begin()->second;
    const std::optional<std::string> picked = document.GetDialogs().document.ChooseObject(ListBoxNames(objects));
    if (!picked)
        return nullptr;
    const auto it = objects.find(*picked);
    return it == objects.end() ? nullptr : it->second;
}

void olescr::DeleteSelection()
{
    ForgetVanishedObjects();
    LayOut();
    if (selection.empty()) {
        ClearSelection();
        return;
    }
    // Copied first, because clearing the selection empties the list the deletion needs.
    std::vector<visibleobject*> deleted = selection;
    // The view lets go of the objects before the document deletes them.
    ClearSelection();
    RunCommand(document.GetHost(), [&] {
        // The list is moved out of the captured local, so this step can run only once.
        document.RecordStep(LoadString(MessageId::StepDelete), [&] { DeleteObjects(std::move(deleted)); });
    });
}
