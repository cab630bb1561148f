#pragma once
// The context menus of page objects, under their menu resource numbers: "AXES" (103), "TRACE"
// (104) and "OBJECT" (105, an embedded object's), each item a command number with its menu text
// the status-bar prompt shown while it is highlighted, and its topic in the manual.
#include <span>

struct ContextMenuItem {
    int command;
    const char* text;
    const char* prompt;
    const char* helpTopic;
};

// The items of menu menuId in menu order; empty for a number without a menu.
std::span<const ContextMenuItem> ContextMenuItems(int menuId);
