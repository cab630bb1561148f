/*
 * Places, measures, draws and stores the text beside an axis and maintains the link between the
 * two objects. Geometry runs one way: UpdatePosition derives x and y in inches from the axis,
 * Place turns them and the text extent into logical units, and BoxLogical and OutputText build on
 * that. So x and y must be current before ComputeBounds or OutputText runs, and the title font
 * must be selected before Place measures the text.
 */
#include "axes/AxisTitle.h"

#include <cassert>

#include "axes/Axis.h"
#include "axes/AxisMapping.h"
#include "model/ProgramState.h"
#include "base/Archive.h"
#include "model/PageView.h"
#include "platform/DeviceContext.h"
#include "axes/AxisDialogs.h"

const RuntimeClass& AxisTitle::Class()
{
    static const RuntimeClass c{"AxisTitle", 0, &CreateObject<AxisTitle>};
    return c;
}

AxisTitle::AxisTitle() : font(DefaultFont(Settings{})), distance(Settings{}.titleSpacing)
{
    x = 1.0f;
    y = 1.0f;
}

AxisTitle::AxisTitle(PageView* view, Axis& axis) : AxisTitle()
{
    const Settings& settings = SettingsOf(view);
    font = DefaultFont(settings);
    distance = settings.titleSpacing;
    owner = view;
    // Comes last because AttachToAxis reads distance for the position and writes the rotation into
    // font; a default font assigned afterwards would lose it.
    AttachToAxis(axis);
}

AxisTitle::~AxisTitle() { Detach(); }

FontDescription AxisTitle::DefaultFont(const Settings& settings)
{
    // Points become 1/1000 inch, so 12 points give 12 * 1000 / 72 = 167 rounded; the minus sign
    // asks for character height rather than cell height.
    FontDescription d = FontDescription::Make(ClampToInt16(-MulDiv(settings.titleSize, 1000, 72)), settings.titleFace);
    d.SetClipPrecision(FontDescription::RotationSafeClip);
    return d;
}

void AxisTitle::Serialize(Archive& ar)
{
    visibleobject::Serialize(ar);
    Axis* stored = axis;
    ar.Reference(stored);
    // A state holds this side of the link only; the axis's state holds the other.
    if (ar.IsState())
        axis = stored;
    // The axis may be the one whose record holds this title (its title is not yet set) or one
    // loaded before; linking both ways here keeps the pair consistent if loading fails later.
    if (ar.IsLoading() && !ar.IsState() && stored) {
        if (stored->title && stored->title != this)
            ThrowArchive(ArchiveCause::BadIndex, "axis with another title");
        stored->title = this;
        axis = stored;
    }
    ar.String(text);
    ar.Float(distance);
    ar.RawBlock(font.bytes);
    ar.Dword(color);
}

void AxisTitle::Detach()
{
    // The back pointer is cleared only if it names this title: a link restored from a state is
    // one-sided, and the axis may hold another title.
    if (axis && axis->title == this)
        axis->title = nullptr;
    axis = nullptr;
}

void AxisTitle::AttachToAxis(Axis& newAxis)
{
    assert((!newAxis.title || newAxis.title == this) && "AxisTitle::AttachToAxis: delete the axis's title first");
    if (axis != &newAxis)
        Detach();
    axis = &newAxis;
    newAxis.title = this;
    UpdatePosition();
    // Escapement counts tenths of a degree: an angle of 90 gives -900, and a fraction of a degree
    // is dropped.
    font.SetEscapement(ClampToInt16(-10 * int(newAxis.angle)));
    MakeDefaultName();
}

void AxisTitle::AssignTitle(const AxisTitle& source)
{
    AssignVisible(source);
    font = source.font;
    text = source.text;
    distance = source.distance;
    color = source.color;
}

void AxisTitle::MakeDefaultName()
{
    if (axis)
        name = axis->name + " Title";
}

void AxisTitle::UpdatePosition()
{
    if (!axis)
        return;
    const double l = axis->length;
    const double c = axis->cosine;
    const double s = axis->sine;
    const double d = distance;
    // For an axis 6 inches long at (1, 1) and distance 0.5, a horizontal one (cosine 1, sine 0)
    // gives (4, 0.5), below its middle, and a vertical one (cosine 0, sine 1) gives (0.5, 4), left
    // of it.
    x = NarrowToFloat(l * c / 2 - d * s + axis->x);
    y = NarrowToFloat(l * s / 2 - d * c + axis->y);
}

AxisTitle::Placement AxisTitle::Place(DeviceContext& dc) const
{
    const Size extent = dc.GetTextExtent(text);
    return {double(extent.width), double(extent.height), axis->cosine, axis->sine, TruncToLogical(x * PageUnitsPerInch),
            TruncToLogical(y * PageUnitsPerInch)};
}

Rect AxisTitle::BoxLogical(DeviceContext& dc) const
{
    const auto [w, h, c, s, tx, ty] = Place(dc);
    // Left, top, right, bottom with y up. A horizontal title reaches from ty down to ty - h; a
    // vertical one lies between tx - h and tx and extends w / 2 either way in y.
    return {TruncToLogical(w * c / -2 - h * s + tx), TruncToLogical(w * s / 2 + ty), TruncToLogical(w * c / 2 + tx),
            TruncToLogical(w * s / -2 - h * c + ty)};
}

void AxisTitle::ComputeBounds()
{
    if (!owner || !axis)
        return;
    DeviceContext& dc = owner->MeasuringDC();
    const int saved = dc.SaveDC();
    dc.SelectFont(font);
    const Rect box = BoxLogical(dc);
    dc.RestoreDC(saved);
    const Point topLeft = dc.LPtoDP(Point{box.left, box.top});
    const Point bottomRight = dc.LPtoDP(Point{box.right, box.bottom});
    bounds = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void AxisTitle::OutputText(DeviceContext& dc)
{
    const int saved = dc.SaveDC();
    const Font previousFont = dc.SelectFont(font);
    const Color previousColor = dc.SetTextColor(color);
    dc.SetTextAlign(TextAlign{});
    const auto [w, h, c, s, tx, ty] = Place(dc);
    dc.TextOut(TruncToLogical(tx - w * c / 2 - h * s), TruncToLogical(ty - w * s / 2), text);
    dc.SetTextColor(previousColor);
    dc.SelectFont(previousFont);
    dc.RestoreDC(saved);
}

void AxisTitle::Draw(DeviceContext& dc)
{
    if (!axis)
        return;
    Recalculate();
    OutputText(dc);
}

void AxisTitle::Recalculate()
{
    UpdatePosition();
    ComputeBounds();
}

void AxisTitle::Print(DeviceContext& dc)
{
    if (axis)
        OutputText(dc);
}

bool AxisTitle::EditProperties(const Dialogs& dialogs)
{
    const std::optional<TitleFormat> confirmed = dialogs.axes.FormatTitle({text, distance, font, color});
    if (confirmed) {
        text = confirmed->text;
        distance = confirmed->distance;
        font = confirmed->font;
        color = confirmed->color;
    }
    // Position before bounds, since the box is built from x and y.
    UpdatePosition();
    ComputeBounds();
    return confirmed.has_value();
}
