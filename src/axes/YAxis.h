#pragma once
// A vertical axis: angle 90, named "Y-Axis n", ticks oriented for the left of a plot.
#include "axes/Axis.h"

class YAxis : public Axis {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }

    // Used when loading: 4 inches, 0 to 1, automatic limits.
    YAxis();
    // A new trace's axis: the length setting "YAxisLength", 0 to 1, the default label font.
    explicit YAxis(PageView* view);
    // An axis for data from startValue to endValue, laid out at once (see Axis).
    YAxis(PageView* view, double startValue, double endValue, float lengthInches, float xInches, float yInches);

    // "Y-Axis n" with the program-wide counter of Y axes.
    void MakeDefaultName() override;
    // Axis::AutoTicks, then with automatic ticks the orientation from "TickDir" and
    // "LabelSpacing": marks right (inward) or left, labels to the left.
    void AutoTicks() override;
};
