/*
 * Maps a menu number to a fixed table of commands and texts, handing out a view of the table
 * rather than a copy.
 */
#include "view/ContextMenus.h"

#include "model/CommandIds.h"

namespace {
// The & marks the letter that picks the item from the keyboard, so it should differ within a menu.
constexpr MenuItem AxesMenu[] = {
    {CommandId::AxisSettings, "&Settings..."},
    {CommandId::AxisTicks, "&Ticks..."},
    {CommandId::AxisFont, "&Font..."},
    {CommandId::AxisTitleText, "T&itle..."},
};
constexpr MenuItem TraceMenu[] = {
    {CommandId::TraceDataSettings, "&Data Settings"},
    {CommandId::TraceLineType, "&Line Type"},
    {CommandId::TraceColor, "&Color"},
    {CommandId::TraceSymbolFont, "Symbol &Font"},
    {CommandId::MirrorXAxis, "Mirror &X Axis"},
    {CommandId::MirrorYAxis, "Mirror &Y Axis"},
    {CommandId::TraceErrorBars, "&Error Bars"},
};
constexpr MenuItem EmbeddedMenu[] = {
    {CommandId::ObjectVerb, "&Edit"},
    {CommandId::FormatObject, "&Format..."},
};
}

std::span<const MenuItem> ContextMenuItems(int menuId)
{
    switch (menuId) {
    // The tables have static storage, so the returned span stays valid.
    case MenuId::Axes: return AxesMenu;
    case MenuId::Trace: return TraceMenu;
    case MenuId::Embedded: return EmbeddedMenu;
    default: return {};
    }
}
