#pragma once
// plotanza as a desktop program: hands a file to the program already running, or starts the
// windows and runs until the main window closes.
#include <string>
#include <vector>

#include "model/ProgramState.h"

// arguments are the command line after the program's name; program is the run's state, owned by
// main(). Returns the exit status.
int RunDesktopProgram(int& argc, char** argv, const std::vector<std::string>& arguments, ProgramState& program);
