/*
 * Collects connected line segments as a run of device points and draws them together at Flush;
 * text, boxes, blits and pixels are mapped from logical to device coordinates and go straight to
 * the Device... methods. Calls that draw something else, read pixels or change how lines look
 * flush first, which keeps the drawing order and draws each run with the state it was collected
 * under. LineTo and Polyline feed AddSegment, while PolylineTo can extend the run in bulk. For a
 * one-pixel patterned pen a dash walker follows the same segments beside the run. Pen, mapping,
 * clip and the rest sit in one state value, which SaveDC stacks and RestoreDC puts back.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "base/ParallelFor.h"
#include "platform/CollapseRun.h"
#include "platform/DashWalk.h"

DeviceContext::DeviceContext(const DeviceCaps& caps, Size surface) : caps(caps), surface(surface), state(caps) {}

// Sets field to value and returns the old value; a change that alters how lines look draws the
// collected run first with the old state.
template <typename T, typename V> V DeviceContext::Exchange(T& field, V value)
{
    // Setting the value already held does not flush, so selecting the same pen again between two
    // LineTo calls leaves the run in one piece.
    V previous = field;
    if (!(previous == value)) {
        Flush();
        field = value;
    }
    return previous;
}

int DeviceContext::SaveDC()
{
    // Nothing visible changes, so the run stays open. The level returned is the new depth, counted
    // from 1.
    saved.push_back(state);
    return int(saved.size());
}

bool DeviceContext::RestoreDC(int savedLevel)
{
    const int depth = int(saved.size());
    // A positive level is absolute, a negative one counts back from the top: with three saved, 2
    // means the second and -1 gives 3 + -1 + 1 = 3, the latest.
    const int target = savedLevel > 0 ? savedLevel : depth + savedLevel + 1;
    if (savedLevel == 0 || target < 1 || target > depth)
        return false;
    // Comes after the range test, so a refused call leaves the run alone, and before the state is
    // replaced, so the run is drawn with its own pen and clip.
    Flush();
    state = saved[size_t(target - 1)];
    // The restored level is removed along with those above it: restoring level 2 of 3 leaves one.
    saved.erase(saved.begin() + (target - 1), saved.end());
    return true;
}

MapMode DeviceContext::SetMapMode(MapMode mode)
{
    const MapMode previous = state.mapping.Mode();
    // This and the other mapping setters below flush without comparing values. The run is in
    // device points of the old mapping and the pen's device width depends on it; the emptied run
    // also makes the next LineTo map the current position afresh.
    Flush();
    state.mapping.SetMode(mode);
    return previous;
}

Size DeviceContext::SetWindowExt(int width, int height)
{
    Flush();
    return state.mapping.SetWindowExt({width, height});
}

Size DeviceContext::SetViewportExt(int width, int height)
{
    Flush();
    return state.mapping.SetViewportExt({width, height});
}

Point DeviceContext::SetWindowOrg(int x, int y)
{
    Flush();
    return state.mapping.SetWindowOrg({x, y});
}

Point DeviceContext::SetViewportOrg(int x, int y)
{
    Flush();
    return state.mapping.SetViewportOrg({x, y});
}

Point DeviceContext::OffsetWindowOrg(int dx, int dy)
{
    Flush();
    return state.mapping.OffsetWindowOrg(dx, dy);
}

Point DeviceContext::OffsetViewportOrg(int dx, int dy)
{
    Flush();
    return state.mapping.OffsetViewportOrg(dx, dy);
}

void DeviceContext::LPtoDP(std::span<Point> points) const
{
    for (Point& p : points)
        p = state.mapping.ToDevice(p);
}

void DeviceContext::DPtoLP(std::span<Point> points) const
{
    for (Point& p : points)
        p = state.mapping.ToLogical(p);
}

PenDescription DeviceContext::SelectPen(const PenDescription& pen) { return Exchange(state.pen, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { return Exchange(state.brush, brush); }

// Needs no flush, and neither do the text colour and alignment: lines do not use them, and the
// text calls flush by themselves.
Font DeviceContext::SelectFont(const Font& font)
{
    const Font previous = state.font;
    state.font = font;
    return previous;
}

Color DeviceContext::SetTextColor(Color color)
{
    const Color previous = state.textColor;
    state.textColor = color;
    return previous;
}

// The background mode and colour go through Exchange because they decide what is drawn under the
// gaps of a patterned line.
BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) { return Exchange(state.bkMode, mode); }
Color DeviceContext::SetBkColor(Color color) { return Exchange(state.bkColor, color); }

TextAlign DeviceContext::SetTextAlign(TextAlign align)
{
    const TextAlign previous = state.textAlign;
    state.textAlign = align;
    return previous;
}

RasterOp DeviceContext::SetROP2(RasterOp op) { return Exchange(state.rop, op); }

void DeviceContext::TextOut(int x, int y, const std::string& text)
{
    Flush();
    if (text.empty())
        return;
    const Size extent = DeviceTextExtent(text);
    const TextMetrics metrics = DeviceTextMetrics();
    // The alignment shift is in device pixels and handed over apart from the mapped anchor. A
    // centred text 41 pixels wide gets -41 / 2 = -20.
    Point offset;
    switch (state.textAlign.horizontal) {
    case HAlign::Left: break;
    case HAlign::Center: offset.x = -extent.width / 2; break;
    case HAlign::Right: offset.x = -extent.width; break;
    }
    switch (state.textAlign.vertical) {
    case VAlign::Top: break;
    case VAlign::Baseline: offset.y = -metrics.ascent; break;
    case VAlign::Bottom: offset.y = -metrics.height; break;
    }
    DeviceText(state.mapping.ToDevice(Point{x, y}), offset, text);
}

void DeviceContext::DrawText(const std::string& text, const Rect& rect, DrawTextFormat format)
{
    Flush();
    if (text.empty())
        return;
    // Normalized because a mapping with y upwards swaps top and bottom; the alignment below relies
    // on left <= right and top <= bottom. A text larger than the box gets a negative margin when
    // centred and sticks out on both sides.
    const Rect box = state.mapping.ToDevice(rect).Normalized();
    const Size extent = DeviceTextExtent(text);
    Point at{box.left, box.top};
    switch (format.horizontal) {
    case HAlign::Left: break;
    case HAlign::Center: at.x = box.left + (box.Width() - extent.width) / 2; break;
    case HAlign::Right: at.x = box.right - extent.width; break;
    }
    switch (format.vertical) {
    case BoxVAlign::Top: break;
    case BoxVAlign::Center: at.y = box.top + (box.Height() - extent.height) / 2; break;
    case BoxVAlign::Bottom: at.y = box.bottom - extent.height; break;
    }
    DeviceText(at, Point{}, text);
}

Size DeviceContext::GetTextExtent(const std::string& text)
{
    // Measured in device pixels by the surface, then converted back, so the result depends on the
    // current mapping. Nothing is drawn, so the run stays open.
    const Size extent = DeviceTextExtent(text);
    return {state.mapping.WidthToLogical(extent.width), state.mapping.HeightToLogical(extent.height)};
}

TextMetrics DeviceContext::GetTextMetrics()
{
    const TextMetrics m = DeviceTextMetrics();
    const Mapping& map = state.mapping;
    return {map.HeightToLogical(m.height),          map.HeightToLogical(m.ascent),
            map.HeightToLogical(m.descent),         map.HeightToLogical(m.internalLeading),
            map.HeightToLogical(m.externalLeading), map.WidthToLogical(m.averageCharWidth)};
}

void DeviceContext::MoveTo(int x, int y)
{
    // The run is not flushed here. The next LineTo maps the new position itself, and AddSegment
    // goes on with the run if that lands on its last device point.
    state.position = {x, y};
    runAtPosition = false;
}

void DeviceContext::LineTo(int x, int y)
{
    // The run's last point is the current position's device point after a LineTo; any change of
    // mapping flushes and so empties the run.
    const Point from = runAtPosition && !run.empty() ? run.back() : state.mapping.ToDevice(state.position);
    const Point to{x, y};
    state.position = to;
    AddSegment(from, state.mapping.ToDevice(to));
    runAtPosition = true;
}

void DeviceContext::PolylineTo(std::span<const Point16> points)
{
    if (points.empty())
        return;
    // Taking the first point the ordinary way leaves a run that is not empty and ends at the
    // current position, which the bulk path needs for run.back().
    DeviceContext::LineTo(points[0].x, points[0].y);
    const std::span<const Point16> rest = points.subspan(1);
    if (rest.size() > 0 && CollapsesRuns()) {
        // Short point lists stay on one thread, where starting others would cost more than it
        // gains.
        const int threads = rest.size() >= ParallelCheapItems ? AffinityCoreCount() : 1;
        // The walker must go first: it starts from run.back(), which the extension below moves to
        // the end of the points.
        if (dashes)
            WalkOn(*dashes, run.back(), state.mapping, rest, threads);
        ExtendCollapsedRun(run, columnGroupStart, state.mapping, rest, threads);
        // The bulk path bypasses LineTo, so the logical position is set here; runAtPosition is
        // still true from the first point.
        state.position = points.back();
        return;
    }
    for (const Point16 p : rest)
        DeviceContext::LineTo(p.x, p.y);
}

void DeviceContext::Polyline(std::span<const Point> points)
{
    if (points.size() < 2)
        return;
    // Polyline leaves the current position alone, so the run's end no longer stands for it and a
    // following LineTo has to map the position again.
    runAtPosition = false;
    Point previous = state.mapping.ToDevice(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const Point next = state.mapping.ToDevice(points[i]);
        AddSegment(previous, next, true);
        previous = next;
    }
}

// A segment continues the run when it starts where the run ends; repeated device points are
// dropped, which leaves the pixels drawn unchanged.
//
// With a pen whose runs are collapsed, each column group is reduced as soon as a point of another
// column closes it, exactly as the column pass of CollapseStraightRuns would reduce it: the run
// then holds at most a few points per device column (plus its open group) however many points
// are drawn, and the pass at Flush finds nothing more to reduce in the columns.
void DeviceContext::AddSegment(Point from, Point to, bool mergeDashes)
{
    // A gap in the line starts a new run, and with it the pattern from phase 0. Flush has to come
    // first, as it draws and clears the old run and its walker.
    if (run.empty() || run.back() != from) {
        Flush();
        run.push_back(from);
        columnGroupStart = 0;
        if (WalksPattern())
            dashes.emplace(DashPattern(PenStyle(state.pen.Style())), 0.0, 0, surface.height);
    }
    // A line of no length can leave a run of a single point; Flush draws a polyline only from two
    // points on.
    if (to == run.back())
        return;
    // The walker gets the segment before the run is touched, as run.back() is its start. It sees
    // the segments unreduced, because the phase depends on the full length travelled, which
    // reducing the run would shorten.
    if (dashes)
        dashes->Add(run.back(), to, mergeDashes);
    if (to.x != run.back().x) {
        if (run.size() - columnGroupStart > GroupKept && CollapsesRuns())
            run.resize(ReduceGroup(run, columnGroupStart, run.size(), columnGroupStart, true));
        // The index that the point pushed below will have: it is the first of the new column's
        // group.
        columnGroupStart = run.size();
    }
    run.push_back(to);
}

// Leaving out points that retrace covered pixels is harmless only when drawing a pixel twice
// equals drawing it once, which holds for the two copying operations but not for one such as XOR.
// A patterned pen qualifies only when the walker cuts its dashes, since the pattern would
// otherwise be laid along the shortened run.
bool DeviceContext::CollapsesRuns() const
{
    const bool copies = state.rop == RasterOp::CopyPen || state.rop == RasterOp::NotCopyPen;
    return copies && (state.pen.Style() == int16_t(PenStyle::Solid) || WalksPattern());
}

// The width tested is the device width, so a wider logical pen qualifies too when the mapping
// brings it down to one pixel.
bool DeviceContext::WalksPattern() const
{
    const bool copies = state.rop == RasterOp::CopyPen || state.rop == RasterOp::NotCopyPen;
    return copies && SurfaceWalksPatterns() && !DashPattern(PenStyle(state.pen.Style())).empty() &&
           DevicePenWidth() == 1;
}

void DeviceContext::Flush()
{
    if (dashes) {
        // The run is the whole line, drawn solid in the background colour under the gaps.
        dashes->Finish();
        if (run.size() >= 2 && state.bkMode == BackgroundMode::Opaque) {
            CollapseStraightRuns(run);
            // DevicePolyline draws with the pen in state, so a solid one is put there for the
            // background and the real pen is back before the pieces are drawn.
            const PenDescription pen = state.pen;
            state.pen = PenDescription::Make(PenStyle::Solid, pen.Width(), state.bkColor);
            DevicePolyline(run);
            state.pen = pen;
        }
        // Each piece is cut down as a solid run is.
        const DashPieces& pieces = dashes->Pieces();
        // Pieces are reduced one at a time, so that none is merged with its neighbour across a
        // gap, and the ends are counted anew. With ends 5 and 9, the pieces are points 0 to 4 and
        // 5 to 8; cut down to 3 and 4 points, they get the ends 3 and 7.
        DashPieces drawn;
        std::vector<Point> piece;
        size_t start = 0;
        for (const uint32_t end : pieces.ends) {
            piece.assign(pieces.points.begin() + std::ptrdiff_t(start), pieces.points.begin() + std::ptrdiff_t(end));
            CollapseStraightRuns(piece);
            drawn.points.insert(drawn.points.end(), piece.begin(), piece.end());
            drawn.ends.push_back(uint32_t(drawn.points.size()));
            start = end;
        }
        // Ends the life of what pieces refers to; from here on only the copy in drawn is used.
        dashes.reset();
        if (!drawn.ends.empty())
            DevicePieces(drawn, run.back());
    } else if (run.size() >= 2 && state.pen.Style() != int16_t(PenStyle::Null) && state.rop != RasterOp::Nop) {
        // Reached only with a pen and operation that leave marks; with a null pen or Nop the run
        // is just dropped below.
        if (CollapsesRuns())
            CollapseStraightRuns(run);
        DevicePolyline(run);
    }
    run.clear();
}

void DeviceContext::DevicePieces(const DashPieces&, Point)
{
    assert(false && "a surface that walks patterns draws their pieces: override DevicePieces");
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    Flush();
    // Mapping can reverse either axis, so the corners are put in order before the test for
    // emptiness; a box that maps to no pixels draws nothing.
    const Rect box = state.mapping.ToDevice(Rect{left, top, right, bottom}).Normalized();
    if (!box.IsEmpty())
        DeviceRectangle(box);
}

void DeviceContext::PatBlt(int x, int y, int width, int height, PatternOp op)
{
    Flush();
    // A negative width or height is accepted: the box then extends to the other side of x or y and
    // is put in order here.
    const Rect box = state.mapping.ToDevice(Rect{x, y, x + width, y + height}).Normalized();
    if (!box.IsEmpty())
        DevicePatBlt(box, op);
}

void DeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    Flush();
    // The clip is kept in device coordinates, so a later change of mapping does not move it.
    const Rect r = state.mapping.ToDevice(Rect{left, top, right, bottom}).Normalized();
    if (!state.clip) {
        state.clip = r;
        return;
    }
    const Rect& c = *state.clip;
    Rect both{std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right),
              std::min(c.bottom, r.bottom)};
    // Boxes that do not meet give crossed edges: 0 to 10 with 20 to 30 gives left 20 and right 10.
    // They become an empty box, and the clip stays set, because no clip at all would mean the
    // whole surface.
    if (both.left >= both.right || both.top >= both.bottom)
        both = {0, 0, 0, 0};
    state.clip = both;
}

Rect DeviceContext::GetClipBox() const
{
    return state.mapping.ToLogical(state.clip.value_or(Rect{0, 0, surface.width, surface.height}));
}

void DeviceContext::BitBlt(int x, int y, int width, int height, DeviceContext& source, int sourceX, int sourceY,
                           BlitOp op)
{
    Flush();
    // Lines still waiting in the source have to be on its surface before its pixels are copied.
    source.Flush();
    // Each rectangle goes through its own context's mapping. The device size comes from the
    // destination alone; of the source only the top left corner is used.
    const Rect dest = state.mapping.ToDevice(Rect{x, y, x + width, y + height}).Normalized();
    const Rect from =
        source.state.mapping.ToDevice(Rect{sourceX, sourceY, sourceX + width, sourceY + height}).Normalized();
    if (!dest.IsEmpty())
        DeviceBitBlt(dest, source, Point{from.left, from.top}, op);
}

Color DeviceContext::GetPixel(int x, int y)
{
    // A pixel of a line not yet drawn would otherwise be read as it was before.
    Flush();
    const Point device = state.mapping.ToDevice(Point{x, y});
    return Visible(device) ? DeviceGetPixel(device) : InvalidColor;
}

void DeviceContext::SetPixel(int x, int y, Color color)
{
    Flush();
    const Point device = state.mapping.ToDevice(Point{x, y});
    if (Visible(device))
        DeviceSetPixel(device, color);
}

double DeviceContext::DeviceTextAngle() const
{
    const Font& font = state.font;
    // Escapement is in tenths of a degree, so 900 gives 90.0, or -90.0 under a mapping with y
    // upwards. Stock fonts are not rotated.
    const int escapement = font.stock == StockFont::None ? font.description.Escapement() : 0;
    return (state.mapping.YUp() ? -escapement : escapement) / 10.0;
}

int DeviceContext::DevicePenWidth() const
{
    const int width = state.pen.Width();
    // At least one pixel, so that a thin pen does not vanish when the mapping scales down.
    return width <= 0 ? 1 : std::max(1, state.mapping.WidthToDevice(width));
}

int DeviceContext::DeviceFontHeight() const
{
    constexpr int stockCellHeight = 16;
    if (state.font.stock != StockFont::None)
        return stockCellHeight;
    const int height = state.font.description.Height();
    if (height == 0)
        return 0;
    // The size is scaled without its sign so that the minimum of one pixel works for both signs,
    // then the sign is put back: -12 at two pixels per unit gives -24. A height of 0 was passed
    // through above.
    const int device = std::max(1, state.mapping.HeightToDevice(std::abs(height)));
    return height < 0 ? -device : device;
}

bool DeviceContext::Visible(Point device) const
{
    // Right and bottom edges are outside, for the surface and the clip alike: on a surface 100
    // wide, x = 99 is the last visible column.
    if (device.x < 0 || device.y < 0 || device.x >= surface.width || device.y >= surface.height)
        return false;
    if (!state.clip)
        return true;
    const Rect& c = *state.clip;
    return device.x >= c.left && device.x < c.right && device.y >= c.top && device.y < c.bottom;
}

double DevicePixelsPerInchX(const DeviceContext& dc)
{
    // The size is in millimetres: 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96. A device
    // that reports no size falls back on its logical resolution.
    const int size = dc.GetDeviceCaps(DeviceCap::HorzSize);
    return size > 0 ? dc.GetDeviceCaps(DeviceCap::HorzRes) * 25.4 / size : dc.GetDeviceCaps(DeviceCap::LogPixelsX);
}

double DevicePixelsPerInchY(const DeviceContext& dc)
{
    const int size = dc.GetDeviceCaps(DeviceCap::VertSize);
    return size > 0 ? dc.GetDeviceCaps(DeviceCap::VertRes) * 25.4 / size : dc.GetDeviceCaps(DeviceCap::LogPixelsY);
}

void DeviceContext::SetStopCheck(std::function<bool()> check)
{
    // Starts afresh: work counted for the previous check and a stop it reported are both
    // forgotten. An empty function turns checking off.
    stopCheck = std::move(check);
    workSinceCheck = 0;
    stopped = false;
}

bool DeviceContext::Stopped(int64_t work)
{
    // Once the check has asked to stop, the answer stays true without calling it again, until
    // SetStopCheck.
    if (!stopCheck || stopped)
        return stopped;
    // Work is summed over calls, and the check runs only when StopCheckWork is reached, so callers
    // can report small amounts often at little cost.
    workSinceCheck += work;
    if (workSinceCheck < StopCheckWork)
        return false;
    workSinceCheck = 0;
    stopped = stopCheck();
    return stopped;
}
