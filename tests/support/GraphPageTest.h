#pragma once
// A graph for tests of page objects and analyses: a document on a 10 x 10 inch page at exactly
// 96 pixels per inch (one pixel is 1000 / 96 logical units; the page origin is the client's
// bottom-left corner (0, 960)), with data files written to a temporary folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/HeadlessPageView.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedHost.h"

class GraphPageTest : public testing::Test {
protected:
    GraphPageTest() : measuring(RecordingDC::ScreenCaps(10, 10), {960, 960}), view(&document, measuring, {960, 960}) {}

    // Writes text to the file name of the test's folder; returns its full path.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = (directory / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // Writes and reads the data file name and adds it to the document's files.
    ColumnFile& AddFile(const std::string& name, const std::string& text)
    {
        auto file = std::make_unique<ColumnFile>(WriteFile(name, text));
        EXPECT_TRUE(file->ReadData());
        return document.files.AddFile(std::move(file));
    }

    // Appends a trace made with its own new axes: the trace, then its X and Y axis.
    Trace& Append(Trace::NewTrace made)
    {
        Trace& trace = *made.trace;
        document.objects.AddIfAbsent(std::move(made.trace));
        document.objects.AddIfAbsent(std::move(made.xAxis));
        document.objects.AddIfAbsent(std::move(made.yAxis));
        return trace;
    }

    ScratchDirectory scratch;
    const std::filesystem::path directory = scratch.Folder();
    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState programState;
    AnzaDoc document{ui, programState};
    RecordingDC measuring;
    HeadlessPageView view;
};
