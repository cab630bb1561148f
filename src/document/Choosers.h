#pragma once
// The trace and axis choosers: Select Data Set and Select Axis over a map of names, and
// ChooseTrace, through which the analyses pick the trace they work on. The choosers list the
// non-empty names sorted as a list box sorts them (ListBoxOrder.h) and look the chosen name up
// in the map. Nothing returned is owned by the caller.
#include <map>
#include <string>
#include <vector>

class AnzaDoc;
class Axis;
class Trace;
struct Dialogs;

// The names a chooser lists for these maps.
std::vector<std::string> ChooserNames(const std::map<std::string, Trace*>& traces);
std::vector<std::string> ChooserNames(const std::map<std::string, Axis*>& axes);

// The trace or axis chosen in its dialog; null on Cancel, on OK without a selection or for a
// name not in the map.
Trace* SelectDataSet(const std::map<std::string, Trace*>& traces, const Dialogs& dialogs);
Axis* SelectAxis(const std::map<std::string, Axis*>& axes, const Dialogs& dialogs);

// The only trace of a graph with exactly one, without asking; otherwise Select Data Set over the
// document's trace map (also for a graph without traces, which gives null).
Trace* ChooseTrace(const AnzaDoc& document, const Dialogs& dialogs);
