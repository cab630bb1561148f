#include "document/DerivedTraceColours.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "document/AnzaDoc.h"
#include "document/FitCommand.h"
#include "document/SmoothCommand.h"
#include "model/HeadlessPageView.h"
#include "model/Settings.h"
#include "support/MemoryLog.h"
#include "support/MemoryProfile.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"

namespace {

// A graph holding one trace drawn with a red dashed pen 2 wide and symbols, on fixed axes.
class DerivedTraceColoursTest : public testing::Test {
protected:
    DerivedTraceColoursTest() : measuring(RecordingDC::ScreenCaps(10, 10), {960, 960}), view(&document, measuring, {960, 960})
    {
        auto xAxis = std::make_unique<XAxis>(&view, 0.0, 10.0, 5.0f, 1.0f, 1.0f);
        auto yAxis = std::make_unique<YAxis>(&view, 0.0, 100.0, 4.0f, 1.0f, 1.0f);
        xAxis->autoLimits = yAxis->autoLimits = 0;
        Trace settings;
        settings.xAxis = xAxis.get();
        settings.yAxis = yAxis.get();
        settings.pen = PenDescription::Make(PenStyle::Dash, 2, MakeColor(255, 0, 0));
        settings.symbolFont = FontDescription{};
        std::vector<double> xs, ys;
        for (int i = 0; i < 12; ++i) {
            xs.push_back(i);
            ys.push_back(3.0 * i + (i % 3));
        }
        auto trace = std::make_unique<MemTrace>(settings, xs, ys);
        trace->name = "1-RUN1.DAT";
        source = trace.get();
        document.objects.AddIfAbsent(std::move(trace));
        document.objects.AddIfAbsent(std::move(xAxis));
        document.objects.AddIfAbsent(std::move(yAxis));
        document.Refresh();
    }

    // A linear fit over every point with residuals and the confidence band: the traces it added,
    // in the order they were appended.
    std::vector<Trace*> FitWithExtras()
    {
        FitRequest request;
        request.xStart = 0;
        request.xEnd = 11;
        request.options.residuals = request.options.bands = true;
        const size_t before = document.objects.GetCount();
        EXPECT_NE(FitTrace(document, *source, request, host, log).trace, nullptr);
        std::vector<Trace*> added;
        for (size_t n = before + 1; n <= document.objects.GetCount(); ++n)
            if (auto* trace = dynamic_cast<Trace*>(document.objects.GetAt(n)))
                added.push_back(trace);
        EXPECT_EQ(added.size(), 4u);  // fit, residuals, low and high bound
        return added;
    }

    ScriptedHost host;
    ScriptedDialogs dialogs;
    ProgramState programState;
    MemoryLog log;
    AnzaDoc document{dialogs.With(host), programState};
    RecordingDC measuring;
    HeadlessPageView view;
    Trace* source = nullptr;
};

Color LineColour(const Trace& trace) { return trace.pen ? trace.pen->GetColor() : InvalidColor; }

}

// Off (the default): every added trace keeps the copy of the source's pen and symbols; the band
// is the source's colour dashed thin.
TEST_F(DerivedTraceColoursTest, OffTheAddedTracesKeepTheSourcesLook)
{
    ASSERT_FALSE(programState.settings.derivedTraceColours);
    const std::vector<Trace*> added = FitWithExtras();
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0]->pen, source->pen);
    EXPECT_EQ(added[1]->pen, source->pen);
    EXPECT_TRUE(added[0]->symbolFont.has_value());
    EXPECT_EQ(added[2]->pen, PenDescription::Make(PenStyle::Dash, 0, MakeColor(255, 0, 0)));
    const SmoothOutcome smoothed = SmoothCommand(document, *source, 3, host);
    ASSERT_NE(smoothed.trace, nullptr);
    EXPECT_EQ(smoothed.trace->pen, source->pen);
    EXPECT_TRUE(host.messages.empty());
}

// On: the fitted curve, the residuals and the band (both bounds, dashed) take the palette's
// colours in turn, solid lines of the source's width without symbols; the next fit and a smooth
// go on from there; a colour a trace already draws in is skipped.
TEST_F(DerivedTraceColoursTest, OnEachAddedTraceTakesTheNextUnusedPaletteColour)
{
    programState.settings.derivedTraceColours = true;
    source->pen = PenDescription::Make(PenStyle::Dash, 2, DerivedTracePalette[1]);
    const std::vector<Trace*> added = FitWithExtras();
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0]->pen, PenDescription::Make(PenStyle::Solid, 2, DerivedTracePalette[0]));
    EXPECT_FALSE(added[0]->symbolFont.has_value());
    EXPECT_EQ(added[1]->pen, PenDescription::Make(PenStyle::Solid, 2, DerivedTracePalette[2]));
    EXPECT_FALSE(added[1]->symbolFont.has_value());
    for (const Trace* bound : {added[2], added[3]}) {
        EXPECT_EQ(bound->pen, PenDescription::Make(PenStyle::Dash, 0, DerivedTracePalette[3]));
        EXPECT_FALSE(bound->symbolFont.has_value());
    }
    EXPECT_EQ(LineColour(*FitWithExtras()[0]), DerivedTracePalette[4]);
    const SmoothOutcome smoothed = SmoothCommand(document, *source, 3, host);
    ASSERT_NE(smoothed.trace, nullptr);
    EXPECT_EQ(LineColour(*smoothed.trace), DerivedTracePalette[7]);
    EXPECT_EQ(smoothed.trace->pen->Style(), int(PenStyle::Solid));
    EXPECT_TRUE(host.messages.empty());
}

// Once every palette colour is in use the palette is handed out in turn from the trace count.
TEST_F(DerivedTraceColoursTest, AllColoursInUseGoRoundThePalette)
{
    programState.settings.derivedTraceColours = true;
    DerivedTraceColours colours(document);
    for (size_t i = 0; i < DerivedTracePalette.size(); ++i)
        EXPECT_EQ(colours.Next(), DerivedTracePalette[i]);
    // One trace in the document and eight handed out: the tenth trace takes the palette's second.
    EXPECT_EQ(colours.Next(), DerivedTracePalette[(1 + 8) % 8]);
}

// The setting's key is written only while it is on, and read back.
TEST(DerivedTraceColoursSetting, TheKeyIsWrittenOnlyWhileOn)
{
    MemoryProfile profile;
    Settings settings;
    settings.WriteSettings(profile);
    EXPECT_FALSE(profile.Find("Settings", "DerivedTraceColours").has_value());
    settings.derivedTraceColours = true;
    settings.WriteSettings(profile);
    EXPECT_EQ(profile.Find("Settings", "DerivedTraceColours"), "1");
    Settings read;
    read.ReadSettings(profile);
    EXPECT_TRUE(read.derivedTraceColours);
    settings.derivedTraceColours = false;
    settings.WriteSettings(profile);
    EXPECT_FALSE(profile.Find("Settings", "DerivedTraceColours").has_value());
}
