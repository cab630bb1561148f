#include "view/ContextMenus.h"

#include "model/CommandIds.h"

namespace {
constexpr ContextMenuItem AxesMenu[] = {
    {CommandId::AxisSettings, "&Settings...", "Modify axis settings"},
    {CommandId::AxisTicks, "&Ticks...", "Modify ticks"},
    {CommandId::AxisFont, "&Font...", "Change label font"},
    {CommandId::AxisTitleText, "T&itle...", "Format title for axis"},
};
constexpr ContextMenuItem TraceMenu[] = {
    {CommandId::TraceDataSettings, "&Data Settings", "Modify data settings (column to plot, axes, etc.)"},
    {CommandId::TraceLineType, "&Line Type", "Modify apperence of plotted line or symbols"},
    {CommandId::TraceColor, "&Color", "Color of plotted line"},
    {CommandId::TraceSymbolFont, "Symbol &Font", "Set font for symbols"},
    {CommandId::MirrorXAxis, "Mirror &X Axis", "Add a copy of the X axis on the opposite side of the plot"},
    {CommandId::MirrorYAxis, "Mirror &Y Axis", "Add a copy of the Y axis on the opposite side of the plot"},
    {CommandId::TraceErrorBars, "&Error Bars", "Adds or changes error bars to plot"},
};
constexpr ContextMenuItem EmbeddedMenu[] = {
    {CommandId::ObjectVerb, "&Edit", "Open the selected embedded object for editing"},
    {CommandId::FormatObject, "&Format...", "Modify any object settings"},
};
}

std::span<const ContextMenuItem> ContextMenuItems(int menuId)
{
    switch (menuId) {
    case MenuId::Axes: return AxesMenu;
    case MenuId::Trace: return TraceMenu;
    case MenuId::Embedded: return EmbeddedMenu;
    default: return {};
    }
}
