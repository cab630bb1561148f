// The dialogs of an axis and its context commands: the core side of Format Axes, Format Ticks
// and Labels, the label font chooser and the title.
#include <cassert>

#include "axes/Axis.h"
#include "axes/AxisDialogs.h"
#include "axes/AxisMapping.h"
#include "axes/AxisTitle.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"
#include "platform/Host.h"
#include "platform/Mapping.h"

namespace {
// Resource numbers of the controls a refusal puts the focus on.
constexpr int StartControl = 1104;
constexpr int NameControl = 108;

// The Log box is offered only for limits that a logarithmic axis can take: both above 0.
AxisFormat Shown(const Axis& axis, bool autoState)
{
    AxisFormat values{axis.name, axis.length, axis.x, axis.y, axis.start, axis.end, autoState, std::nullopt};
    if (axis.start > 0.0 && axis.end > 0.0)
        values.logScale = axis.logScale == 1;
    return values;
}
}

std::optional<DialogRefusal> Axis::CheckFormat(const AxisFormat& values) const
{
    if (values.start == values.end)
        return DialogRefusal{MessageId::EqualLimits, {}, StartControl};
    const oledoc* document = Document();
    if (document && document->IsNameUsed(values.name, this))
        return DialogRefusal{MessageId::NameInUse, values.name, NameControl};
    return std::nullopt;
}

void Axis::ApplyFormat(const AxisFormat& values, bool hasData)
{
    name = values.name;
    x = values.x;
    y = values.y;
    if (values.length > 0.0f) {
        length = values.length;
        ComputeBounds();
        ComputeScale();
    }
    if (hasData)
        autoLimits = values.autoLimits ? 1 : 0;
    // Linear first, so fixed limits are laid out as typed; a log axis then gets automatic ticks
    // again from SetLogScale.
    SetLogScale(0);
    if (!hasData || autoLimits == 0) {
        start = values.start;
        end = values.end;
        ComputeScale();
        AutoTicks();
    }
    if (values.logScale)
        SetLogScale(*values.logScale ? 1 : 0);
}

bool Axis::EditProperties(const Dialogs& dialogs)
{
    Axis backup;
    backup.AssignAxis(*this);
    FormatAxesInitial initial;
    double dataMin = 0.0, dataMax = 0.0;
    const oledoc* document = Document();
    const bool hasData = document && document->DataRangeForAxis(this, dataMin, dataMax);
    bool autoState = false;
    if (hasData) {
        initial.dataRange = std::make_pair(dataMin, dataMax);
        if (autoLimits != 0) {
            AutoLimits();
            AutoTicks();
            autoState = true;
        }
    }
    initial.values = Shown(*this, autoState);

    FormatAxesActions actions;
    actions.autoLimits = [&] {
        autoLimits = 1;
        AutoLimits();
        AutoTicks();
        return Shown(*this, true);
    };
    actions.title = [&] { EditTitle(dialogs); };
    actions.ticks = [&] { EditTicks(dialogs); };
    actions.check = [this](const AxisFormat& values) { return CheckFormat(values); };

    const std::optional<AxisFormat> confirmed = dialogs.axes.FormatAxes(initial, actions);
    if (confirmed) {
        assert(!CheckFormat(*confirmed) && "AxisDialogs::FormatAxes: confirm only values the check let through");
        ApplyFormat(*confirmed, hasData);
    } else {
        AssignAxis(backup);  // the title link stays: a title made meanwhile is kept
    }
    ComputeBounds();
    return confirmed.has_value();
}

tickstruct Axis::AutomaticLayout(const tickstruct& working)
{
    Axis kept;
    kept.AssignAxis(*this);
    ticks.AssignTicks(working);
    ticks.autoTicks = 1;
    AutoTicks();
    const tickstruct laidOut = ticks;
    AssignAxis(kept);
    return laidOut;
}

void Axis::ApplyTicks(const tickstruct& confirmed)
{
    const double spacing = ticks.spacing;
    ticks.AssignTicks(confirmed);
    if (ticks.autoTicks != 0) {
        AutoTicks();
        return;
    }
    // The tick walks need a step and an interval of at least one tick.
    if (ticks.spacing == 0.0)
        ticks.spacing = spacing;
    if (ticks.labelInterval < 1)
        ticks.labelInterval = 1;
}

bool Axis::EditTicks(const Dialogs& dialogs)
{
    const std::optional<tickstruct> confirmed = dialogs.axes.FormatTicks(
        name, ticks, [this](const tickstruct& working) { return AutomaticLayout(working); });
    if (!confirmed)
        return false;
    ApplyTicks(*confirmed);
    return true;
}

bool Axis::EditLabelFont(const Dialogs& dialogs)
{
    assert(owner && "Axis::EditLabelFont: give the axis an owner view first");
    // The chooser works in screen pixels; the description keeps 1/1000 inch.
    const int ppi = owner->MeasuringDC().GetDeviceCaps(DeviceCap::LogPixelsY);
    FontChoice initial{ticks.labelFont, ticks.labelPointSize, ticks.labelColor};
    initial.font.SetHeight(ClampToInt16(MulDiv(ticks.labelFont.Height(), ppi, 1000)));
    const std::optional<FontChoice> chosen = dialogs.host.ChooseFont(initial);
    if (!chosen)
        return false;
    FontDescription font = chosen->font;
    font.SetHeight(ClampToInt16(MulDiv(font.Height(), 1000, ppi)));
    ticks.labelFont = font;
    ticks.labelPointSize = ClampToInt16(chosen->pointSizeTenths);
    ticks.labelColor = chosen->color;
    return true;
}

bool Axis::EditTitle(const Dialogs& dialogs)
{
    oledoc* document = Document();
    assert(document && "Axis::EditTitle: give the axis an owner view showing its document first");
    if (!title)
        document->objects.AddIfAbsent(std::make_unique<AxisTitle>(owner, *this));
    // Also for a title that exists: it is laid out where the axis is now before its dialog opens.
    document->Refresh();
    title->owner = owner;
    return title->EditProperties(dialogs);
}

bool Axis::OnContextCommand(int command, const Dialogs& dialogs)
{
    switch (command) {
    case CommandId::AxisSettings: return EditProperties(dialogs);
    case CommandId::AxisTicks: return EditTicks(dialogs);
    case CommandId::AxisFont: return EditLabelFont(dialogs);
    case CommandId::AxisTitleText: return EditTitle(dialogs);
    default: return false;
    }
}
