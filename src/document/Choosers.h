#pragma once
// The trace and axis choosers: Select Data Set and Select Axis over a map of names, and
// ChooseTrace, through which the analyses pick the trace they work on. The choosers list the
// non-empty names sorted as a list box sorts them (ignoring the case of ASCII letters, then by
// byte value) and look the chosen name up in the map. Nothing returned is owned by the caller.
#include <map>
#include <string>
#include <vector>

class AnzaDoc;
class Axis;
class Host;
class Trace;

// The names a chooser lists for these maps.
std::vector<std::string> ChooserNames(const std::map<std::string, Trace*>& traces);
std::vector<std::string> ChooserNames(const std::map<std::string, Axis*>& axes);

// The trace or axis chosen through the host; null on Cancel, on OK without a selection or for a
// name not in the map.
Trace* SelectDataSet(const std::map<std::string, Trace*>& traces, Host& host);
Axis* SelectAxis(const std::map<std::string, Axis*>& axes, Host& host);

// The only trace of a graph with exactly one, without asking; otherwise Select Data Set over the
// document's trace map (also for a graph without traces, which gives null).
Trace* ChooseTrace(const AnzaDoc& document, Host& host);
