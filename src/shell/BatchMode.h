#pragma once
// plotanza's batch mode: loads the inputs into one graph, runs the steps, writes the outputs.
// Needs no display and never waits for input: questions are answered No/Cancel and messages go
// to the error stream as "caption: text". A QGuiApplication must exist.
#include "model/ProgramState.h"
#include "shell/BatchOptions.h"

// Runs options with the program's state; 0 when every input was opened and every output written,
// 2 when a format dialog refused a step's values, 1 otherwise.
int RunBatch(const BatchOptions& options, ProgramState& program);
