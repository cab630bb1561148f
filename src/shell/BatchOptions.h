#pragma once
// The command line of plotanza's batch mode:
//   plotanza [options] INPUT...
// INPUT is a graph file (.pnz) or a data file; the steps run in command-line order after the
// inputs are loaded, exports last.
#include <optional>
#include <string>
#include <vector>

#include "analysis/FitModels.h"
#include "document/FitCommand.h"

// The axis of the current trace that an axis step formats.
enum class BatchAxis { X, Y };

struct BatchStep {
    enum class Kind {
        Trace, Fit, Interpolate, Integrate, Smooth, ErrorBars, WriteData, Export, Label, Legend,
        // Format Axes, Format Ticks and Labels and Axis Title on an axis of the current trace
        AxisLog, AxisLimits, AxisTitle,
        // Line Settings on the current trace
        Color, LineStyle, LineWidth, Symbol,
    };
    Kind kind;
    std::string text;        // Trace: the name; ErrorBars: the error file (empty: the trace's
                             // own file); WriteData, Export: the output path; Label: the
                             // stored label; AxisTitle: the title
    FitModel model = FitModel::Polynomial;
    int number = 0;          // Fit: polynomial order; Interpolate: order; Smooth: window;
                             // ErrorBars: column; Color: the colour as stored; LineStyle: the
                             // pen style, 0 solid .. 4 dash-dot-dot, 5 none (symbols only);
                             // Symbol: the character code, 32 .. 255
    double a = 0.0;          // Interpolate: x; Integrate: start; Label: x inches; AxisLimits:
                             // start; LineWidth: inches, 0 thin (one pixel)
    double b = 0.0;          // Integrate: end; Label: y inches; AxisLimits: end
    BatchAxis axis = BatchAxis::X;  // the axis steps' axis
    FitOptions fitOptions = {};     // Fit: the fit options given before it
};

// The widest line a trace's pen can store: 32767 logical units of 1/1000 inch.
constexpr double MaximumLineWidthInches = 32.767;

// plotanza --thumbnail INPUT OUTPUT SIZE, for file managers: a PNG of the graph INPUT's page.
struct ThumbnailRequest {
    std::string output;
    int size = 0;  // pixels on the longer side, 1 to MaximumThumbnailSize
};
constexpr int MaximumThumbnailSize = 4096;

struct BatchOptions {
    std::vector<std::string> inputs;
    std::optional<ThumbnailRequest> thumbnail;          // a thumbnail of inputs[0] and nothing else
    std::vector<BatchStep> steps;                       // in command-line order
    int dpi = 96;                                       // resolution of PNG exports
    bool crop = false;                                  // page exports hold the drawn area only
    std::optional<std::pair<int, int>> columns;         // X and Y column of traces from data files
    std::optional<std::pair<double, double>> fitRange;  // X range of the fits; none: the data's
    int fitPoints = 60;                                 // even X values of a fitted trace
    bool fitUseX = false;                               // fitted trace at the data's X values
    bool answerYes = false;                             // questions answered Yes/OK
    std::string logPath = "-";                          // the log lines; "-" standard output
    int digits = 6;                                     // significant digits of logged numbers
    std::optional<std::string> commentPrefix;           // data files' comment prefix; none: the profile's
    std::optional<std::string> describe;                // the data file whose reading is described, alone
};

// The options of args (without the program name), or what else the command line asks for.
// An option takes its value as the next argument ("--log out.txt"), which must not look like an
// option (start with "--"), or after "=" ("--log=out.txt"), where any value is taken as it is.
struct ParsedBatch {
    enum class Request {
        Run,      // options holds the run
        Help,     // --help or -h: print the usage to standard output
        Version,  // --version: print the version to standard output
        Wrong,    // error says what is wrong with the command line
    };
    Request request = Request::Wrong;
    std::optional<BatchOptions> options;
    std::string error;
};
ParsedBatch ParseBatchOptions(const std::vector<std::string>& args);

// Whether args ask for batch mode (or its help or version) rather than the desktop program:
// one of them is an option ("--" and more) or "-h".
bool IsBatchCommandLine(const std::vector<std::string>& args);

// The usage text, printed for --help and after a wrong command line.
const char* BatchUsage();
// "plotanza VERSION", printed for --version.
std::string BatchVersion();
