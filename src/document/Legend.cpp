/*
 * A legend is a box with one row for each trace it lists: a line sample, the symbol and the name,
 * all sized by a percent scale. Rows gives the traces to show and BoxSize measures them; the
 * bounds, the drawn frame and the drag to resize all rest on that measure, so they agree.
 * HitHandle notes which side is dragged and where the opposite one lies, and ResizeTo depends on
 * both. Logical y grows upwards, so rows go down by subtracting.
 */
#include "document/Legend.h"

#include <algorithm>
#include <cstdlib>

#include "axes/Axis.h"
#include "axes/AxisMapping.h"
#include "base/Archive.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/PageMapping.h"
#include "model/PageView.h"
#include "model/ProgramState.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"
#include "platform/Mapping.h"

namespace {
// Logical units (1/1000 inch): the margin inside the frame and between a row's parts, and the
// length of a line sample.
constexpr int Margin = 60;
constexpr int SampleLength = 400;
// How far inside the axes an inserted legend's corner lies, inches.
constexpr float InsetInches = 0.1f;

std::string Symbol(const Trace& trace) { return std::string(1, char(trace.symbolChar)); }

// A length of the box (logical units) at percent.
int Scaled(int logical, int percent) { return MulDiv(logical, percent, 100); }

// description with its height and width at percent. A height that would round to 0 stays 1 in
// magnitude: 0 asks for the face's default size.
Font ScaledFont(const FontDescription& description, int percent)
{
    // The sign of the height is kept because in GDI it chooses between character height and cell
    // height: a height of -1 that rounds to 0 at a small percent becomes -1 again. Clamping keeps
    // a large result from wrapping in 16 bits.
    FontDescription scaled = description;
    const int height = Scaled(description.Height(), percent);
    scaled.SetHeight(ClampToInt16(height != 0 || description.Height() == 0 ? height
                                  : description.Height() < 0            ? -1
                                                                        : 1));
    scaled.SetWidth(ClampToInt16(Scaled(description.Width(), percent)));
    return Font(scaled);
}

// A row's height: the name's in the legend font, or the symbol's when taller.
int RowHeight(DeviceContext& measuring, const Font& font, const Trace& trace, int percent)
{
    // An empty name is measured as a space so that its row keeps a line's height. The symbol's
    // font may stay selected on return, so callers select their own again.
    measuring.SelectFont(font);
    int height = measuring.GetTextExtent(trace.name.empty() ? std::string(" ") : trace.name).height;
    if (trace.symbolFont) {
        measuring.SelectFont(ScaledFont(*trace.symbolFont, percent));
        height = std::max(height, measuring.GetTextExtent(Symbol(trace)).height);
    }
    return height;
}
}  // namespace

const RuntimeClass& Legend::Class()
{
    static const RuntimeClass c{"Legend", 1, &CreateObject<Legend>, 0};
    return c;
}

FontDescription DefaultLegendFont(const Settings& settings)
{
    // Points to thousandths of an inch: a label size of 10 gives 10 * 1000 / 72, rounded to 139,
    // and the minus sign asks for character height.
    return FontDescription::Make(ClampToInt16(-MulDiv(settings.labelSize, 1000, 72)), settings.labelFace);
}

Legend::Legend() : font(DefaultLegendFont(Settings{}))
{
    x = 1.0f;
    y = 1.0f;
}

void Legend::Serialize(Archive& ar)
{
    visibleobject::Serialize(ar);
    uint8_t every = everyTrace ? 1 : 0;
    ar.Byte(every);
    everyTrace = every != 0;
    ar.ReferenceArray(traces);
    ar.RawBlock(font.bytes);
    uint8_t framed = frame ? 1 : 0;
    ar.Byte(framed);
    frame = framed != 0;
    uint16_t percent = uint16_t(scale);
    // A record of schema 0 has no scale; percent then keeps the value scale had before the call.
    // The clamp also bounds whatever number a file holds.
    if (ar.Schema(*this) >= 1)
        ar.Word(percent);
    scale = std::clamp(int(percent), MinimumScale, MaximumScale);
}

void Legend::MakeDefaultName()
{
    const oledoc* document = owner ? owner->GetDocument() : nullptr;
    name = "Legend";
    for (int n = 2; document && document->IsNameUsed(name, this); ++n)
        name = "Legend " + std::to_string(n);
}

std::vector<Trace*> Legend::AllTraces() const
{
    std::vector<Trace*> all;
    if (oledoc* document = owner ? owner->GetDocument() : nullptr)
        for (const auto& object : document->objects)
            if (auto* trace = dynamic_cast<Trace*>(object.get()))
                all.push_back(trace);
    return all;
}

// With everyTrace the list is looked up on each call, so a trace added to the document later
// appears by itself.
std::vector<Trace*> Legend::Rows() const { return everyTrace ? AllTraces() : traces; }

Size Legend::BoxSize(DeviceContext& measuring, int percent) const
{
    const int saved = measuring.SaveDC();
    const Font legendFont = ScaledFont(font, percent);
    int nameWidth = 0;
    int height = 0;
    for (const Trace* trace : Rows()) {
        measuring.SelectFont(legendFont);
        nameWidth = std::max(nameWidth, measuring.GetTextExtent(trace->name).width);
        height += RowHeight(measuring, legendFont, *trace, percent);
    }
    measuring.RestoreDC(saved);
    const int margin = Scaled(Margin, percent);
    // At 100 percent a longest name 500 wide gives 60 + 400 + 60 + 500 + 60 = 1080, and two rows
    // 150 high give 60 + 300 + 60 = 420.
    return {margin + Scaled(SampleLength, percent) + margin + nameWidth + margin, margin + height + margin};
}

void Legend::ComputeBounds()
{
    if (!owner)
        return;
    DeviceContext& dc = owner->MeasuringDC();
    const Size size = BoxSize(dc);
    const int left = TruncToLogical(x * PageUnitsPerInch);
    const int top = TruncToLogical(y * PageUnitsPerInch);
    const Point topLeft = dc.LPtoDP(Point{left, top});
    const Point bottomRight = dc.LPtoDP(Point{left + size.width, top - size.height});
    // The frame leaves out its right and bottom edges, as the selection's outline on bounds does,
    // so the two fall on the same pixels.
    bounds = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void Legend::Draw(DeviceContext& dc) { Render(dc, false); }

void Legend::Print(DeviceContext& dc) { Render(dc, true); }

void Legend::Render(DeviceContext& dc, bool printing)
{
    // Text is measured on the owner's measuring context even when printing, so the printed box is
    // laid out like the one on the screen.
    DeviceContext& measuring = owner ? owner->MeasuringDC() : dc;
    const Size size = BoxSize(measuring);
    const int left = TruncToLogical(x * PageUnitsPerInch);
    const int top = TruncToLogical(y * PageUnitsPerInch);
    const int saved = dc.SaveDC();
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextAlign(TextAlign{});
    if (frame) {
        dc.SelectPen(PenDescription::Make(PenStyle::Solid, 0, MakeColor(0, 0, 0)));
        dc.SelectBrush(Stock::WhiteBrush());
        dc.Rectangle(left, top, left + size.width, top - size.height);
    }
    const Font legendFont = ScaledFont(font, scale);
    const int margin = Scaled(Margin, scale);
    const int sampleLength = Scaled(SampleLength, scale);
    int rowTop = top - margin;
    for (const Trace* trace : Rows()) {
        const int measuringSaved = measuring.SaveDC();
        const int height = RowHeight(measuring, legendFont, *trace, scale);
        const int middle = rowTop - height / 2;
        const int sampleLeft = left + margin;
        if (trace->pen && trace->pen->Style() != int16_t(PenStyle::Null)) {
            dc.SelectPen(printing ? trace->PrintedPen() : *trace->pen);
            dc.MoveTo(sampleLeft, middle);
            dc.LineTo(sampleLeft + sampleLength, middle);
        }
        if (trace->symbolFont) {
            const Font symbolFont = ScaledFont(*trace->symbolFont, scale);
            dc.SelectFont(symbolFont);
            dc.SetTextColor(trace->symbolColor);
            measuring.SelectFont(symbolFont);
            const Size extent = measuring.GetTextExtent(Symbol(*trace));
            dc.TextOut(sampleLeft + sampleLength / 2 - extent.width / 2, middle + extent.height / 2, Symbol(*trace));
        }
        // Without an owner, measuring is dc itself, and this restore also undoes the row's pen,
        // font and colour; the legend font and text colour must therefore be set after it.
        measuring.RestoreDC(measuringSaved);
        dc.SelectFont(legendFont);
        dc.SetTextColor(MakeColor(0, 0, 0));
        dc.TextOut(sampleLeft + sampleLength + margin, rowTop, trace->name);
        rowTop -= height;
    }
    dc.RestoreDC(saved);
}

bool Legend::EditProperties(const Dialogs& dialogs)
{
    const std::vector<Trace*> all = AllTraces();
    LegendFormat initial{{}, {}, font, frame, scale};
    for (const Trace* trace : all)
        initial.names.push_back(trace->name);
    for (const Trace* row : Rows())
        if (const auto at = std::find(all.begin(), all.end(), row); at != all.end())
            initial.listed.push_back(int(at - all.begin()));
    const std::optional<LegendFormat> chosen = dialogs.document.FormatLegend(initial);
    if (!chosen)
        return false;
    std::vector<Trace*> listed;
    for (const int index : chosen->listed)
        listed.push_back(all.at(size_t(index)));
    // Listing every trace in document order turns everyTrace on, and traces added later are then
    // shown too. With three traces, 0, 1, 2 does this, while 2, 0, 1 is kept as a list of its own,
    // since its order differs.
    everyTrace = listed == all;
    traces = everyTrace ? std::vector<Trace*>{} : listed;
    font = chosen->font;
    frame = chosen->frame;
    scale = std::clamp(chosen->scale, MinimumScale, MaximumScale);
    ComputeBounds();
    return true;
}

bool Legend::HitHandle(Point point)
{
    if (!scaleableobject::HitHandle(point))
        return false;
    const auto handles = Handles();
    // The handle's index becomes the Side, so Handles must list them in the order Side declares
    // them.
    dragged = Side(std::ranges::find(handles, grabPoint, &Handle::grab) - handles.begin());
    // Remembered so that the side does not jump to the pointer at the first move.
    pressOffset = {point.x - grabPoint.x, point.y - grabPoint.y};
    const int left = TruncToLogical(x * PageUnitsPerInch);
    const int top = TruncToLogical(y * PageUnitsPerInch);
    const Size size = owner ? BoxSize(owner->MeasuringDC()) : Size{};
    // Each case keeps the side opposite the dragged one: for the top that is the bottom, at pixel
    // bounds.bottom and logical top minus height. ResizeTo measures the drag from the pixel and
    // places the box from the logical value.
    switch (dragged) {
    case Side::Top: fixedPixel = bounds.bottom; fixedLogical = top - size.height; break;
    case Side::Bottom: fixedPixel = bounds.top; fixedLogical = top; break;
    case Side::Left: fixedPixel = bounds.right; fixedLogical = left + size.width; break;
    case Side::Right: fixedPixel = bounds.left; fixedLogical = left; break;
    }
    return true;
}

// The box grows with the scale, though not in exact proportion (font metrics round), so the
// scale is searched for: the one whose extent comes closest to the dragged one. The opposite side
// is kept from where the drag began, so it does not creep by rounding from one mouse move to the
// next.
Rect Legend::ResizeTo(int mouseY, int mouseX)
{
    const int x = mouseX - pressOffset.x;
    const int y = mouseY - pressOffset.y;
    oledoc* document = owner ? owner->GetDocument() : nullptr;
    if (!document)
        return bounds;
    DeviceContext& dc = owner->MeasuringDC();
    const bool across = dragged == Side::Left || dragged == Side::Right;
    // The box's width or height in client pixels at percent.
    const auto extent = [&](int percent) {
        const Size size = BoxSize(dc, percent);
        const Point origin = dc.LPtoDP(Point{0, 0});
        const Point corner = dc.LPtoDP(Point{size.width, -size.height});
        return across ? corner.x - origin.x : corner.y - origin.y;
    };
    int wanted = 0;
    switch (dragged) {
    case Side::Top: wanted += fixedPixel - y; break;
    case Side::Bottom: wanted += y - fixedPixel; break;
    case Side::Left: wanted += fixedPixel - x; break;
    case Side::Right: wanted += x - fixedPixel; break;
    }
    int low = MinimumScale;
    int high = MaximumScale;
    // Finds the smallest percent whose extent reaches wanted, or MaximumScale when none below it
    // does; this needs an extent that never shrinks as the percent grows. A pointer beyond the
    // fixed side makes wanted negative and ends at MinimumScale.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (extent(middle) < wanted)
            low = middle + 1;
        else
            high = middle;
    }
    // The percent just below may be nearer: with wanted 200, extents of 198 and 203 are off by 2
    // and 3, so the lower one is taken. A tie keeps the higher.
    const int percent = low > MinimumScale && wanted - extent(low - 1) < extent(low) - wanted ? low - 1 : low;
    document->UpdateAllViews(UpdateHint::Object, this);
    scale = percent;
    const Size size = BoxSize(dc);
    // x and y are the left and top edges, so only drags of those sides move them. With the right
    // side fixed at 3000 and a width of 1200, the left goes to 1800.
    if (dragged == Side::Left)
        this->x = float((fixedLogical - size.width) / PageUnitsPerInch);
    else if (dragged == Side::Top)
        this->y = float((fixedLogical + size.height) / PageUnitsPerInch);
    ComputeBounds();
    document->UpdateAllViews(UpdateHint::Object, this);
    return bounds;
}

std::unique_ptr<visibleobject> Legend::OnObjectRemoved(visibleobject* removed)
{
    std::erase(traces, removed);
    return nullptr;
}

void Legend::Forget(const visibleobject* gone) { std::erase(traces, gone); }

void Legend::ReplaceTrace(const Trace* old, Trace& replacement)
{
    for (Trace*& trace : traces)
        if (trace == old)
            trace = &replacement;
}

Legend* InsertLegend(AnzaDoc& document)
{
    const std::vector<Trace*> traces = document.GetTraces();
    if (traces.empty() || document.Views().empty())
        return nullptr;
    auto made = std::make_unique<Legend>();
    Legend& legend = *made;
    PageView& view = *document.Views().front();
    // The owner comes first, because MakeDefaultName reaches the document through it to test
    // names.
    legend.owner = &view;
    legend.font = DefaultLegendFont(SettingsOf(&view));
    legend.MakeDefaultName();
    document.objects.AddIfAbsent(std::move(made));
    const Trace& first = *traces.front();
    const Size size = legend.BoxSize(view.MeasuringDC());
    // The box's top right corner goes just inside the first trace's axes: an x axis at 1 with
    // length 6 ends at 7, and a box 1.08 inches wide then starts at 7 - 0.1 - 1.08 = 5.82. A
    // missing axis counts as ending at 1 inch.
    const float right = first.xAxis ? first.xAxis->x + first.xAxis->length : 1.0f;
    const float top = first.yAxis ? first.yAxis->y + first.yAxis->length : 1.0f;
    legend.x = right - InsetInches - float(size.width / PageUnitsPerInch);
    legend.y = top - InsetInches;
    document.SetModifiedFlag();
    document.Refresh();
    return &legend;
}
