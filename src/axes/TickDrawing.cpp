/*
 * Turns the tick walk of an axis into pen strokes and text on a device context. Both entry points
 * draw nothing when WalkOf yields no walk, and map positions through AxisMapping to logical
 * points. Linear marks map directly, log marks go through LogMarkPoint, and DrawLabels falls back
 * to the minor log marks when no label index qualifies. Marks use the pen the caller selected;
 * labels borrow the font and text colour and put both back.
 */
#include "axes/TickDrawing.h"

#include <cmath>

#include "axes/Axis.h"
#include "axes/AxisMapping.h"
#include "axes/TickLabelText.h"
#include "axes/TickLayout.h"
#include "platform/DeviceContext.h"

namespace {

// The direction of the marks: tickAngle in radians with pi as 3.1415926, held as float32.
struct MarkDirection {
    double cosine;
    double sine;
};

MarkDirection DirectionOf(const tickstruct& ticks)
{
    const float a = float(ticks.tickAngle * 3.1415926 / 180.0);
    return {std::cos(double(a)), std::sin(double(a))};
}

void DrawMark(DeviceContext& dc, Point from, MarkDirection direction, float lengthInches)
{
    dc.MoveTo(from.x, from.y);
    // Each component is truncated on its own: angle 90 and length 0.1 give a stroke of (0, 100).
    dc.LineTo(from.x + TruncToLogical(direction.cosine * lengthInches * PageUnitsPerInch),
              from.y + TruncToLogical(direction.sine * lengthInches * PageUnitsPerInch));
}

// ChooseLinearLayout puts the first tick at or below start: limits 3 to 23 give first 0 and
// spacing 2.5, so on a horizontal axis the marks for 0 and 2.5 fall left of the origin and are
// dropped.
bool NotBeforeOrigin(Point p, Point origin) { return p.x >= origin.x && p.y >= origin.y; }

// The point of a log axis's mark: a minor mark lies at a fraction of the major step from its
// major mark, the offset truncated on its own.
Point LogMarkPoint(const Axis& axis, const AxisMapping& mapping, const TickWalk& walk, const TickMark& mark)
{
    Point p = mapping.UnitsToLogical(mark.position);
    if (!mark.major) {
        // In inches: with interval 10, spacing 0.1 and 2 inches per decade, minor mark 2 has
        // fraction 0.301 and lies 602 logical units past its major mark.
        const double along = mark.fraction * walk.interval * axis.scale * walk.spacing;
        p.x += TruncToLogical(along * axis.cosine * PageUnitsPerInch);
        p.y += TruncToLogical(along * axis.sine * PageUnitsPerInch);
    }
    return p;
}

// One label at tick point p: the box of its text placed by the axis direction and the offsets.
void DrawLabel(DeviceContext& dc, const Axis& axis, Point p, Point offset, const std::string& text)
{
    const Size extent = dc.GetTextExtent(text);
    const int w = extent.width;
    const int h = extent.height;
    const int rx = p.x + offset.x;
    const int ry = p.y + offset.y;
    // Truncation leaves 0 for a component below 1 in magnitude, so only a full sine counts as
    // vertical; at 60 degrees 0 < 0 fails and labels are placed as on a horizontal axis.
    const bool vertical = std::abs(TruncToLogical(axis.cosine)) < std::abs(TruncToLogical(axis.sine));
    if (vertical) {
        if (offset.x > 0)
            dc.DrawText(text, {rx, ry + h / 2, rx + w, ry - h / 2}, {HAlign::Left, BoxVAlign::Center});
        else
            dc.DrawText(text, {rx - w, ry + h / 2, rx, ry - h / 2}, {HAlign::Right, BoxVAlign::Center});
    } else if (offset.y > 0) {
        dc.DrawText(text, {rx - w / 2, ry + h, rx + w / 2, ry}, {HAlign::Center, BoxVAlign::Bottom});
    } else {
        dc.DrawText(text, {rx - w / 2, ry, rx + w / 2, ry - h}, {HAlign::Center, BoxVAlign::Top});
    }
}

}  // namespace

void DrawTicks(const Axis& axis, DeviceContext& dc)
{
    const std::optional<TickWalk> walk = WalkOf(axis);
    if (!walk)
        return;
    const tickstruct& t = axis.ticks;
    const AxisMapping mapping = AxisMapping::Of(axis);
    const Point origin = mapping.OriginLogical();
    const MarkDirection direction = DirectionOf(t);
    if (!axis.logScale) {
        for (const TickMark& mark : LinearTickMarks(*walk, mapping)) {
            const Point p = mapping.UnitsToLogical(mark.position);
            if (NotBeforeOrigin(p, origin))
                DrawMark(dc, p, direction, mark.major ? t.majorLength : t.minorLength);
        }
        return;
    }
    for (const TickMark& mark : LogTickMarks(*walk, mapping)) {
        const Point p = LogMarkPoint(axis, mapping, *walk, mark);
        if (NotBeforeOrigin(p, origin))
            DrawMark(dc, p, direction, mark.major ? t.majorLength : t.minorLength);
    }
}

void DrawLabels(const Axis& axis, DeviceContext& dc)
{
    const tickstruct& t = axis.ticks;
    if (!t.showLabels)
        return;
    const std::optional<TickWalk> walk = WalkOf(axis);
    if (!walk)
        return;
    // Selected before the loops because DrawLabel measures with the current font.
    const Font previousFont = dc.SelectFont(t.labelFont);
    const Color previousColor = dc.SetTextColor(t.labelColor);
    const AxisMapping mapping = AxisMapping::Of(axis);
    const Point offset{TruncToLogical(t.labelOffsetX * PageUnitsPerInch), TruncToLogical(t.labelOffsetY * PageUnitsPerInch)};
    const std::vector<int64_t> labels = LabelIndices(*walk, axis.start, axis.logScale != 0);
    for (const int64_t j : labels) {
        // Multiplying by j instead of adding up the spacing keeps rounding from accumulating, and
        // matches the expression LabelIndices tested against start.
        const Point p = mapping.UnitsToLogical(walk->first + double(j) * walk->spacing);
        DrawLabel(dc, axis, p, offset, FormatLabel(axis, j));
    }
    // With limits 2 to 8, first 0, interval 10 and spacing 0.1, the major value 1 is below start,
    // so labels is empty; minor mark 3 is then written as 10^0 * 3^1 = 3.
    if (labels.empty() && axis.logScale) {
        const Point origin = mapping.OriginLogical();
        for (const TickMark& mark : LogTickMarks(*walk, mapping)) {
            const Point p = LogMarkPoint(axis, mapping, *walk, mark);
            if (!mark.major && NotBeforeOrigin(p, origin))
                DrawLabel(dc, axis, p, offset,
                          FormatTickValue(LogMinorValue(*walk, mark), t.labelFormat, t.digits, t.autoDigits));
        }
    }
    dc.SetTextColor(previousColor);
    dc.SelectFont(previousFont);
}
