// The mouse tools of the page view: click selection, the rubber band, moving, handle resizing,
// the context menus and the direct format dialog. All points are client pixels.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <QStatusTipEvent>
#include <cstdint>

#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "model/oledoc.h"
#include "model/visibleobject.h"
#include "platform/Host.h"
#include "platform/qt/HelpWindow.h"
#include "view/ContextMenus.h"
#include "view/olescr.h"

namespace {
Point ToPoint(const QPointF& p) { return {int(p.x()), int(p.y())}; }

// Width x height in pixels as a 32-bit product.
int32_t Area(const Rect& r) { return int32_t(r.right - r.left) * int32_t(r.bottom - r.top); }

// Every object whose bounds hold p, by name.
std::map<std::string, visibleobject*> ObjectsAt(const visiblelist& objects, Point p)
{
    // The name is the key, so of two objects with the same name the later in the list replaces the
    // earlier.
    std::map<std::string, visibleobject*> hits;
    for (const auto& object : objects)
        if (RectContains(object->bounds, p))
            hits[object->name] = object.get();
    return hits;
}

// The rectangle spanned by two corners, normalised.
Rect Spanned(Point a, Point b) { return Rect{a.x, a.y, b.x, b.y}.Normalized(); }
}

void olescr::mousePressEvent(QMouseEvent* event)
{
    // This comes first because the selection holds raw pointers: the tools dereference them, and
    // an object deleted since the last event would leave one dangling.
    ForgetVanishedObjects();
    LayOut();
    const Point p = ToPoint(event->position());
    if (event->button() == Qt::LeftButton)
        LeftButtonDown(p);
    else if (event->button() == Qt::RightButton)
        RightButtonDown(p, event->globalPosition().toPoint());
}

void olescr::mouseMoveEvent(QMouseEvent* event)
{
    ForgetVanishedObjects();
    LayOut();
    const Point p = ToPoint(event->position());
    // A move event reports the held buttons in buttons(), and its button() is NoButton. The
    // release handler needs button(), as a released button is no longer held.
    if (event->buttons() & Qt::LeftButton)
        LeftButtonMove(p);
    OnMouseMoved(p);
}

void olescr::mouseReleaseEvent(QMouseEvent* event)
{
    ForgetVanishedObjects();
    LayOut();
    if (event->button() == Qt::LeftButton)
        LeftButtonUp(ToPoint(event->position()));
}

// A double click acts only on embedded objects, which this view does not hold; the second press
// of the click starts nothing.
void olescr::mouseDoubleClickEvent(QMouseEvent*) {}

void olescr::keyPressEvent(QKeyEvent* event)
{
    ForgetVanishedObjects();
    LayOut();
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const CommandTable* chain[] = {&commands};
        RouteCommand(chain, CommandId::EditDelete);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void olescr::LeftButtonDown(Point p)
{
    for (visibleobject* object : selection) {
        if (object->HitHandle(p)) {
            Select({object});
            focusRect = object->bounds;
            document.UpdateAllViews(UpdateHint::All);
            resizing = true;
            BeginDragStep();
            return;
        }
    }
    if (!selection.empty() && RectContains(focusRect, p)) {
        moving = true;
        BeginDragStep();
        lastPoint = p;
        viewport()->setCursor(Qt::SizeAllCursor);
        return;
    }
    ClearSelection();
    banding = true;
    WithClientDC([&](DeviceContext& dc) {
        if (!focusRect.IsEmpty())
            XorFocusRect(dc);
    });
    focusRect = {p.x, p.y, p.x, p.y};
    bandAnchor = p;
    viewport()->setCursor(Qt::CrossCursor);
}

void olescr::UpdateBand(Point p)
{
    if (focusRect == Rect{})
        return;
    // XOR erases by drawing the same rectangle again, so the old one must be drawn before
    // focusRect changes. With the anchor at (40, 30) and p at (25, 50) the new one is {25, 30, 40,
    // 50}.
    WithClientDC([&](DeviceContext& dc) {
        if (!focusRect.IsEmpty())
            XorFocusRect(dc);
        focusRect = Spanned(bandAnchor, p);
        if (!focusRect.IsEmpty())
            XorFocusRect(dc);
    });
}

void olescr::LeftButtonMove(Point p)
{
    if (resizing) {
        if (!selection.empty())
            focusRect = selection.front()->ResizeTo(p.y, p.x);
        UpdateNow();
        return;
    }
    if (banding) {
        UpdateBand(p);
        return;
    }
    if (!moving)
        return;
    if (selection.empty()) {
        moving = false;
        RefreshLayout();
        return;
    }
    // A trace moved alone takes its axes along, as moving its origin does: it is drawn at their
    // origin, so without them it would stand apart from its own axes until the next refresh.
    const std::vector<visibleobject*> moved = WithWhatPlacesThem(selection);
    const auto movedArea = [&] {
        Rect area = focusRect;
        for (const visibleobject* object : moved)
            area = UnionRect(area, object->bounds.Normalized());
        return area;
    };
    document.UpdateAllViews(UpdateHint::Rectangle, nullptr, movedArea());
    const int dx = p.x - lastPoint.x;
    const int dy = p.y - lastPoint.y;
    // Screen y grows downwards, page y upwards.
    const float dxInches = float(dx / scale / ppiX);
    const float dyInches = float(-(dy / scale / ppiY));
    for (visibleobject* object : moved)
        object->Offset(dxInches, dyInches);
    focusRect = {focusRect.left + dx, focusRect.top + dy, focusRect.right + dx, focusRect.bottom + dy};
    document.UpdateAllViews(UpdateHint::Rectangle, nullptr, movedArea());
    lastPoint = p;
    UpdateNow();
}

void olescr::LeftButtonUp(Point p)
{
    if (resizing) {
        resizing = false;
        if (!selection.empty())
            selection.front()->EndResize();
        document.UpdateAllViews(UpdateHint::All);
        document.SetModifiedFlag();
        EndDragStep(MessageId::StepResize);
    } else if (moving) {
        moving = false;
        // What the moved objects place and that did not move with them (another trace on a
        // moved trace's axes) takes its place from them again; it was drawn there meanwhile.
        const std::vector<visibleobject*> moved = WithWhatPlacesThem(selection);
        for (const auto& object : document.objects) {
            const std::vector<visibleobject*> placing = object->PlacedBy();
            const auto isMoved = [&](const visibleobject* p) { return std::ranges::find(moved, p) != moved.end(); };
            if (!isMoved(object.get()) && std::ranges::any_of(placing, isMoved))
                object->Recalculate();
        }
        document.UpdateAllViews(UpdateHint::All);
        document.SetModifiedFlag();
        EndDragStep(MessageId::StepMove);
    } else if (banding) {
        UpdateBand(p);
        banding = false;
        if (focusRect.IsEmpty()) {
            ClearSelection();
            SelectByPoint(p);
            SelectByEquality();
        } else {
            SelectByContainment();
        }
    }
    viewport()->setCursor(Qt::ArrowCursor);
}

void olescr::SelectByPoint(Point p)
{
    const std::map<std::string, visibleobject*> hits = ObjectsAt(document.objects, p);
    const visibleobject* smallest = nullptr;
    // With equal areas the strict comparison keeps the first by name.
    for (const auto& [name, object] : hits)
        if (!smallest || Area(object->bounds) < Area(smallest->bounds))
            smallest = object;
    if (!smallest)
        return;
    // Drawn with R2_NOP in the original picture: the rectangle is set and nothing shows.
    focusRect = smallest->bounds;
    bandAnchor = {smallest->bounds.left, smallest->bounds.top};
}

void olescr::SelectByEquality()
{
    std::vector<visibleobject*> equal;
    if (!focusRect.IsEmpty())
        for (const auto& object : document.objects)
            if (object->bounds == focusRect)
                equal.push_back(object.get());
    SetSelection(std::move(equal));
}

void olescr::SelectByContainment()
{
    std::vector<visibleobject*> inside;
    for (const auto& object : document.objects) {
        const Rect& b = object->bounds;
        // An object without area is inside nothing.
        if (!b.IsEmpty() && b.left >= focusRect.left && b.top >= focusRect.top && b.right <= focusRect.right &&
            b.bottom <= focusRect.bottom)
            inside.push_back(object.get());
    }
    SetSelection(std::move(inside));
}

void olescr::RightButtonDown(Point p, QPoint global)
{
    ClearSelection();
    contextHits.clear();
    std::map<std::string, visibleobject*> hits = ObjectsAt(document.objects, p);
    int32_t smallest = 3200 * 3200;
    for (const auto& [name, object] : hits)
        if (Area(object->bounds) < smallest)
            smallest = Area(object->bounds);
    std::erase_if(hits, [&](const auto& hit) { return Area(hit.second->bounds) != smallest; });
    if (hits.empty())
        return;
    visibleobject* first = hits.begin()->second;
    const std::span<const ContextMenuItem> items = ContextMenuItems(first->ContextMenuId());
    if (!items.empty()) {
        for (const auto& [name, object] : hits)
            contextHits.emplace(name, object->Id());
        QMenu menu(this);
        for (const ContextMenuItem& item : items) {
            QAction* action = menu.addAction(QString::fromLatin1(item.text));
            action->setData(item.command);
            action->setStatusTip(QString::fromLatin1(item.prompt));
            SetHelpTopic(*action, QString::fromLatin1(item.helpTopic));
        }
        // The menu is a window of its own, where a prompt would stop: the view passes it up to
        // the main window's status bar, as the menu bar's menus do, and clears it afterwards.
        const auto showPrompt = [this](const QString& prompt) {
            QStatusTipEvent tip(prompt);
            QCoreApplication::sendEvent(this, &tip);
        };
        connect(&menu, &QMenu::hovered, this, [showPrompt](QAction* action) { showPrompt(action->statusTip()); });
        const QAction* chosen = menu.exec(global - QPoint(menu.sizeHint().width() / 2, 0));
        showPrompt({});
        if (chosen)
            RunContextCommand(chosen->data().toInt(), StepLabelOf(chosen->text().toStdString()));
        contextHits.clear();
        return;
    }
    RunCommand(document.GetHost(), [&] {
        document.RecordStep(LoadString(MessageId::StepFormat), [&] {
            visibleobject* object = ChooseOne(hits);
            if (object && object->EditProperties(document.GetDialogs())) {
                document.SetModifiedFlag();
                document.Refresh();
            }
        });
    });
}

void olescr::RunContextCommand(int command, const std::string& label)
{
    ForgetVanishedObjects();
    LayOut();
    RunCommand(document.GetHost(), [&] {
        document.RecordStep(label, [&] {
            std::map<std::string, visibleobject*> hits;
            for (const auto& [name, id] : contextHits)
                hits.emplace(name, document.objects.Find(id));
            visibleobject* object = ChooseOne(hits);
            if (object && ObjectCommand(*object, command)) {
                document.SetModifiedFlag();
                document.Refresh();
            }
        });
    });
    contextHits.clear();
}

void olescr::BeginDragStep()
{
    if (dragStepOpen)
        return;
    RunCommand(document.GetHost(), [&] {
        document.BeginStep();
        dragStepOpen = true;
    });
}

void olescr::EndDragStep(MessageId label)
{
    if (!dragStepOpen)
        return;
    dragStepOpen = false;
    RunCommand(document.GetHost(), [&] { document.EndStep(LoadString(label)); });
}

bool olescr::ObjectCommand(visibleobject& object, int command)
{
    return object.OnContextCommand(command, document.GetDialogs());
}
