#include "view/AnzaWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "document/DataZoom.h"
#include "document/EditErrorBars.h"
#include "document/VisibleOLE.h"
#include "model/Messages.h"
#include "platform/Host.h"
#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/DeviceContext.h"
#include "platform/qt/PathText.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/QtFileWatcher.h"
#include "view/DataCursorWindow.h"
#include "view/PagePrinting.h"
#include "view/PrinterSetup.h"
#include "view/ViewScaleDialog.h"
#include "platform/qt/HelpWindow.h"

AnzaWindow::AnzaWindow(AnzaDoc& document, PrinterSetup& printers, float initialScale, QWidget* parent)
    : olescr(document, initialScale, parent), graph(document), printers(printers),
      launcher(std::make_unique<ProcessLauncher>(ProcessLauncher::Registered(), ProcessLauncher::DefaultLimit))
{
    SetUpGraphCommands();
    connect(&printers, &PrinterSetup::PageChanged, this, &AnzaWindow::TakePageSize);
    followTimer.setSingleShot(true);
    // Slots to the millisecond: a coarse timer may fire up to a twentieth of its time late.
    followTimer.setTimerType(Qt::PreciseTimer);
    connect(&followTimer, &QTimer::timeout, this, [this] { FollowNow(followDue); });
    TakePageSize();
    RefreshLayout();
}

// The readouts report back to this view when they close, so they are closed while its list still
// exists.
AnzaWindow::~AnzaWindow() { CloseReadouts(); }

void AnzaWindow::SetUpGraphCommands()
{
    CommandTable& table = Commands();
    table.Add(CommandId::ViewScale, [this] { OnViewScale(); });
    table.Add(CommandId::Print, [this] { OnPrint(); });
    table.Add(CommandId::PrintPreview, [this] { OnPrintPreview(); });
    table.Add(CommandId::DataReadout, [this] { OnDataReadout(); });
    table.Add(CommandId::DataZoom, [this] { OnDataZoom(); },
              [this] { return !(FocusRect() == Rect{}) && Selection().empty(); });
    table.Add(CommandId::DataUnzoom, [this] { OnDataUnzoom(); }, [this] { return CanUnzoom(graph); });
    table.Add(CommandId::InsertLabel, [this] { OnInsertObject(LabelClassName); },
              [this] { return !(FocusRect() == Rect{}); });
    table.Add(CommandId::InsertObject, [this] { OnInsertNewObject(); });
    table.Add(CommandId::EditCopy, [this] { OnCopy(); }, [this] { return !FocusRect().IsEmpty(); });
    table.Add(CommandId::EditCut, [this] { OnCut(); }, [this] { return !FocusRect().IsEmpty(); });
    table.Add(CommandId::EditPaste, [this] { OnPaste(); }, [this] { return CanPaste(); });
    table.Add(CommandId::FollowDataFiles, [this] { OnFollowDataFiles(); }, {}, [this] { return IsFollowing(); });
    table.Add(CommandId::ObjectVerb, [this] { OnObjectVerb(); }, [this] { return SelectedEmbedded() != nullptr; });
}

void AnzaWindow::OnFollowDataFiles()
{
    if (watcher) {
        watcher.reset();
        followTimer.stop();
        return;
    }
    watcher = std::make_unique<QtFileWatcher>([this] { FollowChanged(); });
    watcher->SetPaths(FollowedPaths());
    // What the files became since they were read is taken at once.
    FollowNow(FollowSchedule::Clock::now());
}

void AnzaWindow::RefreshLayout()
{
    olescr::RefreshLayout();
    WatchDocumentFiles();
}

void AnzaWindow::WatchDocumentFiles()
{
    if (!watcher)
        return;
    std::vector<std::string> paths = FollowedPaths();
    const std::vector<std::string>& watched = watcher->Paths();
    const bool entered = std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return std::find(watched.begin(), watched.end(), path) == watched.end();
    });
    const std::vector<ColumnFile*> files = graph.FollowedFiles();
    const bool otherColumns =
        std::any_of(files.begin(), files.end(), [](const ColumnFile* file) { return !file->FollowGoesOn(); });
    watcher->SetPaths(paths);
    if (entered || otherColumns)
        FollowChanged();
}

std::vector<std::string> AnzaWindow::FollowedPaths() const
{
    std::vector<std::string> paths;
    for (const ColumnFile* file : graph.FollowedFiles()) {
        std::string path = file->GetFileName().GetPathName();
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

void AnzaWindow::FollowChanged()
{
    if (followTimer.isActive())
        return;
    const FollowSchedule::Clock::time_point now = FollowSchedule::Clock::now();
    followDue = followSchedule.Due(now);
    followTimer.start(std::chrono::ceil<std::chrono::milliseconds>(followDue - now));
}

void AnzaWindow::FollowNow(FollowSchedule::Clock::time_point slot)
{
    if (!watcher)
        return;
    std::string told;
    try {
        const AnzaDoc::FollowReport report = graph.FollowFiles();
        // Only a read that changed the graph repaints it, and so takes its slot: a change seen
        // after one that found nothing new (Follow just turned on, a line still without its end)
        // is read at once.
        if (report.changed)
            followSchedule.Took(slot);
        for (const std::string& gone : report.gone)
            told += (told.empty() ? "" : "  ") + gone + ": the file is gone; the graph keeps its data.";
        for (const std::string& failure : report.failures)
            told += (told.empty() ? "" : "  ") + failure;
    } catch (const Failure& failure) {
        told = LoadString(failure.Kind() == FailureKind::Memory ? MessageId::MemoryError : MessageId::FileError) + " " +
               failure.Detail();
    } catch (const std::bad_alloc&) {
        told = LoadString(MessageId::MemoryError);
    }
    if (told.empty() && !followTroubleShown)
        return;
    followTroubleShown = !told.empty();
    QStatusTipEvent tip(PathToQString(told));
    QCoreApplication::sendEvent(this, &tip);
}

void AnzaWindow::TakePageSize()
{
    const PageSizeInches page = printers.PageSize();
    // The product is truncated to whole pixels: 8.5 inches at 96 pixels per inch gives 816. The
    // view scale is left out here and applied in PageOutline, so a change of scale needs no new
    // page size.
    const int width = int(PpiX() * page.width);
    const int height = int(PpiY() * page.height);
    if (width == pageWidth && height == pageHeight)
        return;
    pageWidth = width;
    pageHeight = height;
    InvalidateAll();
}

Rect AnzaWindow::PageOutline() const
{
    const Rect client = ClientRect();
    // The page hangs from the bottom-left corner of the client area. With a client bottom of 600,
    // no scrolling, a page 1056 pixels high and scale 0.5, the outline runs from 72 down to 600.
    const int left = client.left - HScroll();
    const int bottom = client.bottom - VScroll();
    return {left, bottom - int(pageHeight * ViewScale()), left + int(ViewScale() * pageWidth), bottom};
}

void AnzaWindow::DrawPage(DeviceContext& dc)
{
    // The brush and the dotted pen are undone before the base class draws, so the objects do not
    // inherit them. Drawing the outline first also leaves the objects on top of it.
    const int saved = dc.SaveDC();
    dc.SelectBrush(Stock::NullBrush());
    dc.SelectPen(PenDescription::Make(PenStyle::Dot, 1, MakeColor(120, 120, 120)));
    const Rect page = PageOutline();
    dc.Rectangle(page.left, page.top, page.right, page.bottom);
    dc.RestoreDC(saved);
    olescr::DrawPage(dc);
}

// The scroll ranges reach the whole page as well as every object, so that the page outline can
// always be scrolled into view.
Rect AnzaWindow::ScrollExtent() const { return UnionRect(olescr::ScrollExtent(), PageOutline()); }

void AnzaWindow::OnMouseMoved(Point p)
{
    // A window may close itself while it is fed (its trace is gone).
    const std::vector<DataCursorWindow*> open = readouts;
    for (DataCursorWindow* window : open)
        window->MouseMove(p);
}

void AnzaWindow::ReadoutClosed(DataCursorWindow* window) { std::erase(readouts, window); }

void AnzaWindow::CloseReadouts()
{
    // Iterates over a copy because a closing window removes itself from readouts through
    // ReadoutClosed, which would invalidate the iteration.
    const std::vector<DataCursorWindow*> open = readouts;
    for (DataCursorWindow* window : open)
        window->CloseReadout();
}

void AnzaWindow::DeleteObjects(std::vector<visibleobject*> objects)
{
    // The order matters: readouts close while the objects they may be following still exist, and
    // the files are pruned once the deleted objects no longer count.
    CloseReadouts();
    graph.DeleteSelection(std::move(objects));
    graph.PruneFiles();
}

bool AnzaWindow::ObjectCommand(visibleobject& object, int command)
{
    if (command == CommandId::TraceErrorBars) {
        // An object of another type makes the command do nothing, and it still counts as handled
        // here rather than going to the base class.
        if (auto* trace = dynamic_cast<Trace*>(&object))
            EditErrorBars(*trace, graph);
        return false;  // the error-bar command refreshes and marks the document itself
    }
    if (command == CommandId::ObjectVerb) {
        if (auto* embedded = dynamic_cast<VisibleOLE*>(&object))
            Activate(*embedded);
        return false;  // the server's updates mark the document
    }
    return olescr::ObjectCommand(object, command);
}

void AnzaWindow::OnViewScale()
{
    if (const std::optional<float> chosen = ViewScaleDialog::Ask(ViewScale(), this))
        SetScale(*chosen);
}

void AnzaWindow::ZoomAround(double factor, Point at)
{
    const float chosen = std::clamp(float(ViewScale() * factor), ViewScaleDialog::MinimumScale,
                                    ViewScaleDialog::MaximumScale);
    if (chosen != ViewScale())
        SetScaleAround(chosen, at);
}

void AnzaWindow::FitPageToWindow()
{
    if (pageWidth <= 0 || pageHeight <= 0)
        return;
    // The outline's right and top edges are drawn on the last pixel inside the window.
    const Rect client = ClientRect();
    const float fit = std::min(float(client.Width() - 1) / float(pageWidth), float(client.Height() - 1) / float(pageHeight));
    SetScaleAndScroll(std::clamp(fit, ViewScaleDialog::MinimumScale, ViewScaleDialog::MaximumScale), 0, 0);
}

void AnzaWindow::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        olescr::wheelEvent(event);
        return;
    }
    event->accept();
    const int eighthsOfDegrees = event->angleDelta().y();
    if (eighthsOfDegrees == 0)
        return;
    ForgetVanishedObjects();
    LayOut();
    // One notch of a wheel is 120 eighths of a degree; finer wheels and touch pads give parts.
    ZoomAround(std::pow(ZoomStep, eighthsOfDegrees / 120.0),
               Point{int(event->position().x()), int(event->position().y())});
}

void AnzaWindow::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const int key = event->key();
    if (modifiers != Qt::ControlModifier ||
        (key != Qt::Key_Plus && key != Qt::Key_Equal && key != Qt::Key_Minus && key != Qt::Key_0)) {
        olescr::keyPressEvent(event);
        return;
    }
    ForgetVanishedObjects();
    LayOut();
    if (key == Qt::Key_0) {
        FitPageToWindow();
        return;
    }
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const QPoint at = viewport()->rect().contains(pointer) ? pointer : viewport()->rect().center();
    ZoomAround(key == Qt::Key_Minus ? 1.0 / ZoomStep : ZoomStep, Point{at.x(), at.y()});
}

void AnzaWindow::OnPrint()
{
    printers.PrepareGraphPrint();
    QPrinter& printer = printers.Printer();
    QPrintDialog dialog(&printer, this);
    SetHelpTopic(dialog, QStringLiteral("dlg-print"));
    dialog.setMinMax(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        RunCommand(graph.GetHost(), [&] {
            PrintDocument(graph, printer, *graph.GetHost().ShowProgress(LoadString(MessageId::PrintProgress)));
        });
    printers.NotifyPageChanged();
}

void AnzaWindow::OnPrintPreview()
{
    printers.PrepareGraphPrint();
    QPrintPreviewDialog preview(&printers.Printer(), this);
    SetHelpTopic(preview, QStringLiteral("cmd-print-preview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &preview](QPrinter* printer) {
        bool drawn = true;
        RunCommand(graph.GetHost(), [&] {
            drawn = PreviewDocument(graph, *printer, *graph.GetHost().ShowProgress(LoadString(MessageId::PrintProgress)));
        });
        // Stopped, the page is not all there: the preview closes once its event loop runs.
        if (!drawn)
            QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
    });
    preview.exec();
    printers.NotifyPageChanged();
    currentPpiX = PpiX();
    currentPpiY = PpiY();
    RefreshLayout();
}

void AnzaWindow::OnDataReadout()
{
    auto* window = new DataCursorWindow(*this);
    readouts.push_back(window);
    window->adjustSize();
    window->move(ReadoutPlace(window->size()));
    window->show();
}

// Beside the union of the objects shown, never over them: to its right, below, left or above it
// (sliding along that side), the first place where the whole window with its frame lies on the
// screen; without such a place, right of the objects as far as the screen allows.
QPoint AnzaWindow::ReadoutPlace(QSize size)
{
    LayOut();
    QRect shown;
    for (const auto& object : graph.objects) {
        const Rect& b = object->bounds;
        shown |= QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
    }
    shown &= viewport()->rect();
    const QRect screen = this->screen()->availableGeometry();
    // The frame the window manager adds is not known before the window is shown: a title bar
    // and thin borders are allowed for, and a gap kept.
    constexpr int border = 4, gap = 8;
    const QSize outer = size + QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    if (shown.isEmpty())
        return screen.topLeft();
    const QRect objects(viewport()->mapToGlobal(shown.topLeft()), shown.size());
    const auto slide = [](int at, int length, int low, int high) { return std::clamp(at, low, std::max(low, high - length)); };
    const QPoint candidates[] = {
        {objects.right() + 1 + gap, slide(objects.top(), outer.height(), screen.top(), screen.bottom() + 1)},
        {slide(objects.left(), outer.width(), screen.left(), screen.right() + 1), objects.bottom() + 1 + gap},
        {objects.left() - gap - outer.width(), slide(objects.top(), outer.height(), screen.top(), screen.bottom() + 1)},
        {slide(objects.left(), outer.width(), screen.left(), screen.right() + 1), objects.top() - gap - outer.height()},
    };
    for (const QPoint& corner : candidates)
        if (screen.contains(QRect(corner, outer)))
            return corner;
    return {slide(candidates[0].x(), outer.width(), screen.left(), screen.right() + 1), candidates[0].y()};
}

void AnzaWindow::OnDataZoom()
{
    RunCommand(graph.GetHost(), [&] { DataZoom(graph, FocusRect()); });
}

void AnzaWindow::OnDataUnzoom()
{
    RunCommand(graph.GetHost(), [&] { DataUnzoom(graph); });
}
