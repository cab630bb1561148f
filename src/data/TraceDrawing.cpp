// Drawing of a Trace: line, symbols and the data-cursor mark on screen and paper.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "axes/AxisMapping.h"
#include "data/DataColumn.h"
#include "data/Trace.h"
#include "model/PageMapping.h"
#include "model/PageView.h"
#include "platform/DeviceContext.h"

namespace {
// The data-cursor mark: a dotted teal line one device pixel wide.
PenDescription CursorMarkPen() { return PenDescription::Make(PenStyle::Dot, 0, MakeColor(0, 128, 128)); }

// The printed line width: lineWidth inches rounded up to logical units, 0 (one device pixel) for
// 0. In float, so that a width typed as 0.003 gives 3, not 4.
int16_t PrintedWidth(float lineWidth)
{
    if (!(lineWidth > 0.0f))
        return 0;
    return int16_t(std::min(32767.0f, std::ceil(lineWidth * float(PageUnitsPerInch))));
}
}

int Trace::PrepareOrigin(DeviceContext& dc) const
{
    const int saved = dc.SaveDC();
    const Point origin = OriginLogical();
    dc.OffsetWindowOrg(-origin.x, -origin.y);
    return saved;
}

void Trace::ClipToFrame(DeviceContext& dc) const
{
    dc.IntersectClipRect(0, TruncToLogical(double(yAxis->length) * PageUnitsPerInch),
                         TruncToLogical(double(xAxis->length) * PageUnitsPerInch), 0);
}

void Trace::Draw(DeviceContext& dc)
{
    const int saved = dc.SaveDC();
    PrepareOrigin(dc);
    if (pen)
        dc.SelectPen(*pen);
    PlotData(dc);
    dc.RestoreDC(saved);
}

PenDescription Trace::PrintedPen() const
{
    return PenDescription::Make(PenStyle(pen->Style()), PrintedWidth(lineWidth), pen->GetColor());
}

void Trace::Print(DeviceContext& dc)
{
    BindColumns();
    const int saved = dc.SaveDC();
    if (pen)
        dc.SelectPen(PrintedPen());
    dc.SetBkMode(BackgroundMode::Transparent);
    PrepareOrigin(dc);
    PlotData(dc);
    dc.RestoreDC(saved);
}

void Trace::PlotData(DeviceContext& dc)
{
    if (!xAxis || !yAxis)
        return;
    ClipToFrame(dc);
    // After a layout pass the points are current; drawn without one, they are computed here.
    if (!PointsCurrent() && !ComputePoints())
        return;
    if (pen)
        DrawLine(dc);
    if (symbolFont)
        DrawSymbols(dc);
    if (cursorMark)
        DrawMarkLine(dc, *cursorMark);
}

// A solid line is one run of LineTo calls (one PolylineTo), which the surface draws as one device
// polyline; so is a patterned line on a surface that walks its pattern on across the run. Else a
// patterned line goes out as polylines of at most PolylineLimit points, each starting at the last
// point of the one before, so the line stays continuous and the dash pattern runs on.
void Trace::DrawLine(DeviceContext& dc) const
{
    if (points.empty())
        return;
    const std::span<const Point16> all(points);
    if (pen->Style() == int16_t(PenStyle::Solid) || dc.WalksPattern()) {
        dc.MoveTo(points.front().x, points.front().y);
        // Where the drawing may be stopped, in pieces that each report their points: the line
        // runs on from piece to piece as from point to point.
        const size_t piece = dc.CanStop() ? size_t(DeviceContext::StopCheckWork) : all.size();
        for (size_t first = 1; first < all.size(); first += piece) {
            const size_t count = std::min(piece, all.size() - first);
            dc.PolylineTo(all.subspan(first, count));
            if (dc.Stopped(int64_t(count)))
                return;
        }
        return;
    }
    std::vector<Point> polyline;
    polyline.reserve(std::min(PolylineLimit, all.size()));
    for (size_t first = 0; first + 1 < all.size(); first += PolylineLimit - 1) {
        const size_t count = std::min(PolylineLimit, all.size() - first);
        const std::span<const Point16> piece = all.subspan(first, count);
        polyline.assign(piece.begin(), piece.end());
        dc.Polyline(polyline);
        if (dc.Stopped(int64_t(count)))
            return;
    }
}

// Each symbol is centred on its point: the text box of the character, measured on the owner's
// measuring context (the device the page is laid out for), has its top-left corner half its
// width left of and half its height above the point.
void Trace::DrawSymbols(DeviceContext& dc)
{
    const Font font(*symbolFont);
    const Font previousFont = dc.SelectFont(font);
    const Color previousColor = dc.SetTextColor(symbolColor);
    const BackgroundMode previousMode = dc.SetBkMode(BackgroundMode::Transparent);
    const TextAlign previousAlign = dc.SetTextAlign(TextAlign{});
    const std::string symbol(1, char(symbolChar));

    DeviceContext& measuring = owner ? owner->MeasuringDC() : dc;
    const Font measuringFont = measuring.SelectFont(font);
    const Size extent = measuring.GetTextExtent(symbol);
    measuring.SelectFont(measuringFont);

    const int halfWidth = extent.width / 2;
    const int halfHeight = extent.height / 2;
    const bool logAxis = xAxis->logScale != 0 || yAxis->logScale != 0;
    const auto count = int32_t(std::min<size_t>(points.size(), size_t(GetPointCount())));
    for (int32_t i = 0; i < count; ++i) {
        if (logAxis) {
            const int32_t row = RowOfPoint(i);
            if (OffLogAxes(xColumn->GetValue(row), yColumn->GetValue(row)))
                continue;
        }
        const Point p = points[size_t(i)];
        dc.TextOut(p.x - halfWidth, p.y + halfHeight, symbol);
        if (dc.Stopped(1))
            break;
    }

    dc.SetTextAlign(previousAlign);
    dc.SetBkMode(previousMode);
    dc.SetTextColor(previousColor);
    dc.SelectFont(previousFont);
}

// The line runs from the bottom of the frame, logical y 0, where the bottom edge of bounds lies,
// up to the mark, clipped to the frame as PlotData is, so that drawing it twice cancels whether
// it was last drawn by PlotData or here.
void Trace::DrawMarkLine(DeviceContext& dc, Point mark) const
{
    const RasterOp previousOp = dc.SetROP2(RasterOp::NotXorPen);
    const PenDescription previousPen = dc.SelectPen(CursorMarkPen());
    dc.MoveTo(mark.x, 0);
    dc.LineTo(mark.x, mark.y);
    dc.SelectPen(previousPen);
    dc.SetROP2(previousOp);
}

void Trace::DrawCursorMark(DeviceContext& dc, double xValue, double yValue)
{
    if (!xAxis || !yAxis)
        return;
    const int saved = PrepareOrigin(dc);
    ClipToFrame(dc);
    if (cursorMark)
        DrawMarkLine(dc, *cursorMark);
    cursorMark = DataToLogical(xValue, yValue);
    DrawMarkLine(dc, *cursorMark);
    dc.RestoreDC(saved);
}

void Trace::EraseCursorMark(DeviceContext& dc)
{
    if (!cursorMark)
        return;
    if (xAxis && yAxis) {
        const int saved = PrepareOrigin(dc);
        ClipToFrame(dc);
        DrawMarkLine(dc, *cursorMark);
        dc.RestoreDC(saved);
    }
    cursorMark.reset();
}
