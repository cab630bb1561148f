#pragma once
// The command line of plotanza's batch mode:
//   plotanza [options] INPUT...
// INPUT is a graph file (.pnz) or a data file; the steps run in command-line order after the
// inputs are loaded, exports last.
#include <optional>
#include <string>
#include <vector>

struct BatchStep {
    enum class Kind { WriteData, Export };
    Kind kind;
    std::string path;
};

struct BatchOptions {
    std::vector<std::string> inputs;
    std::vector<BatchStep> steps;       // in command-line order; exports are run after the rest
    int dpi = 96;                       // resolution of PNG exports
    std::optional<std::pair<int, int>> columns;  // X and Y column of traces made from data files
};

// The options of args (without the program name), or an error text for a command line that
// cannot be run.
struct ParsedBatch {
    std::optional<BatchOptions> options;
    std::string error;
};
ParsedBatch ParseBatchOptions(const std::vector<std::string>& args);

// The usage text printed for a wrong command line.
const char* BatchUsage();
