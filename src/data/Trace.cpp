/*
 * Turns two data columns into 16-bit page points through an X and a Y axis, and keeps those points
 * until the data or the mapping change. BindColumns fetches the columns from the file,
 * ComputePoints maps them and remembers copies of both axes, and PointsCurrent compares the axes
 * with these copies to tell whether the points still hold. ExtendPoints maps just the rows added
 * since. File, axes and columns are plain pointers that the trace does not own, so they must
 * outlive their use here. Zooming, removal of an axis and loading work on the same pointers and
 * leave the mapping to a later calculation.
 */
#include "data/Trace.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "axes/AxisMapping.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/ColumnFile.h"
#include "data/FileMessages.h"
#include "model/ProgramState.h"
#include "base/Archive.h"
#include "base/ParallelFor.h"
#include "base/CodePage.h"
#include "model/Messages.h"
#include "model/PageMapping.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"
#include "platform/DisplayName.h"

namespace {
// A page coordinate in logical units: above PointLimit or NaN gives PointLimit, below -PointLimit
// gives -PointLimit, otherwise truncated towards zero.
// Points per share of ComputePoints' work on a core.
constexpr int32_t PointChunk = 1 << 16;

int ClampToPointLimit(double v)
{
    // Written as a negated test so that NaN, for which comparisons are false, is caught here too;
    // int(v) below then gets a number within the limits.
    if (!(v <= Trace::PointLimit))
        return Trace::PointLimit;
    if (v < -Trace::PointLimit)
        return -Trace::PointLimit;
    return int(v);
}

// A value in axis units: log10 on a logarithmic axis, where a value that is not positive lands at
// the axis origin.
double ToAxisUnits(double v, bool logScale, double origin)
{
    if (!logScale)
        return v;
    // Giving the origin makes the later difference to the origin zero, where log10 of such a value
    // would be minus infinity or NaN.
    return v <= 0.0 ? origin : std::log10(v);
}

// The inverse of ToAxisUnits for positive values: 2 axis units are 100 on a logarithmic axis and 2
// on a linear one.
double FromAxisUnits(double units, bool logScale) { return logScale ? std::pow(10.0, units) : units; }

void LowerColumnNumber(uint16_t& number, int columnCount, const ColumnFile& file, oledoc* document)
{
    if (number <= columnCount)
        return;
    // The notice names the old number, so it comes before the change: number 5 in a file of 3
    // columns is reported as 5 and becomes 3. Without a document the number is lowered silently.
    if (document)
        ShowFileNotice(document->GetHost(), MessageId::ColumnDeleted, number, file.GetFileName().GetPathName());
    number = uint16_t(columnCount);
}

// The minimum and maximum of column, or 0 to 1 for a column without values.
std::pair<double, double> ColumnLimits(const DataColumn* column)
{
    if (!column || column->GetCount() == 0)
        return {0.0, 1.0};
    return {column->GetMinimum(), column->GetMaximum()};
}

// Fixed limits from a zoom, in axis units. An axis that followed the data still begins at the
// first tick, as AutoTicks puts it there before the limits are fixed.
void SetZoomLimits(Axis& axis, double startUnits, double endUnits)
{
    const bool logScale = axis.logScale != 0;
    // The limits are stored as data values, so 0 to 2 axis units on a logarithmic axis become 1 to
    // 100.
    axis.start = FromAxisUnits(startUnits, logScale);
    axis.end = FromAxisUnits(endUnits, logScale);
    axis.ComputeScale();
    axis.AutoTicks();
    axis.autoLimits = 0;
}
}

const RuntimeClass& Trace::Class()
{
    static const RuntimeClass runtimeClass{"Trace", 0, &CreateObject<Trace>};
    return runtimeClass;
}

Trace::Trace() : pen(Stock::BlackPen()), symbolChar(uint8_t(Settings{}.symbolChar)) {}

// Delegates for the default pen and symbol, then takes the symbol from the view's settings. The
// axes must already have their position, because BindColumns copies it. In a file with one column
// both column numbers end up as 1.
Trace::Trace(PageView* view, ColumnFile& file, Axis& xAxis, Axis& yAxis) : Trace()
{
    symbolChar = uint8_t(SettingsOf(view).symbolChar);
    owner = view;
    this->file = &file;
    this->xAxis = &xAxis;
    this->yAxis = &yAxis;
    xColumnNumber = 1;
    yColumnNumber = 2;
    BindColumns();
}

// The mapped points and the zoom copies are not taken over. The column pointers are, so both
// traces read the same columns until one is bound anew.
Trace::Trace(const Trace& source) : visibleobject(source) { CopySettings(source); }

Trace::~Trace() = default;

// The caller receives ownership of the trace and both axes. The trace holds plain pointers to the
// axes, so they must be kept as long as it uses them.
Trace::NewTrace Trace::MakeWithNewAxes(PageView* view, ColumnFile& file)
{
    NewTrace made;
    made.xAxis = std::make_unique<XAxis>(view);
    made.yAxis = std::make_unique<YAxis>(view);
    const Settings& settings = SettingsOf(view);
    for (Axis* axis : {static_cast<Axis*>(made.xAxis.get()), static_cast<Axis*>(made.yAxis.get())}) {
        axis->x = settings.originX;
        axis->y = settings.originY;
        axis->MakeDefaultName();
    }
    made.trace = std::make_unique<Trace>(view, file, *made.xAxis, *made.yAxis);
    return made;
}

Trace::NewTrace Trace::MakeInFocusRect(PageView* view, ColumnFile& file, const Rect& focusRect)
{
    assert(view && "Trace::MakeInFocusRect: the focus rectangle needs the view it was drawn in");
    NewTrace made = MakeWithNewAxes(view, file);
    // With y up, the logical top of the rectangle is its larger y.
    const Rect frame = view->MeasuringDC().DPtoLP(focusRect.Normalized());
    const auto inches = [](int logical) { return float(logical / PageUnitsPerInch); };
    made.xAxis->length = inches(frame.right - frame.left);
    made.yAxis->length = inches(frame.top - frame.bottom);
    for (Axis* axis : {static_cast<Axis*>(made.xAxis.get()), static_cast<Axis*>(made.yAxis.get())}) {
        axis->x = inches(frame.left);
        axis->y = inches(frame.bottom);
        axis->ComputeBounds();
        axis->ComputeScale();
    }
    // The trace took its position from the settings' origin when it was constructed. Its axes have
    // moved since, so the position is read again before the bounds are computed from it.
    made.trace->SyncLocation();
    made.trace->ComputeBounds();
    return made;
}

void Trace::CopySettings(const Trace& source)
{
    file = source.file;
    xAxis = source.xAxis;
    yAxis = source.yAxis;
    xColumnNumber = source.xColumnNumber;
    yColumnNumber = source.yColumnNumber;
    xColumn = source.xColumn;
    yColumn = source.yColumn;
    sortOnX = source.sortOnX;
    axisLimits = source.axisLimits;
    pen = source.pen;
    symbolFont = source.symbolFont;
    symbolColor = source.symbolColor;
    symbolPointSize = source.symbolPointSize;
    symbolChar = source.symbolChar;
    lineWidth = source.lineWidth;
}

void Trace::AssignTrace(const Trace& source)
{
    AssignVisible(source);
    CopySettings(source);
    // The points were mapped from the former columns and axes. The zoom copies of this trace stay
    // as they were.
    DropPoints();
}

// One sequence of calls both stores and loads, so the order of the calls is the record's layout
// and must stay the same in both directions. A state record has further fields at its end.
void Trace::Serialize(Archive& ar)
{
    // What the points are made of: a state that keeps it keeps the points.
    const ColumnFile* const heldFile = file;
    const uint16_t heldColumns[2] = {xColumnNumber, yColumnNumber};
    const int16_t heldSort = sortOnX;
    visibleobject::Serialize(ar);
    ar.Reference(file);
    ar.Reference(xAxis);
    ar.Reference(yAxis);
    ar.Word(xColumnNumber);
    ar.Word(yColumnNumber);
    for (double& limit : axisLimits)
        ar.Double(limit);
    ar.Int16(sortOnX);

    bool hasPen = pen.has_value();
    ar.Bool(hasPen);
    if (hasPen) {
        // When loading, the record starts as the present pen or a blank one and RawBlock fills it;
        // when storing, the assignment below puts back the same pen.
        PenDescription record = pen.value_or(PenDescription{});
        ar.RawBlock(record.bytes);
        pen = record;
    } else {
        pen.reset();
    }

    bool hasSymbols = symbolFont.has_value();
    ar.Bool(hasSymbols);
    if (hasSymbols) {
        FontDescription record = symbolFont.value_or(FontDescription{});
        ar.RawBlock(record.bytes);
        symbolFont = record;
        ar.Byte(symbolChar);
        ar.Int16(symbolPointSize);
        ar.Dword(symbolColor);
    } else if (ar.IsLoading()) {
        symbolFont.reset();
        // The SymbolChar setting of the program reading it; the default one outside a document.
        symbolChar = uint8_t(loadingDocument ? loadingDocument->Program().settings.symbolChar : Settings{}.symbolChar);
        symbolPointSize = 0;
        symbolColor = 0;
    }
    ar.Float(lineWidth);

    if (ar.IsState()) {
        // The symbol settings kept while no symbols are drawn, and the zoom copies Unzoom uses.
        ar.Byte(symbolChar);
        ar.Int16(symbolPointSize);
        ar.Dword(symbolColor);
        ar.Shared(zoomXAxis, sizeof(Axis));
        ar.Shared(zoomYAxis, sizeof(Axis));
        // A step that changed just the pen, say, keeps its points. Changed axis limits need no
        // test here, as PointsCurrent finds them by comparing the mapping.
        const bool sameSource = file == heldFile && xColumnNumber == heldColumns[0] &&
                                yColumnNumber == heldColumns[1] && sortOnX == heldSort;
        if (ar.IsLoading() && !sameSource) {
            xColumn = nullptr;
            yColumn = nullptr;
            DropPoints();
        }
        return;
    }
    if (ar.IsLoading()) {
        // The record holds column numbers, not columns, so the pointers stay null until
        // BindColumns looks them up in the loaded file.
        xColumn = nullptr;
        yColumn = nullptr;
        DropPoints();
    }
}

oledoc* Trace::Document() const { return owner ? owner->GetDocument() : nullptr; }

void Trace::MakeDefaultName()
{
    if (!file) {
        visibleobject::MakeDefaultName();
        return;
    }
    // The name is document text; the path is the file system's bytes.
    const std::string path = file->GetFileName().GetPathName();
    const std::string shown = DisplayName(path);
    // An equal length is taken to mean that the path can be shown in full, and the path itself
    // becomes the name. Otherwise the name is a number and the shown text: with the counter at 4
    // it starts with "4-", and a name in use moves on to "5-".
    if (shown.size() == path.size()) {
        name = Utf8ToCodePage(path);
        return;
    }
    const std::string fileName = Utf8ToCodePage(shown);
    const oledoc* document = Document();
    assert(document && "Trace::MakeDefaultName: give the trace an owner view that shows a document");
    int& counter = document->Program().traceNames;
    do {
        name = std::to_string(counter++) + "-" + fileName;
    } while (document->IsNameUsed(name, this));
}

void Trace::BindColumns()
{
    SyncLocation();
    // Cleared first, so that a trace without a file ends up with no columns rather than old
    // pointers.
    xColumn = nullptr;
    yColumn = nullptr;
    if (!file)
        return;
    const int columnCount = file->GetColumnCount();
    LowerColumnNumber(xColumnNumber, columnCount, *file, Document());
    LowerColumnNumber(yColumnNumber, columnCount, *file, Document());
    // Column numbers count from 1 and the file's columns from 0, so column 2 is index 1. Both
    // numbers were brought within the file's column count above.
    xColumn = &file->GetColumn(int(xColumnNumber) - 1);
    yColumn = &file->GetColumn(int(yColumnNumber) - 1);
}

bool Trace::ColumnsFromFile() const { return file != nullptr; }

void Trace::ReleaseColumnsOf(const ColumnFile& released)
{
    // A trace with its own values can still refer to the file it was made from. ColumnsFromFile is
    // false for it, and it keeps its columns and points.
    if (file != &released || !ColumnsFromFile())
        return;
    xColumn = nullptr;
    yColumn = nullptr;
    DropPoints();
}

ColumnFile* Trace::GetSecondFile() const { return nullptr; }

int32_t Trace::GetPointCount() const
{
    if (!xColumn || !yColumn)
        return 0;
    // A point needs both values, so the shorter column decides: 5 X values and 3 Y values give 3
    // points.
    return std::min(xColumn->GetCount(), yColumn->GetCount());
}

// When sorted, points run in order of X, so point 0 belongs to the row with the first sorted
// value, not to row 0. The X column must be bound in that case.
int32_t Trace::RowOfPoint(int32_t i) const { return sortOnX == 1 ? xColumn->GetSorted(i).row : i; }

// Such a point is still mapped, to the axis origin, so its page position alone does not show that
// its value has no logarithm.
bool Trace::OffLogAxes(double x, double y) const
{
    return (xAxis && xAxis->logScale != 0 && x <= 0.0) || (yAxis && yAxis->logScale != 0 && y <= 0.0);
}

void Trace::RefreshAxisLimits()
{
    if (!xAxis || !yAxis)
        return;
    // Stored as larger X, smaller X, larger Y, smaller Y, whichever way the axis runs: an axis
    // from 10 down to 2 gives 10, 2.
    axisLimits = {std::max(xAxis->start, xAxis->end), std::min(xAxis->start, xAxis->end),
                  std::max(yAxis->start, yAxis->end), std::min(yAxis->start, yAxis->end)};
}

bool Trace::ComputePoints()
{
    // The storage is kept: every point is written again, and pages already there need not be
    // handed out anew (a followed file's trace maps its points again many times a second).
    points = {};
    pointsValid = false;
    if (!xAxis || !yAxis) {
        DropPoints();
        return false;
    }
    // Automatic limits follow the data and can change start and scale, so this must come before
    // the limits, scales and origins are read below.
    xAxis->AutoLimits();
    yAxis->AutoLimits();
    RefreshAxisLimits();

    const int32_t count = GetPointCount();
    if (!pointStorage.Resize(size_t(count) * sizeof(Point16))) {
        DropPoints();
        return false;
    }
    points = {static_cast<Point16*>(pointStorage.Data()), size_t(count)};

    const bool xLog = xAxis->logScale != 0;
    const bool yLog = yAxis->logScale != 0;
    xScale = PageUnitsPerInch * xAxis->cosine * xAxis->scale;
    yScale = PageUnitsPerInch * yAxis->sine * yAxis->scale;
    // The origin is in axis units. On a logarithmic axis starting at 10 it is 1, so the value 1000
    // lands (3 - 1) * xScale from the axis origin.
    xOrigin = xLog ? std::log10(xAxis->start) : xAxis->start;
    yOrigin = yLog ? std::log10(yAxis->start) : yAxis->start;

    MapPoints(0, count);
    // These copies record the mapping the points were made with. PointsCurrent and ExtendPoints
    // compare the live axes with them, so they must be taken whenever the whole trace is mapped.
    xAxisCache.AssignAxis(*xAxis);
    yAxisCache.AssignAxis(*yAxis);
    pointsValid = true;
    return true;
}

// Maps the points from first up to, but not including, count, which is an end index and not a
// number of points. The span points must already cover count entries, and scales and origins must
// be set.
void Trace::MapPoints(int32_t first, int32_t count)
{
    const bool xLog = xAxis->logScale != 0;
    const bool yLog = yAxis->logScale != 0;
    const bool sorted = sortOnX == 1;
    if (sorted)
        xColumn->GetSortIndex();  // built here, before the threads below read it
    // Each point on its own: a long trace is mapped in chunks on all cores.
    const int32_t mapped = count - first;
    // Rounded up: 70000 points make two chunks, 65536 and 4464 long. Chunks write separate ranges
    // of points and need no lock.
    const int chunkCount = int((int64_t(mapped) + PointChunk - 1) / PointChunk);
    ParallelFor(chunkCount, size_t(mapped) >= ParallelCheapItems ? AffinityCoreCount() : 1, [&](int chunk) {
        // Worked out in 64 bits, because the end of the last full chunk can lie beyond the int32
        // range before min cuts it to count.
        const int32_t end = int32_t(std::min(int64_t(count), int64_t(first) + int64_t(chunk + 1) * PointChunk));
        if (!sorted && !xLog && !yLog) {
            // Rows in order on linear axes, the common case (a followed file remaps every point
            // whenever its data widen an automatic axis): straight from the values.
            const double* xs = xColumn->GetValues().data();
            const double* ys = yColumn->GetValues().data();
            for (int32_t i = first + chunk * PointChunk; i < end; ++i)
                points[size_t(i)] = {int16_t(ClampToPointLimit((xs[i] - xOrigin) * xScale)),
                                     int16_t(ClampToPointLimit((ys[i] - yOrigin) * yScale))};
            return;
        }
        for (int32_t i = first + chunk * PointChunk; i < end; ++i) {
            double xValue = 0.0;
            int32_t row = i;
            if (sorted) {
                const IndexedValue at = xColumn->GetSorted(i);
                xValue = at.value;
                row = at.row;
            } else {
                xValue = xColumn->GetValue(i);
            }
            const double yValue = yColumn->GetValue(row);
            points[size_t(i)] = {int16_t(ClampToPointLimit((ToAxisUnits(xValue, xLog, xOrigin) - xOrigin) * xScale)),
                                 int16_t(ClampToPointLimit((ToAxisUnits(yValue, yLog, yOrigin) - yOrigin) * yScale))};
        }
    });
}

bool Trace::ExtendPoints()
{
    const int32_t count = GetPointCount();
    const size_t mapped = points.size();
    if (pointsValid && size_t(count) == mapped)
        return true;
    // Sorted points cannot be extended, because a new row may belong between old points.
    const bool extends = pointsValid && sortOnX != 1 && size_t(count) > mapped && xAxis && yAxis;
    if (extends) {
        xAxis->AutoLimits();
        yAxis->AutoLimits();
    }
    // New data may have widened an automatic axis, and then the old points no longer fit the
    // scale. False tells the caller that the whole trace needs ComputePoints; the storage is kept
    // for it.
    if (!extends || !xAxis->SameMapping(xAxisCache) || !yAxis->SameMapping(yAxisCache) ||
        !pointStorage.Resize(size_t(count) * sizeof(Point16))) {
        points = {};
        pointsValid = false;
        return false;
    }
    // Resizing may move the storage, so the span is set again. The first mapped points are not
    // written here, so this relies on Resize keeping them.
    points = {static_cast<Point16*>(pointStorage.Data()), size_t(count)};
    MapPoints(int32_t(mapped), count);
    return true;
}

void Trace::DropPoints()
{
    points = {};
    // Unlike the resets in ComputePoints and ExtendPoints, this also gives the memory back.
    pointStorage.Release();
    pointsValid = false;
}

// The result is relative to the trace's origin; add OriginLogical for a page position. Both axes
// must be set, and scales and origins are those of the last ComputePoints.
Point Trace::DataToLogical(double x, double y) const
{
    const double px = (ToAxisUnits(x, xAxis->logScale != 0, xOrigin) - xOrigin) * xScale;
    const double py = (ToAxisUnits(y, yAxis->logScale != 0, yOrigin) - yOrigin) * yScale;
    return {ClampToPointLimit(px), ClampToPointLimit(py)};
}

// The axes hold the position and the trace copies it: x from the X axis, y from the Y axis. A
// missing axis leaves that coordinate alone.
void Trace::SyncLocation()
{
    if (xAxis)
        x = xAxis->x;
    if (yAxis)
        y = yAxis->y;
}

void Trace::MoveOrigin(float xInches, float yInches)
{
    if (!xAxis || !yAxis)
        return;
    // Both axes are shifted by the same distance, so they keep their places relative to each
    // other: moving x from 1.0 to 1.5 shifts both by 0.5.
    const float dx = xInches - x;
    const float dy = yInches - y;
    xAxis->Offset(dx, dy);
    yAxis->Offset(dx, dy);
    SyncLocation();
    ComputeBounds();
}

DataColumn* Trace::ColumnForAxis(const Axis* axis)
{
    // The columns may have been released, so they are looked up again before one is handed out.
    BindColumns();
    if (!axis)
        return nullptr;
    if (axis == xAxis)
        return xColumn;
    if (axis == yAxis)
        return yColumn;
    return nullptr;
}

Point Trace::OriginLogical() const
{
    return {TruncToLogical(double(x) * PageUnitsPerInch), TruncToLogical(double(y) * PageUnitsPerInch)};
}

void Trace::ComputeBounds()
{
    if (!owner || !xAxis || !yAxis)
        return;
    const Rect frame{TruncToLogical(double(x) * PageUnitsPerInch),
                     TruncToLogical(double(y + yAxis->length) * PageUnitsPerInch),
                     TruncToLogical(double(x + xAxis->length) * PageUnitsPerInch),
                     TruncToLogical(double(y) * PageUnitsPerInch)};
    bounds = owner->MeasuringDC().LPtoDP(frame);
}

// BindColumns comes first because it also copies the position from the axes, which ComputeBounds
// uses. If the points still fit the axes, refreshing the limits is enough and the mapping is
// saved.
void Trace::Recalculate()
{
    BindColumns();
    ComputeBounds();
    if (PointsCurrent())
        RefreshAxisLimits();
    else
        ComputePoints();
}

bool Trace::PointsCurrent() const
{
    return pointsValid && xAxis && yAxis && xAxis->SameMapping(xAxisCache) && yAxis->SameMapping(yAxisCache);
}

std::vector<visibleobject*> Trace::PlacedBy() const
{
    std::vector<visibleobject*> axes;
    for (Axis* axis : {xAxis, yAxis})
        if (axis)
            axes.push_back(axis);
    return axes;
}

// No object at all counts as independent.
bool Trace::IsIndependentOf(const visibleobject* other) const
{
    return !other || (other != xAxis && other != yAxis);
}

Axis* Trace::FindAxisLike(const Axis& removed) const
{
    const oledoc* document = Document();
    if (!document)
        return nullptr;
    for (const auto& object : document->objects) {
        auto* axis = dynamic_cast<Axis*>(object.get());
        // The removed axis may still be in the document's list, so it is skipped. The first other
        // axis with exactly the same angle is taken.
        if (axis && axis != &removed && axis->angle == removed.angle)
            return axis;
    }
    return nullptr;
}

// Replaces a removed axis by a similar one from the document or, failing that, by a new one. A new
// axis is returned for the caller to own while the trace already points at it; null means there is
// nothing to add. The removed object must still exist during the call, since its angle and
// position are read.
std::unique_ptr<visibleobject> Trace::OnObjectRemoved(visibleobject* removed)
{
    if (!removed)
        return nullptr;
    if (removed == xAxis) {
        if (Axis* other = FindAxisLike(*xAxis)) {
            xAxis = other;
            return nullptr;
        }
        std::unique_ptr<XAxis> made = MakeXAxis();
        xAxis = made.get();
        return made;
    }
    if (removed == yAxis) {
        if (Axis* other = FindAxisLike(*yAxis)) {
            yAxis = other;
            return nullptr;
        }
        std::unique_ptr<YAxis> made = MakeYAxis();
        yAxis = made.get();
        return made;
    }
    return nullptr;
}

std::unique_ptr<XAxis> Trace::MakeXAxis()
{
    BindColumns();
    const auto [minimum, maximum] = ColumnLimits(xColumn);
    // The new axis spans the column's values and sits at the trace's position, which BindColumns
    // has just read from the axis being replaced.
    auto axis = std::make_unique<XAxis>(owner, minimum, maximum, SettingsOf(owner).xAxisLength, x, y);
    axis->MakeDefaultName();
    return axis;
}

std::unique_ptr<YAxis> Trace::MakeYAxis()
{
    BindColumns();
    const auto [minimum, maximum] = ColumnLimits(yColumn);
    auto axis = std::make_unique<YAxis>(owner, minimum, maximum, SettingsOf(owner).yAxisLength, x, y);
    axis->MakeDefaultName();
    return axis;
}

bool Trace::Zoom(const Rect& rect)
{
    if (!owner || !xAxis || !yAxis)
        return false;
    const Rect r = rect.Normalized();
    const Rect frame = bounds.Normalized();
    const bool inside =
        r.left >= frame.left && r.top >= frame.top && r.right <= frame.right && r.bottom <= frame.bottom;
    // Without a mapping (the trace was never drawn) the rectangle has no data limits.
    if (r.IsEmpty() || !inside || xScale == 0.0 || yScale == 0.0)
        return false;

    // Copied before the limits change, for Unzoom. A second zoom overwrites these copies, so
    // Unzoom goes back one step.
    zoomXAxis = std::make_shared<Axis>(*xAxis);
    zoomYAxis = std::make_shared<Axis>(*yAxis);
    const Rect logical = owner->MeasuringDC().DPtoLP(r);
    const Point origin = OriginLogical();
    // Undoes the point mapping: with the origin at 1000, xScale 500 and xOrigin 2, a left edge at
    // 1500 gives (1500 - 1000) / 500 + 2 = 3 axis units. The scales and origins stay those of the
    // last mapping until the points are computed again, so both edges use the same ones.
    SetZoomLimits(*xAxis, (logical.left - origin.x) / xScale + xOrigin, (logical.right - origin.x) / xScale + xOrigin);
    // Logical y grows upwards, so the bottom edge gives the start of the axis and the top edge its
    // end.
    SetZoomLimits(*yAxis, (logical.bottom - origin.y) / yScale + yOrigin, (logical.top - origin.y) / yScale + yOrigin);
    BindColumns();
    DropPoints();
    return true;
}

void Trace::Unzoom()
{
    if (!zoomXAxis || !xAxis || !yAxis)
        return;
    xAxis->AssignAxis(*zoomXAxis);
    yAxis->AssignAxis(*zoomYAxis);
    // With the copies gone, another Unzoom does nothing. The points need no dropping here, as
    // PointsCurrent notices the changed mapping.
    zoomXAxis.reset();
    zoomYAxis.reset();
}

// The reverse of the point mapping, including the power of ten on logarithmic axes. It needs the
// scales set by ComputePoints. Without an owner the given point is taken as logical already.
DataPoint Trace::DeviceToData(Point device) const
{
    const Point logical = owner ? owner->MeasuringDC().DPtoLP(device) : device;
    const Point origin = OriginLogical();
    const bool xLog = xAxis && xAxis->logScale != 0;
    const bool yLog = yAxis && yAxis->logScale != 0;
    return {FromAxisUnits((logical.x - origin.x) / xScale + xOrigin, xLog),
            FromAxisUnits((logical.y - origin.y) / yScale + yOrigin, yLog)};
}
