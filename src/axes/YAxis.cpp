/*
 * Builds a vertical axis on top of Axis: every constructor passes through the default one, which
 * sets the angle, before a shared helper fills in the rest.
 */
#include "axes/YAxis.h"

#include "model/ProgramState.h"

const RuntimeClass& YAxis::Class()
{
    static const RuntimeClass c{"YAxis", 0, &CreateObject<YAxis>};
    return c;
}

YAxis::YAxis() : Axis(90, 4.0f) {}

YAxis::YAxis(PageView* view) : YAxis() { ConstructForView(view, SettingsOf(view).yAxisLength); }

YAxis::YAxis(PageView* view, double startValue, double endValue, float lengthInches, float xInches, float yInches)
    : YAxis()
{
    ConstructForData(view, startValue, endValue, lengthInches, xInches, yInches);
}

void YAxis::MakeDefaultName()
{
    MakeCountedName("Y-Axis ", &ProgramState::yAxisNames);
}

void YAxis::AutoTicks()
{
    Axis::AutoTicks();
    if (!ticks.autoTicks)
        return;
    const Settings& settings = SettingsOf(owner);
    // Here 0 points right, into the plot, and any nonzero tickDir gives 180, away from it.
    ticks.tickAngle = settings.tickDir == 0 ? 0 : 180;
    ticks.labelOffsetX = -settings.labelSpacing;
    ticks.labelOffsetY = 0.0f;
}
