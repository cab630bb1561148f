#pragma once
// plotanza as a desktop program: hands a file to the program already running, or starts the
// windows and runs until the main window closes.
#include <string>
#include <vector>

// arguments are the command line after the program's name. Returns the exit status.
int RunDesktopProgram(int& argc, char** argv, const std::vector<std::string>& arguments);
