#pragma once
// A horizontal axis: angle 0, named "X-Axis n", ticks oriented for the bottom of a plot.
#include "axes/Axis.h"

class XAxis : public Axis {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }

    // Used when loading: 1 inch, 0 to 1, automatic limits.
    XAxis();
    // A new trace's axis: the length setting "XAxisLength", 0 to 1, the default label font.
    explicit XAxis(PageView* view);
    // An axis for data from startValue to endValue, laid out at once (see Axis).
    XAxis(PageView* view, double startValue, double endValue, float lengthInches, float xInches, float yInches);

    // "X-Axis n" with the program-wide counter of X axes.
    void MakeDefaultName() override;
    // Axis::AutoTicks, then with automatic ticks the orientation from "TickDir" and
    // "LabelSpacing": marks up (inward) or down, labels below.
    void AutoTicks() override;
};
