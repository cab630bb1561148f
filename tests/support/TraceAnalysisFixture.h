#pragma once
// The graph of the analysis tests (see GraphPageTest), with traces on data written from values
// and a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/HeadlessPageView.h"
#include "base/NumberFormat.h"
#include "support/MemoryLog.h"
#include "support/RecordingDC.h"
#include "support/GraphPageTest.h"
#include "support/ScriptedHost.h"

class TraceAnalysisTest : public GraphPageTest {
protected:
    // A trace plotting ys against xs from a new data file, named name; on new axes, or on the axes
    // of sharing.
    Trace& AddTrace(const std::vector<double>& xs, const std::vector<double>& ys, const std::string& name,
                    Trace* sharing = nullptr)
    {
        std::string text;
        for (size_t i = 0; i < xs.size(); ++i)
            text += FormatRoundTrip(xs[i], 17) + " " + FormatRoundTrip(ys[i], 17) + "\n";
        ColumnFile& added = AddFile("data" + std::to_string(++files) + ".dat", text);

        Trace* trace = nullptr;
        if (sharing) {
            auto made = std::make_unique<Trace>(&view, added, *sharing->xAxis, *sharing->yAxis);
            trace = made.get();
            document.objects.AddIfAbsent(std::move(made));
        } else {
            trace = &Append(Trace::MakeWithNewAxes(&view, added));
        }
        trace->name = name;
        return *trace;
    }

    // Fixed axes from the point (left, bottom) inches: X 0 .. 10 over 5 inches (96 pixels per
    // 2 units), Y 0 .. 100 over 4 inches (96 pixels per 25 units). Then the trace is drawn, which
    // sets its mapping.
    void FixAxes(Trace& trace, float left = 1.0f, float bottom = 1.0f)
    {
        for (Axis* axis : {trace.xAxis, trace.yAxis}) {
            axis->x = left;
            axis->y = bottom;
            axis->autoLimits = 0;
            axis->start = 0.0;
            axis->end = axis == trace.xAxis ? 10.0 : 100.0;
            axis->length = axis == trace.xAxis ? 5.0f : 4.0f;
            axis->ComputeScale();
        }
        Draw(trace);
    }

    void Draw(Trace& trace)
    {
        RecordingDC dc(measuring.Caps(), {960, 960});
        view.PrepareDC(dc);
        trace.Recalculate();  // its part of the layout pass a view runs before it paints
        trace.Draw(dc);
    }

    // A context of the view's window with the page mapping prepared.
    std::unique_ptr<RecordingDC> ViewDC()
    {
        auto dc = std::make_unique<RecordingDC>(measuring.Caps(), Size{960, 960});
        view.PrepareDC(*dc);
        return dc;
    }

    int files = 0;
    MemoryLog log;
};
