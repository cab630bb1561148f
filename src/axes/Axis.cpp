/*
 * Keeps an axis's map from data values to page inches in step with its limits, and stores, copies,
 * drags and draws the line that carries it. Limits come from the document's data range or a
 * caller, the tick layout may then move start to its first tick, and ComputeScale has to run after
 * both. Bounds follow from origin, length and direction but not from the limits, so Recalculate
 * can compute them first. The title is a two-way link to an object held in the document's list, so
 * unlinking and deletion deal with both ends.
 */
#include "axes/Axis.h"

#include <cassert>
#include <cmath>

#include "axes/AxisMapping.h"
#include "axes/AxisTitle.h"
#include "axes/TickDrawing.h"
#include "axes/TickLayout.h"
#include "model/ProgramState.h"
#include "base/Archive.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"

const RuntimeClass& Axis::Class()
{
    static const RuntimeClass c{"Axis", 0, &CreateObject<Axis>};
    return c;
}

Axis::Axis() = default;

// The base is default-constructed and AssignAxis fills in the rest, so title stays null in the
// copy and the source's title keeps pointing at the source.
Axis::Axis(const Axis& source) : scaleableobject() { AssignAxis(source); }

Axis::Axis(int16_t angleDegrees, float lengthInches) : length(lengthInches), angle(angleDegrees)
{
    assert((angleDegrees == 0 || angleDegrees == 90) && "Axis: make horizontal (0) or vertical (90) axes only");
    // Set as exact constants, since a computed cosine of 90 degrees would be a tiny nonzero
    // number. The exact 0 makes terms drop out completely in BandLogical and ResizeTo.
    cosine = angleDegrees == 90 ? 0.0 : 1.0;
    sine = angleDegrees == 90 ? 1.0 : 0.0;
}

Axis::~Axis() { Unlink(); }

void Axis::Unlink()
{
    // The title is touched only while it still names this axis; one linked elsewhere meanwhile
    // keeps its link.
    if (title && title->axis == this)
        title->axis = nullptr;
}

void Axis::ConstructForView(PageView* view, float lengthInches)
{
    owner = view;
    length = lengthInches;
    ticks.MakeDefaultLabelFont(SettingsOf(view));
    start = 0.0;
    end = 1.0;
    ComputeScale();
}

void Axis::ConstructForData(PageView* view, double startValue, double endValue, float lengthInches, float xInches,
                            float yInches)
{
    owner = view;
    start = startValue;
    end = endValue;
    length = lengthInches;
    x = xInches;
    y = yInches;
    // Cleared before ComputeScale, which reads it to choose between data units and decades.
    // AutoTicks comes after the limits are set because it lays ticks over start..end and may move
    // start.
    logScale = 0;
    ComputeScale();
    ComputeBounds();
    AutoTicks();
    autoLimits = 1;
    ticks.MakeDefaultLabelFont(SettingsOf(view));
}

void Axis::Serialize(Archive& ar)
{
    scaleableobject::Serialize(ar);
    ar.Float(length);
    ar.Int16(angle);
    ar.Double(cosine);
    ar.Double(sine);
    ar.Double(start);
    ar.Double(end);
    ar.Int16(autoLimits);
    ar.Int16(logScale);
    if (ar.IsLoading())
        ComputeScale();
    // Saving writes whether a reference follows; loading replaces the value with the stored flag
    // before the branches below test it.
    int16_t hasTitle = title ? 1 : 0;
    ar.Int16(hasTitle);
    if (ar.IsState()) {
        // The title's own state holds its side of the link.
        AxisTitle* stored = title;
        if (hasTitle == 1)
            ar.Reference(stored);
        title = hasTitle == 1 ? stored : nullptr;
    } else if (hasTitle == 1) {
        AxisTitle* stored = title;
        ar.Reference(stored);
        // The title's record linked it to the axis it names (which, in a well-formed file, is
        // this one, being loaded); a title of another axis would leave a one-sided link.
        if (ar.IsLoading() && stored) {
            if (stored->axis && stored->axis != this)
                ThrowArchive(ArchiveCause::BadIndex, "axis title belonging to another axis");
            stored->axis = this;
            title = stored;
        }
    }
    ticks.Serialize(ar);
}

void Axis::AssignAxis(const Axis& source)
{
    AssignScaleable(source);
    length = source.length;
    angle = source.angle;
    cosine = source.cosine;
    sine = source.sine;
    // Copied rather than recomputed: with equal limits ComputeScale returns early and would leave
    // the target its own old scale.
    scale = source.scale;
    start = source.start;
    end = source.end;
    autoLimits = source.autoLimits;
    ticks.AssignTicks(source.ticks);
    name = source.name;
    logScale = source.logScale;
}

bool Axis::SameMapping(const Axis& cached) const
{
    // Exact comparison on purpose of validity: any change of these values, however small, makes
    // cached points stale, and a NaN limit never matches. Ticks, name and title are left out.
    return length == cached.length && angle == cached.angle && x == cached.x && start == cached.start &&
           end == cached.end && y == cached.y && logScale == cached.logScale;
}

oledoc* Axis::Document() const { return owner ? owner->GetDocument() : nullptr; }

void Axis::ComputeScale()
{
    if (start == end)
        return;
    // With length 6, a linear 0 to 12 gives 0.5 inch per unit, and a log 1 to 1000 spans 3 decades
    // and gives 2 inches per decade. Start above end gives a negative scale. On a log axis a zero
    // or negative limit makes the span infinite or NaN, which the next test rejects.
    const double span = logScale ? std::log10(end) - std::log10(start) : end - start;
    if (span == 0.0 || !std::isfinite(span))
        return;
    const double s = length / span;
    if (std::isfinite(s))
        scale = s;
}

void Axis::AutoLimits()
{
    if (!autoLimits)
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    const oledoc* document = Document();
    // Without a document or plotted data the limits stay as they are, but ticks and scale below
    // are still refreshed.
    if (document && document->DataRangeForAxis(this, minimum, maximum)) {
        start = minimum;
        end = maximum;
        if (start == end) {
            end = end * 1.001;
            start = start * 0.999;
        }
    }
    AutoTicks();
    ComputeScale();
}

namespace {
// What an automatic layout sets besides the positions: mark lengths and label offsets (inches)
// and automatic digits in the general format.
void ApplyAutomaticStyle(tickstruct& t)
{
    t.majorLength = 0.15f;
    t.minorLength = 0.1f;
    t.labelOffsetX = 0.1f;
    t.labelOffsetY = 0.1f;
    t.autoDigits = 1;
    t.labelFormat = 1;
    t.digits = 0;
}
}

void Axis::AutoTicks()
{
    if (logScale) {
        LogAutoTicks();
        return;
    }
    tickstruct& t = ticks;
    if (t.autoTicks) {
        // When no layout can be chosen, the previous spacing and first label stay in force.
        if (const std::optional<LinearLayout> layout = ChooseLinearLayout(start, end)) {
            t.spacing = layout->spacing;
            t.labelInterval = 2;
            t.firstLabel = layout->first;
            ApplyAutomaticStyle(t);
            ComputeScale();
        }
    }
    // Automatic limits begin at the first tick; a first label that is not finite (from a file)
    // is no place to begin.
    if (autoLimits && std::isfinite(t.firstLabel)) {
        start = t.firstLabel;
        ComputeScale();
    }
}

void Axis::LogAutoTicks()
{
    // Written as a negation so that NaN is caught too. An end of 500 gives a start of 0.5, three
    // decades lower; this happens under fixed limits as well.
    if (!(start > 0.0))
        start = end / 1000.0;
    // With an end that is not positive there is no decade to lay out; the walks draw nothing.
    if (!(start > 0.0) || !std::isfinite(start))
        return;
    tickstruct& t = ticks;
    // Manual ticks (autoTicks 0) keep the user's layout; only the limits follow it.
    if (t.autoTicks) {
        // On a log axis firstLabel holds an exponent, not a data value: start 30 gives 1, and
        // automatic limits then move start to 10.
        t.firstLabel = std::floor(std::log10(start));
        t.spacing = 0.1;
        t.labelInterval = 10;
        ApplyAutomaticStyle(t);
    }
    // Under fixed limits a start replaced above gets no ComputeScale here; AutoLimits and
    // SetLogScale run it afterwards.
    if (autoLimits) {
        const double first = std::pow(10.0, t.firstLabel);
        // A manual firstLabel can be so large or small that the power overflows or becomes 0;
        // start is then kept.
        if (first > 0.0 && std::isfinite(first)) {
            start = first;
            ComputeScale();
        }
    }
}

void Axis::SetLogScale(int flag)
{
    const int16_t wanted = flag ? 1 : 0;
    if (wanted == (logScale ? 1 : 0))
        return;
    logScale = wanted;
    // Manual ticks cannot survive the switch because firstLabel changes meaning: a linear 100
    // would be read as ten to the power 100.
    ticks.autoTicks = 1;
    AutoTicks();
    ComputeScale();
}

Rect Axis::BandLogical() const
{
    const double x0 = x;
    const double y0 = y;
    const double c = cosine;
    const double s = sine;
    const double l = length;
    // The order is left, top, right, bottom with y growing upwards, so top is the larger value. A
    // horizontal axis at (1, 1) of length 5 gives 1, 1.2, 6, 0.8 inches; a vertical one gives 0.8,
    // 6, 1.2, 1.
    return {FloorToLogical((x0 - 0.2 * s) * PageUnitsPerInch), FloorToLogical((y0 + l * s + 0.2 * c) * PageUnitsPerInch),
            FloorToLogical((x0 + l * c + 0.2 * s) * PageUnitsPerInch), FloorToLogical((y0 - 0.2 * c) * PageUnitsPerInch)};
}

void Axis::ComputeBounds()
{
    if (!owner)
        return;
    const Rect band = BandLogical();
    DeviceContext& dc = owner->MeasuringDC();
    const Point topLeft = dc.LPtoDP(Point{band.left, band.top});
    const Point bottomRight = dc.LPtoDP(Point{band.right, band.bottom});
    bounds = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void Axis::Recalculate()
{
    ComputeBounds();
    AutoLimits();
}

void Axis::Draw(DeviceContext& dc) { DrawAxis(dc); }

void Axis::Print(DeviceContext& dc)
{
    // Unlike Draw, printing can change start, end and the tick layout of the axis itself.
    AutoLimits();
    ComputeScale();
    DrawAxis(dc);
}

void Axis::DrawAxis(DeviceContext& dc) const
{
    const int saved = dc.SaveDC();
    const PenDescription previousPen = dc.SelectPen(Stock::BlackPen());
    const AxisMapping mapping = AxisMapping::Of(*this);
    const Point from = mapping.OriginLogical();
    const Point to = mapping.AlongLogical(length);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    DrawTicks(*this, dc);
    DrawLabels(*this, dc);
    dc.SelectPen(previousPen);
    dc.RestoreDC(saved);
}

std::unique_ptr<Axis> Axis::MirrorCopy(const Axis& otherAxis) const
{
    auto mirrored = std::make_unique<Axis>(*this);
    // Half a turn, kept below 360: 90 becomes 270, and 270 becomes 90.
    mirrored->ticks.tickAngle = int16_t((ticks.tickAngle + 180) % 360);
    mirrored->ticks.showLabels = 0;
    // For a horizontal axis paired with a vertical one 4 inches long, the shift is (0, 4). The
    // copy keeps the name and owner but has no title.
    mirrored->Offset(NarrowToFloat(otherAxis.length * otherAxis.cosine),
                     NarrowToFloat(otherAxis.length * otherAxis.sine));
    return mirrored;
}

void Axis::MakeCountedName(const char* prefix, int ProgramState::*counter)
{
    const oledoc* document = Document();
    assert(document && "Axis::MakeCountedName: give the axis an owner view that shows a document");
    // A reference, so the program's own counter advances. If it stands at 3 and the name ending in
    // 3 is taken, the axis gets 4 and the counter is left at 5.
    int& next = document->Program().*counter;
    do {
        name = prefix + std::to_string(next);
        ++next;
    } while (document->IsNameUsed(name, this));
}

void Axis::NotifyViews()
{
    if (oledoc* document = Document())
        document->UpdateAllViews(UpdateHint::Object, this);
}

bool Axis::HitHandle(Point point)
{
    const bool hit = scaleableobject::HitHandle(point);
    // ResizeTo measures left and bottom drags from this point, so it must be reset at the start of
    // a drag or the first step would jump from where the last one ended.
    if (hit)
        dragFrom = grabPoint;
    return hit;
}

// The right and top handles move with the mouse, so the grab point follows the edge; the left
// and bottom edges stay with the origin, so their drags are measured from the previous mouse
// point instead.
Rect Axis::ResizeTo(int y, int x)
{
    if (!owner)
        return bounds;
    enum class Edge { Right, Left, Top, Bottom };
    // The edge is recognised by exact equality with the bounds, so grabPoint has to lie on the
    // dragged edge; the right edge wins at a shared corner.
    const Edge edge = grabPoint.x == bounds.right ? Edge::Right
                      : grabPoint.x == bounds.left ? Edge::Left
                      : grabPoint.y == bounds.top  ? Edge::Top
                                                   : Edge::Bottom;
    // Views are notified while the old bounds still hold, and again below once the new ones are in
    // place.
    NotifyViews();
    const double ppiX = owner->PpiX();
    const double ppiY = owner->PpiY();
    switch (edge) {
    // At 96 pixels per inch, dragging the right edge of a horizontal axis from 500 to 548 adds 0.5
    // inch. The cosine or sine factor is 0 across the axis, so a side handle leaves a vertical
    // axis's length alone.
    case Edge::Right: length += NarrowToFloat((x - grabPoint.x) * cosine / ppiX); break;
    case Edge::Left: length += NarrowToFloat((dragFrom.x - x) * cosine / ppiX); break;
    case Edge::Top: length += NarrowToFloat((grabPoint.y - y) * sine / ppiY); break;
    case Edge::Bottom: length += NarrowToFloat((y - dragFrom.y) * sine / ppiY); break;
    }
    dragFrom = {x, y};
    ComputeBounds();
    ComputeScale();
    // Puts grabPoint back on the moved edge; otherwise the next call would fail to match it and
    // take the drag for another edge.
    switch (edge) {
    case Edge::Right: grabPoint.x = bounds.right; break;
    case Edge::Left: grabPoint.x = bounds.left; break;
    case Edge::Top: grabPoint.y = bounds.top; break;
    case Edge::Bottom: grabPoint.y = bounds.bottom; break;
    }
    NotifyViews();
    return bounds;
}

void Axis::DeleteTitle()
{
    if (!title)
        return;
    AxisTitle* held = title;
    oledoc* document = Document();
    // Deleting the title clears this axis's pointer; a title outside the list is not ours to
    // delete and is only unlinked.
    std::unique_ptr<visibleobject> removed = document ? document->objects.Remove(held) : nullptr;
    if (!removed) {
        held->axis = nullptr;
        title = nullptr;
        return;
    }
    document->Discard(std::move(removed));
}

std::unique_ptr<visibleobject> Axis::OnObjectRemoved(visibleobject* removed)
{
    // The title is an entry of its own in the document's list, so it would outlive its axis if it
    // were not deleted here.
    if (removed == this)
        DeleteTitle();
    return nullptr;
}
