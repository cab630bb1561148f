#pragma once
// The two-column text export of a trace's data.
#include <string>

class Trace;

// The text of the export: for each row of the trace in file order, the X value, two blanks and
// the Y value, each with the shortest "%g" of at least six significant digits that reads back as
// the same double, every line ending with CR LF.
std::string TraceDataText(Trace& trace);

// Writes TraceDataText to path as one whole file (StagedFile), so a failure leaves a previous
// file as it was; raises a file failure when it cannot be written.
void WriteData(Trace& trace, const std::string& path);
