#pragma once
// The dialogs that edit an axis: Format Axes, Format Ticks and Labels, Axis Title, and the
// Select Axis chooser. They show the values given, collect what the person types and return it;
// buttons that act on the axis while a dialog is open call back into the core. Lengths and
// positions are in inches (a dialog shows and reads them in the unit setting), fonts are
// descriptions with heights in 1/1000 inch (a dialog converts for its font chooser). The core
// side (AxisEditing.cpp) keeps the backup, restores it on Cancel and applies OK.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "axes/tickstruct.h"
#include "model/Dialogs.h"
#include "platform/Color.h"
#include "platform/FontDescription.h"

// The fields of Format Axes (dialog 300).
struct AxisFormat {
    std::string name;
    float length = 0.0f;  // inches
    float x = 0.0f;       // origin, inches
    float y = 0.0f;
    double start = 0.0;
    double end = 0.0;
    bool autoLimits = false;  // the Auto box; meaningful only when the axis has data
    // The Log box; nothing while it is disabled (a limit that is not above 0).
    std::optional<bool> logScale;
};

struct FormatAxesInitial {
    AxisFormat values;
    // The range plotted along the axis (shown as smallest and largest value); nothing when no
    // trace plots along it, and then the Auto box shows its indeterminate state.
    std::optional<std::pair<double, double>> dataRange;
};

// What the buttons of Format Axes do; they act on the axis at once.
struct FormatAxesActions {
    // The Auto box turned on (only with data): the axis takes automatic limits and ticks now;
    // the values to show next (start and end changed).
    std::function<AxisFormat()> autoLimits;
    // "&Title...": the Axis Title dialog on the axis's title, made when it has none.
    std::function<void()> title;
    // "Ticks and &Labels ...": Format Ticks and Labels on the axis.
    std::function<void()> ticks;
    // OK pressed with these values: why it is refused (equal limits, a name in use), or
    // nothing when the dialog may close.
    std::function<std::optional<DialogRefusal>(const AxisFormat&)> check;
};

// The fields of the Axis Title dialog (114).
struct TitleFormat {
    std::string text;
    float distance = 0.0f;  // inches, -10 .. 10 in the unit shown
    FontDescription font;   // escapement carries the rotation; keep it across the font chooser
    Color color = 0;
};

class AxisDialogs {
public:
    virtual ~AxisDialogs() = default;

    // Format Axes: the values confirmed (they passed actions.check), or nothing on Cancel.
    virtual std::optional<AxisFormat> FormatAxes(const FormatAxesInitial& initial,
                                                 const FormatAxesActions& actions) = 0;
    // Format Ticks and Labels (caption "Format Ticks- " + axisName) on a working copy of the
    // axis's ticks. automaticLayout previews "Auto&matic Ticks": the layout the axis would
    // choose for the given working copy, leaving the axis as it is. The working copy confirmed,
    // with the label font, size and colour as chosen, or nothing on Cancel.
    virtual std::optional<tickstruct> FormatTicks(
        const std::string& axisName, const tickstruct& initial,
        const std::function<tickstruct(const tickstruct&)>& automaticLayout) = 0;
    // The Axis Title dialog: the values confirmed, or nothing on Cancel.
    virtual std::optional<TitleFormat> FormatTitle(const TitleFormat& initial) = 0;
    // Select Axis (600) over names (sorted, none empty): the chosen name, or nothing on Cancel
    // or OK without a selection.
    virtual std::optional<std::string> SelectAxis(const std::vector<std::string>& names) = 0;
};
