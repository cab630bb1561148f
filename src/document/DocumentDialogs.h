#pragma once
// The dialogs of the graph document's commands: the Format Object chooser, the Error Bar dialog,
// the inputs of the fit and smoothing commands and Format OLE Object; and ProgramDialogs, the one object that
// implements every object dialog of the core (see model/Dialogs.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "axes/AxisDialogs.h"
#include "data/TraceDialogs.h"
#include "document/FitCommand.h"
#include "model/Dialogs.h"

// What the Error Bar dialog shows: the name parts (no directory) of the trace's data file and of
// the error file, the error file's column count (its list holds "1" ... columnCount) and the
// selected column, from 1 (0: no entry selected, the point numbers). Returned, remove tells that
// "Remove Error Bars" ended the dialog.
struct ErrorBarChoice {
    std::string dataFileName;   // the names shown (DisplayName), the file system's bytes
    std::string errorFileName;  // empty without an error file
    int columnCount = 0;
    int column = 0;
    bool remove = false;
};

// "Change Error File" of the Error Bar dialog: asks for the file itself and returns what the
// dialog shows next, or nothing when the dialog keeps its error file.
using ErrorBarChange = std::function<std::optional<ErrorBarChoice>()>;

// The fields of Format OLE Object (dialog 101) for an embedded object.
struct OleObjectFormat {
    float x = 0.0f;  // bottom-left corner, page inches (-10000 .. 10000 in the unit shown)
    float y = 0.0f;
    double angle = 0.0;  // degrees counter-clockwise, -360 .. 360
    int xScale = 100;    // percent, 1 .. OleObjectFormat::ScaleLimit
    int yScale = 100;
    // The largest scale the stored record holds (int16).
    static constexpr int ScaleLimit = 32767;
};

// The fields of Format Legend: which traces a legend lists, in which order, its font, frame and
// size.
struct LegendFormat {
    std::vector<std::string> names;  // every trace of the graph, in the graph's order
    std::vector<int> listed;         // indices into names, in row order, each at most once
    FontDescription font;
    bool frame = true;
    int scale = 100;  // percent of every size of the box
};

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;

    // The Format Object dialog (1200): one of names (the page objects' names as ListBoxEntries
    // gives them: sorted, none empty) chosen, or nothing on Cancel or OK without a selection.
    virtual std::optional<std::string> ChooseObject(const std::vector<std::string>& names) = 0;
    // The Error Bar dialog opened on initial; its "Change Error File" button calls change. The
    // dialog's last state with the chosen column (0 <= column <= columnCount) on OK or "Remove
    // Error Bars"; nothing on Cancel.
    virtual std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change) = 0;
    // The fit dialog of initial.model (109 for the polynomial, 110 captioned with the model's
    // text otherwise) opened on initial, its fit options as last confirmed ("Weight by error
    // bars" enabled only when errorBars, the trace having them): the values confirmed, within
    // the dialog's limits, or nothing on Cancel.
    virtual std::optional<FitRequest> Fit(const FitRequest& initial, bool errorBars) = 0;
    // The Smooth dialog (112): the window size confirmed, 3 ... limit, or nothing on Cancel.
    virtual std::optional<int> SmoothWindow(int initial, int limit) = 0;
    // Format OLE Object (101) opened on initial: the values confirmed, within the dialog's
    // limits, or nothing on Cancel.
    virtual std::optional<OleObjectFormat> FormatOleObject(const OleObjectFormat& initial) = 0;
    // Format Legend opened on initial: the traces listed and their order, the font, the frame and
    // the size (within the legend's scale range) confirmed, or nothing on Cancel.
    virtual std::optional<LegendFormat> FormatLegend(const LegendFormat& initial) = 0;
};

// Every object dialog of the core in one object, as the program implements them.
class ProgramDialogs : public AxisDialogs, public TraceDialogs, public DocumentDialogs {
public:
    // The bundle a document is made with: host and these dialogs (both must outlive it).
    Dialogs With(Host& host) { return {host, *this, *this, *this}; }
};
