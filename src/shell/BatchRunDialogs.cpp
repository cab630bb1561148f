#include "shell/BatchRunDialogs.h"

#include <cassert>
#include <filesystem>

#include "axes/Axis.h"
#include "base/CodePage.h"
#include "base/Failure.h"
#include "base/NumberFormat.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/CommandIds.h"
#include "platform/PenDescription.h"
#include "shell/BatchOptions.h"

namespace {
using Kind = BatchStep::Kind;

bool IsKind(const BatchStep* step, std::initializer_list<Kind> kinds)
{
    if (!step)
        return false;
    for (Kind kind : kinds)
        if (step->kind == kind)
            return true;
    return false;
}

// A logarithmic axis maps only values above 0. With automatic limits a start of 0 is allowed:
// the automatic log layout then begins three decades below the end.
bool LimitsFitLog(const AxisFormat& values)
{
    return values.end > 0.0 && (values.start > 0.0 || (values.autoLimits && values.start == 0.0));
}

std::string LogRefusal(const AxisFormat& values)
{
    return "a logarithmic axis needs limits above 0: " + CodePageToUtf8(values.name) + " runs from " + FormatG(values.start) +
           " to " + FormatG(values.end);
}
}

std::optional<ErrorBarChoice> BatchRunDialogs::ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change)
{
    if (!errorBars)
        return BatchDialogs::ErrorBars(initial, change);
    ErrorBarChoice choice = initial;
    if (!errorBars->file.empty()) {
        // Stored as the data files are, whole, so the graph reads it from any working directory.
        host.pendingFile = std::filesystem::absolute(errorBars->file).lexically_normal().string();
        const std::optional<ErrorBarChoice> changed = change();
        host.pendingFile.reset();
        if (!changed)
            ThrowUsage("no error bars from " + errorBars->file);  // the file's own message said why
        choice = *changed;
    }
    if (errorBars->column > choice.columnCount)
        ThrowUsage("no error bars from column " + std::to_string(errorBars->column) + ": the error file " +
                   choice.errorFileName + " has " + std::to_string(choice.columnCount) +
                   (choice.columnCount == 1 ? " column" : " columns"));
    choice.column = errorBars->column;
    return choice;
}

std::optional<AxisFormat> BatchRunDialogs::FormatAxes(const FormatAxesInitial& initial,
                                                      const FormatAxesActions& actions)
{
    if (!IsKind(format, {Kind::AxisLog, Kind::AxisLimits}))
        return BatchDialogs::FormatAxes(initial, actions);
    AxisFormat values = initial.values;
    if (format->kind == Kind::AxisLimits) {
        // Typed limits turn Auto off; the Log box keeps its state and is enabled only while both
        // limits are above 0. A logarithmic axis is refused limits that would turn it linear.
        const bool logChecked = values.logScale.value_or(false);
        values.start = format->a;
        values.end = format->b;
        values.autoLimits = false;
        values.logScale = values.start > 0.0 && values.end > 0.0 ? std::optional(logChecked) : std::nullopt;
        if (logChecked && !values.logScale) {
            refusal = LogRefusal(values);
            return std::nullopt;
        }
    } else {
        // Log is taken for limits above 0, and for automatic limits from 0, which the logarithmic
        // layout replaces by limits above 0 (the dialog's box is disabled for those).
        if (!LimitsFitLog(values)) {
            refusal = LogRefusal(values);
            return std::nullopt;
        }
        values.logScale = true;
    }
    if (const std::optional<DialogRefusal> refused = actions.check(values)) {
        refusal = FormatMessage(refused->message, CodePageToUtf8(refused->argument));
        return std::nullopt;
    }
    return values;
}

std::optional<tickstruct> BatchRunDialogs::FormatTicks(
    const std::string& axisName, const tickstruct& initial,
    const std::function<tickstruct(const tickstruct&)>& automaticLayout)
{
    if (!IsKind(format, {Kind::AxisLimits}))
        return BatchDialogs::FormatTicks(axisName, initial, automaticLayout);
    // "Auto&matic Ticks" checked: OK lays the ticks out for the axis's limits.
    tickstruct confirmed = initial;
    confirmed.autoTicks = 1;
    return confirmed;
}

std::optional<TitleFormat> BatchRunDialogs::FormatTitle(const TitleFormat& initial)
{
    if (!IsKind(format, {Kind::AxisTitle}))
        return BatchDialogs::FormatTitle(initial);
    // The command line is UTF-8; a graph stores its texts in the code page.
    TitleFormat confirmed = initial;
    confirmed.text = Utf8ToCodePage(format->text);
    if (CodePageToUtf8(confirmed.text) != format->text) {
        refusal = "the title has characters a graph file cannot store: " + format->text;
        return std::nullopt;
    }
    return confirmed;
}

std::optional<LineFormat> BatchRunDialogs::LineSettings(const LineFormat& initial)
{
    if (!IsKind(format, {Kind::Color, Kind::LineStyle, Kind::LineWidth, Kind::Symbol}))
        return BatchDialogs::LineSettings(initial);
    using Draws = LineFormat::Draws;
    LineFormat confirmed = initial;
    // A step for the line turns the line part on beside the symbols, and one for the symbols
    // the symbol part beside the line; the part turned on takes the colour of the other.
    const auto withLine = [&] {
        if (confirmed.draws != Draws::Symbols)
            return;
        confirmed.draws = Draws::Both;
        confirmed.lineColor = confirmed.symbolColor;
    };
    switch (format->kind) {
    case Kind::Color:
        confirmed.lineColor = Color(format->number);
        confirmed.symbolColor = Color(format->number);
        break;
    case Kind::LineStyle:
        if (format->number == int(PenStyle::Null)) {
            confirmed.draws = Draws::Symbols;
            break;
        }
        withLine();
        confirmed.penStyle = int16_t(format->number);
        // Patterned lines are always thin.
        if (format->number != int(PenStyle::Solid)) {
            confirmed.thin = true;
            confirmed.width = 0.0f;
        }
        break;
    case Kind::LineWidth:
        withLine();
        confirmed.thin = !(format->a > 0.0);
        confirmed.width = float(format->a);
        // A width draws a solid line; a thin line keeps its type.
        if (!confirmed.thin)
            confirmed.penStyle = int16_t(PenStyle::Solid);
        break;
    case Kind::Symbol:
        if (confirmed.draws == Draws::Line) {
            confirmed.draws = Draws::Both;
            confirmed.symbolColor = confirmed.lineColor;
        }
        confirmed.symbolChar = uint8_t(format->number);
        break;
    default: assert(false && "BatchRunDialogs::LineSettings: give a line step");
    }
    return confirmed;
}

void RunFormatStep(AnzaDoc& document, Trace& trace, const BatchStep& step, BatchRunDialogs& dialogs)
{
    struct Pending {
        BatchRunDialogs& dialogs;
        ~Pending() { dialogs.format = nullptr; }
    } pending{dialogs};
    dialogs.format = &step;
    const Dialogs& bundle = document.GetDialogs();
    bool changed = false;
    if (IsKind(&step, {Kind::AxisLog, Kind::AxisLimits, Kind::AxisTitle})) {
        Axis* axis = step.axis == BatchAxis::X ? trace.xAxis : trace.yAxis;
        if (!axis)
            ThrowUsage("the trace " + trace.name + " has no " + (step.axis == BatchAxis::X ? "X" : "Y") + " axis");
        if (step.kind == Kind::AxisTitle) {
            changed = axis->OnContextCommand(CommandId::AxisTitleText, bundle);
        } else {
            changed = axis->OnContextCommand(CommandId::AxisSettings, bundle);
            if (changed && step.kind == Kind::AxisLimits)
                changed = axis->OnContextCommand(CommandId::AxisTicks, bundle);
        }
    } else {
        changed = trace.OnContextCommand(CommandId::TraceLineType, bundle);
    }
    if (dialogs.refusal)
        ThrowUsage(*dialogs.refusal);
    assert(changed && "RunFormatStep: the dialog confirms what it does not refuse");
    document.SetModifiedFlag();
    document.Refresh();
}
