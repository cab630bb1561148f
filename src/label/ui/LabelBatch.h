#pragma once
// glyphora's batch mode, which needs no display and never waits:
//   glyphora [--export OUT]... [--dpi N] FILE.gly
// OUT ending in .gly stores the label again (unedited, the same bytes); .png, .svg and .pdf write
// the picture a client draws, at the label's angle (PNG at N dots per inch, 96 by default, and
// at most 100 megapixels).
#include <optional>
#include <string>
#include <vector>

namespace label {

struct LabelBatchOptions {
    std::string input;
    std::vector<std::string> exports;
    int dpi = 96;
};

// The options of args (without the program name), or an error text.
struct ParsedLabelBatch {
    std::optional<LabelBatchOptions> options;
    std::string error;
};
ParsedLabelBatch ParseLabelBatch(const std::vector<std::string>& args);

const char* LabelBatchUsage();

// Runs the batch on a QGuiApplication; messages go to standard error as "caption: text" (with the
// failure's detail). 0 when every output was written; 1 otherwise (an input that cannot be read
// writes nothing).
int RunLabelBatch(const LabelBatchOptions& options);

}  // namespace label
