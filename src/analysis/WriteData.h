#pragma once
// The two-column text export of a trace's data.
#include <string>

class Trace;

// Writes, for each row of the trace in file order, the X value, two blanks and the Y value,
// each with the shortest "%g" of at least six significant digits that reads back as the same
// double, ending every line with CR LF. The file is replaced through a temporary file, so a
// failure leaves a previous file as it was; raises a file failure when it cannot be written.
void WriteData(Trace& trace, const std::string& path);
