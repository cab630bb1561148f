#pragma once
// A graph for the analysis tests: a document on a 10 x 10 inch page at 96 pixels per inch (one
// pixel is 1000 / 96 logical units; the page origin is the client's bottom-left corner), data
// files written to a temporary folder, and traces on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "model/AnzaDoc.h"
#include "model/HeadlessPageView.h"
#include "model/NumberFormat.h"
#include "support/MemoryLog.h"
#include "support/RecordingDC.h"
#include "support/ScriptedHost.h"

class TraceAnalysisTest : public testing::Test {
protected:
    TraceAnalysisTest() : measuring(RecordingDC::ScreenCaps(10, 10), {960, 960}), view(&document, measuring, {960, 960})
    {
        std::filesystem::create_directories(directory);
    }
    ~TraceAnalysisTest() override { std::filesystem::remove_all(directory); }

    // A trace plotting ys against xs from a new data file, named name; on new axes, or on the axes
    // of sharing.
    Trace& AddTrace(const std::vector<double>& xs, const std::vector<double>& ys, const std::string& name,
                    Trace* sharing = nullptr)
    {
        std::string text;
        for (size_t i = 0; i < xs.size(); ++i)
            text += FormatRoundTrip(xs[i], 17) + " " + FormatRoundTrip(ys[i], 17) + "\n";
        const std::string path = (directory / ("data" + std::to_string(++files) + ".dat")).string();
        std::ofstream(path) << text;
        auto file = std::make_unique<ColumnFile>(path);
        EXPECT_TRUE(file->ReadData());
        ColumnFile& added = document.files.AddFile(std::move(file));

        Trace* trace = nullptr;
        if (sharing) {
            auto made = std::make_unique<Trace>(&view, added, *sharing->xAxis, *sharing->yAxis);
            trace = made.get();
            document.objects.AddIfAbsent(std::move(made));
        } else {
            Trace::NewTrace made = Trace::MakeWithNewAxes(&view, added);
            trace = made.trace.get();
            document.objects.AddIfAbsent(std::move(made.trace));
            document.objects.AddIfAbsent(std::move(made.xAxis));
            document.objects.AddIfAbsent(std::move(made.yAxis));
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
        trace.Draw(dc);
    }

    // A context of the view's window with the page mapping prepared.
    std::unique_ptr<RecordingDC> ViewDC()
    {
        auto dc = std::make_unique<RecordingDC>(measuring.Caps(), Size{960, 960});
        view.PrepareDC(*dc);
        return dc;
    }

    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("plotanza-analysis-" + std::to_string(::getpid()));
    int files = 0;
    ScriptedHost host;
    MemoryLog log;
    AnzaDoc document{host};
    RecordingDC measuring;
    HeadlessPageView view;
};
