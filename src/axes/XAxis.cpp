/*
 * Builds a horizontal axis on top of Axis: every constructor passes through the default one, which
 * sets the angle, before a shared helper fills in the rest.
 */
#include "axes/XAxis.h"

#include "model/ProgramState.h"

const RuntimeClass& XAxis::Class()
{
    static const RuntimeClass c{"XAxis", 0, &CreateObject<XAxis>};
    return c;
}

XAxis::XAxis() : Axis(0, 1.0f) {}

XAxis::XAxis(PageView* view) : XAxis() { ConstructForView(view, SettingsOf(view).xAxisLength); }

XAxis::XAxis(PageView* view, double startValue, double endValue, float lengthInches, float xInches, float yInches)
    : XAxis()
{
    ConstructForData(view, startValue, endValue, lengthInches, xInches, yInches);
}

void XAxis::MakeDefaultName()
{
    MakeCountedName("X-Axis ", &ProgramState::xAxisNames);
}

void XAxis::AutoTicks()
{
    Axis::AutoTicks();
    if (!ticks.autoTicks)
        return;
    const Settings& settings = SettingsOf(owner);
    // Angles run counter-clockwise from +x, so 90 points up into the plot; any nonzero tickDir
    // gives -90.
    ticks.tickAngle = settings.tickDir == 0 ? 90 : -90;
    ticks.labelOffsetX = 0.0f;
    ticks.labelOffsetY = -settings.labelSpacing;
}
