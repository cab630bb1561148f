#pragma once
// plotanza's menus (2 without a document, 3 for a graph, 4 for the log), the texts and status
// prompts of its commands, and the accelerator table, used by command number.
#include <QKeySequence>
#include <QList>
#include <string>
#include <vector>

namespace MenuResource {
inline constexpr int NoDocument = 2;
inline constexpr int Graph = 3;
inline constexpr int Log = 4;
// Markers inside a menu: the recent files and the list of open windows go there.
inline constexpr int RecentFiles = -1;
inline constexpr int WindowList = -2;
}

// A menu item: a command (id > 0) with its text, a separator (id 0, no popup), a marker
// (negative id), or a popup with its text and items.
struct MenuItem {
    int id = 0;
    std::string text;
    std::vector<MenuItem> popup;
};

// The popups of the menu bar of menu resource number.
const std::vector<MenuItem>& MenuBar(int menu);

// The menu text of command id ("Open Data &File\tCtrl+D"); empty for an unknown id.
const std::string& CommandText(int id);
// The status-bar prompt of command id; empty when it has none.
const std::string& CommandPrompt(int id);
// Every command that has a text, in number order.
std::vector<int> MenuCommands();

// The manual's topic of command id (an anchor of doc/manual/plotanza-help.html); empty for a
// command without one. The context menus' commands name theirs in their own table.
const std::string& CommandHelpTopic(int id);

// The keys of the accelerator table, by command.
struct Accelerator {
    int id;
    QKeySequence key;
};
const std::vector<Accelerator>& Accelerators();

// The name of the history step that command id makes of what it changes in a graph ("Fit"), or
// empty for a command that is no step (it changes no graph, or closes one).
const std::string& StepLabel(int id);
// The text of EditUndo or EditRedo for the step label ("&Undo Fit\tCtrl+Z"); the plain text when
// label is empty.
std::string HistoryMenuText(int id, const std::string& label);

// The toolbar's buttons in order; 0 is a gap.
const std::vector<int>& ToolbarButtons();

// The idle text of the status bar (text 57345).
const std::string& IdlePrompt();
