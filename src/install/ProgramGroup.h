#pragma once
// The program group of an installation: the commands sent to a program-group service ("PROGMAN")
// and, where no such service answers, the same group as a folder of the desktop's applications
// menu.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "install/DiskChanges.h"

// The nine commands for the suite installed in directory (which ends in "/"), in sending order.
std::vector<std::string> ProgramGroupCommands(std::string_view directory);

// Writes the menu folder "Plotanza" holding the group's items for the suite installed in
// directory (ending in "/"): a menu file in XdgConfigHome()/menus/applications-merged, the
// folder's directory entry in XdgDataHome()/desktop-directories, the programs' icons in
// XdgDataHome()/icons/hicolor/scalable/apps and one desktop entry per item in
// XdgDataHome()/applications ("Plotanza", "Glyphora", "Plotanza Help", "Getting Started",
// "Registration", "Licence", "Example 1", "Example 2", "Read Me"; documents open with xdg-open and
// carry plotanza's icon); then refreshes the desktop database. A file already holding its text is
// left alone; the folders made go into changes. Raises Failure(File) when a file cannot be
// written; returns, for a warning, why the database was not refreshed (UpdateDesktopDatabases).
std::string WriteProgramGroupMenu(std::string_view directory, DiskChanges& changes);

// Creates the group: sends each command in its own conversation through send (true when a
// service answered it); when none answered, writes the menu folder instead. Raises and returns
// as WriteProgramGroupMenu does (nothing when a service answered).
std::string CreateProgramGroup(std::string_view directory, const std::function<bool(const std::string&)>& send,
                               DiskChanges& changes);
