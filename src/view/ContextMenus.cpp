/*
 * Holds the context menus as constant tables and hands out the one that belongs to a menu id. The
 * returned span views the table itself, without copying. The tables have static storage, so a span
 * stays valid for as long as the program runs.
 */
#include "view/ContextMenus.h"

#include "model/CommandIds.h"

namespace {
// An ampersand marks the access key, which should be unique within a menu: Ticks has T, so Title
// uses I.
constexpr ContextMenuItem AxesMenu[] = {
    {CommandId::AxisSettings, "&Settings...", "Modify axis settings", "cmd-axis-settings"},
    {CommandId::AxisTicks, "&Ticks...", "Modify ticks", "cmd-axis-ticks"},
    {CommandId::AxisFont, "&Font...", "Change label font", "cmd-axis-font"},
    {CommandId::AxisTitleText, "T&itle...", "Format title for axis", "cmd-axis-title"},
};
constexpr ContextMenuItem TraceMenu[] = {
    {CommandId::TraceDataSettings, "&Data Settings", "Modify data settings (column to plot, axes, etc.)", "cmd-trace-data-settings"},
    {CommandId::TraceLineType, "&Line Type", "Modify apperence of plotted line or symbols", "cmd-trace-line-type"},
    {CommandId::TraceColor, "&Color", "Color of plotted line", "cmd-trace-color"},
    {CommandId::TraceSymbolFont, "Symbol &Font", "Set font for symbols", "cmd-trace-symbol-font"},
    {CommandId::MirrorXAxis, "Mirror &X Axis", "Add a copy of the X axis on the opposite side of the plot", "cmd-mirror-x-axis"},
    {CommandId::MirrorYAxis, "Mirror &Y Axis", "Add a copy of the Y axis on the opposite side of the plot", "cmd-mirror-y-axis"},
    {CommandId::TraceErrorBars, "&Error Bars", "Adds or changes error bars to plot", "cmd-trace-error-bars"},
};
// The Edit text is the general one; AnzaWindow::VerbMenuText builds a more specific text for the
// selected object.
constexpr ContextMenuItem EmbeddedMenu[] = {
    {CommandId::ObjectVerb, "&Edit", "Open the selected embedded object for editing", "cmd-object-verb"},
    {CommandId::FormatObject, "&Format...", "Modify any object settings", "cmd-format-object"},
};
}

std::span<const ContextMenuItem> ContextMenuItems(int menuId)
{
    switch (menuId) {
    case MenuId::Axes: return AxesMenu;
    case MenuId::Trace: return TraceMenu;
    case MenuId::Embedded: return EmbeddedMenu;
    // An unknown id gives an empty span, so a loop over the items simply does nothing.
    default: return {};
    }
}
