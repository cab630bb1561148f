#pragma once
// The dialogs that edit a trace: File Settings (400) and Line Settings (900), and the Select
// Data Set chooser. They show the values given, collect what the person types and return it;
// buttons that act on the trace or the axes while File Settings is open call back into the core.
// Positions and widths are in inches (a dialog shows and reads them in the unit setting); fonts
// are descriptions with heights in 1/1000 inch (a dialog converts for its font chooser). The
// core side (TraceEditing.cpp) keeps the backup, restores it on Cancel and applies OK.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTextDescription.h"
#include "model/Dialogs.h"
#include "platform/Color.h"
#include "platform/FontDescription.h"

// The fields of File Settings.
struct TraceFormat {
    int xColumn = 0;  // 0: the point numbers; 1 .. column count: a column of the data file
    int yColumn = 0;
    std::string name;  // the description
    float x = 0.0f;    // the trace origin, inches
    float y = 0.0f;
    std::string xAxis;  // the axis names selected in the two axis lists; empty: none selected
    std::string yAxis;
    bool sortOnX = false;
};

struct FileSettingsInitial {
    TraceFormat values;
    std::string path;  // the data file's full path: the caption
    int columnCount = 0;
    long rowCount = 0;
    std::vector<std::string> axisNames;  // every axis of the document (both lists hold all)
    // Open Data File: how the file was read, shown beside the fields, and the names of its
    // columns in the column lists ("2: voltage"); none otherwise.
    std::optional<DataFilePreview> preview;
};

// What the controls of File Settings ask and do; those that act do so at once, and a later
// Cancel undoes only what was done to the trace.
struct FileSettingsActions {
    // Smallest and largest value of column (0: the point numbers), shown under the column lists.
    std::function<std::pair<double, double>(int column)> columnRange;
    // The origin (x, y inches) of the axis named, shown when it is selected: x for the X-axis
    // list, y for the Y-axis list.
    std::function<std::pair<float, float>(const std::string& axis)> axisOrigin;
    // "Edit...": Format Axes on the axis named.
    std::function<void(const std::string& axis)> editAxis;
    // "New..." for X (xDirection) or Y: a new axis for the trace's data of the chosen columns,
    // formatted in Format Axes and added to the document when confirmed. Its name, to add to
    // both lists and select, or nothing when cancelled.
    std::function<std::optional<std::string>(bool xDirection, int xColumn, int yColumn)> newAxis;
    // "&Linetype...": Line Settings on the trace.
    std::function<void()> lineType;
    // "A&xes...": the chosen columns taken by the trace, then Select Axis over all axes and
    // Format Axes on the one chosen.
    std::function<void(int xColumn, int yColumn)> axes;
    // OK pressed with these values: why it is refused (a description in use), or nothing.
    std::function<std::optional<DialogRefusal>(const TraceFormat&)> check;
};

// What Line Settings shows and returns.
struct LineFormat {
    enum class Draws { Line, Symbols, Both };
    Draws draws = Draws::Line;
    int16_t penStyle = 0;  // 0 solid .. 4 dash-dot-dot: the type list's index
    bool thin = true;      // one device pixel wide; otherwise width
    float width = 0.0f;    // inches; not above 0 gives 0.05 inch
    Color lineColor = 0;
    FontDescription symbolFont;  // the trace's, or the default symbol font of the settings
    int16_t symbolPointSize = 0;  // tenths of a point
    Color symbolColor = 0;
    uint8_t symbolChar = 0;  // 32 .. 255; 0: nothing selected in the list
};

class TraceDialogs {
public:
    virtual ~TraceDialogs() = default;

    // File Settings: the values confirmed (they passed actions.check), or nothing on Cancel.
    virtual std::optional<TraceFormat> FileSettings(const FileSettingsInitial& initial,
                                                    const FileSettingsActions& actions) = 0;
    // Line Settings: the values confirmed, or nothing on Cancel.
    virtual std::optional<LineFormat> LineSettings(const LineFormat& initial) = 0;
    // Select Data Set (550) over names (sorted, none empty): the chosen name, or nothing on
    // Cancel or OK without a selection.
    virtual std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) = 0;
};
