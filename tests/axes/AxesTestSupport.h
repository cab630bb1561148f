#pragma once
// A document with one scripted data range, shown in a headless 10 x 10 inch view at exactly
// 96 pixels per inch over a recording surface that axes measure and draw on.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "axes/AxesClasses.h"
#include "axes/Axis.h"
#include "model/ProgramState.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "model/HeadlessPageView.h"
#include "model/oledoc.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"

class RangeDocument : public oledoc {
public:
    using oledoc::oledoc;
    bool DataRangeForAxis(const Axis*, double& minimum, double& maximum) const override
    {
        if (!range)
            return false;
        minimum = range->first;
        maximum = range->second;
        return true;
    }
    std::optional<std::pair<double, double>> range;
};

class AxesTest : public ::testing::Test {
protected:
    // The device rectangle of a logical one, corner by corner.
    Rect ToDevice(const Rect& logical) const { return dc.LPtoDP(logical); }

    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState programState;  // the test's own: settings changed here reach no other test
    RangeDocument document{ui, programState};
    RecordingDC dc{RecordingDC::ScreenCaps(10.0, 10.0), {960, 960}};
    HeadlessPageView view{&document, dc, {960, 960}};
};

inline ClassRegistry AxesRegistry()
{
    ClassRegistry registry;
    RegisterAxesClasses(registry);
    return registry;
}

inline std::vector<uint8_t> Stored(CObject& object)
{
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    object.Serialize(ar);
    return bytes;
}
