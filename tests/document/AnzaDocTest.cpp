#include "document/AnzaDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "axes/Axis.h"
#include "axes/AxisTitle.h"
#include "axes/XAxis.h"
#include "data/ColumnFile.h"
#include "data/DataTextDescription.h"
#include "data/Trace.h"
#include "document/GraphFile.h"
#include "model/CommandBoundary.h"
#include "base/Failure.h"
#include "model/HeadlessPageView.h"
#include "model/Messages.h"
#include "support/FailingAllocation.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedHost.h"
#include "support/EveryCut.h"

namespace fs = std::filesystem;

namespace {

const char* const ThreeRows = "1 10\n2 20\n3 30\n";

class AnzaDocTest : public ::testing::Test {
protected:
    AnzaDocTest()
        : dc(RecordingDC::ScreenCaps(9, 7), {864, 672}),
          document(std::make_unique<AnzaDoc>(ui, programState)),
          view(std::make_unique<HeadlessPageView>(document.get(), dc, Size{864, 672}))
    {}
    ~AnzaDocTest() override
    {
        view.reset();
        document.reset();
    }

    std::string WriteFile(const std::string& name, const std::string& text, const fs::path& in = {})
    {
        const fs::path path = (in.empty() ? directory : in) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    Trace* Open(const std::string& path, Rect focus = {}, bool selected = false)
    {
        return document->OpenDataFile(path, view.get(), focus, selected);
    }

    // A graph graphs/g.pnz plotting the three-row data file name, written in elsewhere/: where
    // the graph stores the data file, the graph and its folder.
    struct GraphOfData {
        std::string data;
        std::string graph;
        fs::path graphs;
    };
    GraphOfData SaveGraphOfDataElsewhere(const std::string& name)
    {
        GraphOfData made{WriteFile(name, ThreeRows, directory / "elsewhere"), {}, directory / "graphs"};
        Open(made.data);
        fs::create_directories(made.graphs);
        made.graph = (made.graphs / "g.pnz").string();
        SaveGraphFile(*document, made.graph);
        return made;
    }

    // Reopens the document from its file with a fresh view.
    void Reopen(const std::string& path)
    {
        view.reset();
        document = OpenGraphFile(path, ui, programState);
        view = std::make_unique<HeadlessPageView>(document.get(), dc, Size{864, 672});
        document->Refresh();
    }

    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState programState;
    RecordingDC dc;
    std::unique_ptr<AnzaDoc> document;
    std::unique_ptr<HeadlessPageView> view;
    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
};

TEST_F(AnzaDocTest, SameFileTwiceGivesTwoTracesOnOneFile)
{
    const std::string path = WriteFile("run1.dat", ThreeRows);
    Trace* first = Open(path);
    Trace* second = Open(path);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(document->files.GetCount(), 1u);
    EXPECT_EQ(first->file, second->file);
    EXPECT_EQ(document->GetTraces().size(), 2u);
    EXPECT_EQ(document->GetAxes().size(), 2u);  // the second trace shares the first one's axes
    EXPECT_NE(first->name, second->name);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"FileSettings", "FileSettings"}));
}

// The data settings of Open Data File show how the file was read, with the program's comment
// prefix; a file that went meanwhile says why its lines are missing.
TEST_F(AnzaDocTest, OpenDataFileShowsHowTheFileWasRead)
{
    programState.settings.commentPrefix = "#";
    const std::string path = WriteFile("c.dat", "# 1992\n1 2\n3 4\na\nb\nc\nd\n5 6\n");
    std::optional<DataFilePreview> shown;
    dialogs.fileSettings = [&](const FileSettingsInitial& initial, const FileSettingsActions&) {
        shown = initial.preview;
        if (shown)
            fs::remove(path);
        return std::optional(initial.values);
    };
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rowCount, 2);
    EXPECT_EQ(shown->stopLine, 7);
    ASSERT_EQ(shown->head.lines.size(), 7u);
    EXPECT_EQ(shown->head.lines[0].kind, DescribedLine::Kind::Comment);
    EXPECT_EQ(DataSummary(shown->head, shown->rowCount, shown->stopLine),
              "rows: 2, columns: 2, first line of data: 2, the data stop at line 7");
    // The same file again: its first lines cannot be read any more.
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(shown->unreadable, path + ": No such file or directory");
}

// Following: appended rows reach the traces and their automatic axes, a file replaced is read
// again whole, one gone keeps its data and is named; nothing marks the graph modified.
TEST_F(AnzaDocTest, FollowFilesTakesWhatTheFilesBecame)
{
    const std::string path = WriteFile("log.dat", "1 2\n2 3\n");
    Trace* trace = Open(path);
    ASSERT_TRUE(trace);
    document->SetModifiedFlag(false);
    EXPECT_FALSE(document->FollowFiles().changed);
    std::ofstream(path, std::ios::app | std::ios::binary) << "3 9\n4";
    const AnzaDoc::FollowReport grown = document->FollowFiles();
    EXPECT_TRUE(grown.changed);
    EXPECT_EQ(trace->GetPointCount(), 3);
    double minimum = 0, maximum = 0;
    ASSERT_TRUE(document->DataRangeForAxis(trace->yAxis, minimum, maximum));
    EXPECT_EQ(maximum, 9);

    const std::string replacement = WriteFile("new.dat", "5 1\n");
    ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
    EXPECT_TRUE(document->FollowFiles().changed);
    EXPECT_EQ(trace->GetPointCount(), 1);

    ASSERT_EQ(std::remove(path.c_str()), 0);
    const AnzaDoc::FollowReport gone = document->FollowFiles();
    EXPECT_FALSE(gone.changed);
    EXPECT_EQ(gone.gone, std::vector<std::string>{path});
    EXPECT_EQ(trace->GetPointCount(), 1);
    EXPECT_FALSE(document->IsModified());
}

// A followed file opened as a step: the step keeps the columns as they were opened, so the first
// rows appended grow copies; from then on no step holds the columns and they grow in place (not
// copied whole at every follow). Undo and redo of the opening still see the rows it read.
TEST_F(AnzaDocTest, FollowedColumnsGrowInPlaceOnceNoStepHoldsThem)
{
    const std::string path = WriteFile("log.dat", "1 2\n2 3\n");
    Trace* trace = nullptr;
    document->RecordStep("Open Data File", [&] { trace = Open(path); });
    ASSERT_TRUE(trace);
    const DataColumn* opened = trace->yColumn;
    std::ofstream(path, std::ios::app | std::ios::binary) << "3 9\n";
    ASSERT_TRUE(document->FollowFiles().changed);
    EXPECT_NE(trace->yColumn, opened);
    for (int row = 4; row <= 6; ++row) {
        // A copy would be made while the column it copies lives, so it could not be at its place.
        const DataColumn* before = trace->yColumn;
        std::ofstream(path, std::ios::app | std::ios::binary) << row << " " << row * row << "\n";
        ASSERT_TRUE(document->FollowFiles().changed);
        EXPECT_EQ(trace->yColumn, before) << row;
        EXPECT_EQ(trace->GetPointCount(), row);
    }
    EXPECT_EQ(document->history.UndoLabel(), "Open Data File");

    document->history.Undo();
    EXPECT_EQ(document->FirstTrace(), nullptr);
    document->history.Redo();
    ASSERT_NE(document->FirstTrace(), nullptr);
    EXPECT_EQ(document->FirstTrace()->GetPointCount(), 2);
    ASSERT_TRUE(document->FollowFiles().changed);
    EXPECT_EQ(document->FirstTrace()->GetPointCount(), 6);
}

// The name counters belong to the program: its documents count on together, another program's
// documents count from 1.
TEST_F(AnzaDocTest, NameCountersBelongToTheProgram)
{
    const std::string path = WriteFile("run1.dat", ThreeRows);
    ProgramState otherProgram;
    AnzaDoc second(ui, programState);
    AnzaDoc other(ui, otherProgram);
    HeadlessPageView secondView(&second, dc, {864, 672});
    HeadlessPageView otherView(&other, dc, {864, 672});
    const struct {
        AnzaDoc* document;
        PageView* view;
        const char* trace;
        const char* xAxis;
        const char* yAxis;
    } cases[] = {
        {document.get(), view.get(), "1-run1.dat", "X-Axis 1", "Y-Axis 1"},
        {&second, &secondView, "2-run1.dat", "X-Axis 2", "Y-Axis 2"},
        {&other, &otherView, "1-run1.dat", "X-Axis 1", "Y-Axis 1"},
        {document.get(), view.get(), "3-run1.dat", "X-Axis 3", "Y-Axis 3"},
    };
    for (const auto& c : cases) {
        c.document->objects.DeleteAll();
        Trace* trace = c.document->OpenDataFile(path, c.view, {}, false);
        ASSERT_NE(trace, nullptr) << c.trace;
        EXPECT_EQ(trace->name, c.trace);
        EXPECT_EQ(trace->xAxis->name, c.xAxis);
        EXPECT_EQ(trace->yAxis->name, c.yAxis);
    }
}

TEST_F(AnzaDocTest, FocusRectangleWithoutSelectionGivesOwnAxes)
{
    Open(WriteFile("a.dat", ThreeRows));
    Trace* inRect = Open(WriteFile("b.dat", ThreeRows), Rect{100, 100, 400, 300}, false);
    Trace* selected = Open(WriteFile("c.dat", ThreeRows), Rect{100, 100, 400, 300}, true);
    ASSERT_TRUE(inRect && selected);
    const Trace* first = document->FirstTrace();
    EXPECT_NE(inRect->xAxis, first->xAxis);
    EXPECT_EQ(selected->xAxis, first->xAxis);
    EXPECT_EQ(document->GetAxes().size(), 4u);
}

TEST_F(AnzaDocTest, ReadFailuresAreReportedWithTheirTexts)
{
    std::string rows;
    for (int i = 1; i <= 12; ++i)
        rows += std::to_string(i) + " " + std::to_string(i * i) + "\n";
    rows += "a\nb\nc\nd\n13 169\n";
    const std::string broken = WriteFile("broken.dat", rows);
    Trace* partial = Open(broken);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetPointCount(), 12);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error parsing file at line 16");
    EXPECT_EQ(host.messages[0].caption, broken);

    host.messages.clear();
    document->SetModifiedFlag(false);
    const std::string words = WriteFile("words.dat", "a\nb\nc\nd\n1 2\n");
    EXPECT_EQ(Open(words), nullptr);
    EXPECT_EQ(Open((directory / "missing.dat").string()), nullptr);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, LoadString(MessageId::NotADataFile));
    EXPECT_EQ(host.messages[1].text, LoadString(MessageId::NotADataFile));
    EXPECT_EQ(document->files.GetCount(), 1u);
    EXPECT_FALSE(document->IsModified());
}

// Reading a data file shows progress; stopped there, nothing is added or said.
TEST_F(AnzaDocTest, AStoppedReadAddsNothing)
{
    std::string rows;
    for (int i = 0; i < 40000; ++i)
        rows += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    const std::string big = WriteFile("big.dat", rows);
    host.progressStopAfter = 0;
    EXPECT_EQ(Open(big), nullptr);
    EXPECT_EQ(host.progressCaptions, std::vector<std::string>{"Reading big.dat..."});
    EXPECT_GT(host.progressReports, 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(document->files.GetCount(), 0u);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(host.waitCursorDepth, 0);

    host.progressStopAfter = -1;
    Trace* trace = Open(big);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->GetPointCount(), 40000);
}

TEST_F(AnzaDocTest, EmptyGraphIsFourZeroBytes)
{
    EXPECT_EQ(StoreGraph(*document), std::string(4, '\0'));
}

TEST_F(AnzaDocTest, OneTraceGraphLayoutAndByteIdenticalResave)
{
    Open(WriteFile("run1.dat", ThreeRows));
    const std::string bytes = StoreGraph(*document);
    // WORD 1, then the ColumnFile with its class description.
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes.substr(2, 16), std::string("\xFF\xFF\x00\x00\x0A\x00" "ColumnFile", 16));
    // The object list holds three elements; the axes are written inside the trace and then
    // referred to by the back references 6 and 8.
    EXPECT_NE(bytes.find(std::string("\x05\x00" "Trace", 7)), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x06\x00\x08\x00", 4));

    const std::string graph = (directory / "graph.pnz").string();
    SaveGraphFile(*document, graph);
    EXPECT_FALSE(document->IsModified());
    Reopen(graph);
    ASSERT_EQ(document->GetTraces().size(), 1u);
    EXPECT_EQ(document->FirstTrace()->GetPointCount(), 3);
    EXPECT_EQ(StoreGraph(*document), bytes);
}

TEST_F(AnzaDocTest, LoadingRelocatesDataFilesAndAsksForTheRest)
{
    const auto [data, graph, graphs] = SaveGraphOfDataElsewhere("run1.dat");

    // Moved next to the graph: found without a question.
    fs::rename(data, graphs / "run1.dat");
    Reopen(graph);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(document->GetTraces().size(), 1u);

    // Gone: the question names the file in the working directory; No drops its traces.
    fs::remove(graphs / "run1.dat");
    host.answers.push_back(MessageAnswer::No);
    Reopen(graph);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              FormatMessage(MessageId::CouldNotFindFile, (fs::current_path() / "run1.dat").string()));
    EXPECT_TRUE(document->GetTraces().empty());
}

// A data file that is there but cannot be opened is not reported as missing: the desktop says
// "File error" with the system's reason, captioned with where it was found, and drops its traces.
TEST_F(AnzaDocTest, LoadingReportsADataFileThatIsThereButCannotBeOpened)
{
    const auto [data, graph, graphs] = SaveGraphOfDataElsewhere("run1.dat");
    fs::remove(data);
    for (const std::string& found : {(graphs / "run1.dat").string(), data}) {
        SCOPED_TRACE(found);
        fs::create_directory(found);
        host.messages.clear();
        Reopen(graph);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, LoadString(MessageId::FileError));
        EXPECT_EQ(host.messages[0].caption, found);
        EXPECT_EQ(host.messages[0].detail, "not a regular file");
        EXPECT_TRUE(document->GetTraces().empty());
        EXPECT_TRUE(document->IsModified());
        fs::remove(found);
    }
}

// A data file found next to the graph or in the working directory that opens but holds no data
// is reported with the reader's own message, captioned with where it was found, instead of being
// asked for as missing; its traces are dropped.
TEST_F(AnzaDocTest, LoadingReportsAFoundFileThatIsNotADataFile)
{
    const auto [data, graph, graphs] = SaveGraphOfDataElsewhere("notdata1.dat");
    fs::remove(data);
    for (const std::string& found : {(graphs / "notdata1.dat").string(), (fs::current_path() / "notdata1.dat").string()}) {
        SCOPED_TRACE(found);
        WriteFile(fs::path(found).filename().string(), "words\nonly\nin\nit\n", fs::path(found).parent_path());
        host.messages.clear();
        Reopen(graph);
        fs::remove(found);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, LoadString(MessageId::NotADataFile));
        EXPECT_EQ(host.messages[0].caption, found);
        EXPECT_EQ(host.messages[0].detail, found + ": no row of numbers");
        EXPECT_TRUE(document->GetTraces().empty());
        EXPECT_TRUE(document->IsModified());
    }
}

// A data file that stops after some rows fails the graph's load with the reader's failure wherever
// the search finds it (next to the graph, in the working directory), as where the graph stored it:
// the open shows that failure, nothing is loaded from its rows without a word.
TEST_F(AnzaDocTest, LoadingFailsOnAFoundFileWhoseDataStopEarly)
{
    const auto [data, graph, graphs] = SaveGraphOfDataElsewhere("stops1.dat");
    fs::remove(data);
    const std::string stops = std::string(ThreeRows) + std::string(300, '7') + "\n";
    for (const std::string& found :
         {data, (graphs / "stops1.dat").string(), (fs::current_path() / "stops1.dat").string()}) {
        SCOPED_TRACE(found);
        WriteFile(fs::path(found).filename().string(), stops, fs::path(found).parent_path());
        host.messages.clear();
        try {
            OpenGraphFile(graph, ui, programState);
            ADD_FAILURE() << "the graph loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.GetFileCause(), FileCause::InvalidFile);
            EXPECT_EQ(failure.Detail(), found + ": the data stop at line 4");
        }
        fs::remove(found);
        EXPECT_TRUE(host.messages.empty());
    }
}

// Open Data File of a file that is there but cannot be opened reports it, not the place next to
// the graph it would have been retried in.
TEST_F(AnzaDocTest, OpenDataFileReportsTheFileThatCannotBeOpened)
{
    Open(WriteFile("run1.dat", ThreeRows));
    SaveGraphFile(*document, (directory / "g.pnz").string());
    const fs::path folder = directory / "other" / "run2.dat";
    fs::create_directories(folder);
    host.messages.clear();
    EXPECT_EQ(Open(folder.string()), nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LoadString(MessageId::NotADataFile));
    EXPECT_EQ(host.messages[0].caption, folder.string());
    EXPECT_EQ(host.messages[0].detail, "not a regular file");
}

TEST_F(AnzaDocTest, DuplicateNamesAfterLoadingGetDots)
{
    const std::string path = WriteFile("run1.dat", ThreeRows);
    Open(path);
    Open(path);
    auto traces = document->GetTraces();
    traces[1]->name = traces[0]->name;  // as another writer might store them
    const std::string graph = (directory / "dup.pnz").string();
    SaveGraphFile(*document, graph);
    Reopen(graph);
    traces = document->GetTraces();
    EXPECT_EQ(traces[1]->name, traces[0]->name + ".");
}

TEST_F(AnzaDocTest, RefreshAppendsDotsUntilEachNameIsFreeAndPastEightANumber)
{
    struct Case {
        std::vector<std::string> names, unique;
    };
    const Case cases[] = {
        {{"a", "a", "a", "a"}, {"a", "a.", "a..", "a..."}},
        {{"a", "a.", "a", "a"}, {"a", "a.", "a..", "a..."}},
        {{"a..", "a", "a", "a"}, {"a..", "a", "a.", "a..."}},
        {{"a", "b", "a", "b", "a."}, {"a", "b", "a.", "b.", "a.."}},
        {{"", "", "x"}, {"", ".", "x"}},
        // Eight dots at most; then a number, the duplicate's count, where it is free.
        {std::vector<std::string>(11, "a"),
         {"a", "a.", "a..", "a...", "a....", "a.....", "a......", "a.......", "a........", "a.9", "a.10"}},
        {{"a.9", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"},
         {"a.9", "a", "a.", "a..", "a...", "a....", "a.....", "a......", "a.......", "a........", "a.10", "a.11"}},
    };
    for (const Case& c : cases) {
        document->objects.DeleteAll();
        for (const std::string& name : c.names) {
            auto object = std::make_unique<visibleobject>();
            object->name = name;
            document->objects.AddIfAbsent(std::move(object));
        }
        document->Refresh();
        std::vector<std::string> names;
        for (const auto& object : document->objects)
            names.push_back(object->name);
        EXPECT_EQ(names, c.unique);
    }
}

// Many objects of one name (a graph written elsewhere) stay a graph of about the same size:
// with dots only, the n-th duplicate's name was n characters longer, so 360 KB of them stored as
// 537 MB.
TEST_F(AnzaDocTest, ThousandsOfOneNameGetNamesOfAFewCharactersMore)
{
    constexpr int n = 3000;
    for (int i = 0; i < n; ++i) {
        auto object = std::make_unique<visibleobject>();
        object->name = "Untitled";
        document->objects.AddIfAbsent(std::move(object));
    }
    const size_t before = StoreGraph(*document).size();
    document->Refresh();
    std::set<std::string> names;
    size_t longest = 0;
    for (const auto& object : document->objects) {
        names.insert(object->name);
        longest = std::max(longest, object->name.size());
    }
    EXPECT_EQ(names.size(), size_t(n));
    EXPECT_EQ(longest, std::string("Untitled........").size());  // longer than "Untitled.2999"
    EXPECT_TRUE(names.count("Untitled.2999"));
    EXPECT_LT(StoreGraph(*document).size(), before + 5 * n);
}

TEST_F(AnzaDocTest, ALayoutPassAnswersAxisRangesAsTheTracesDo)
{
    Trace* first = Open(WriteFile("a.dat", "1 10\n2 -20\n3 30\n"));
    Trace* second = Open(WriteFile("b.dat", "-5 7\n9 8\n"));
    Trace* own = Open(WriteFile("c.dat", "100 200\n"), Rect{10, 10, 200, 200});
    ASSERT_TRUE(first && second && own);
    own->yAxis = own->xAxis;  // one axis both ways: its X column only
    const std::vector<Axis*> documentAxes = document->GetAxes();
    std::vector<const Axis*> axes(documentAxes.begin(), documentAxes.end());
    XAxis unused;
    axes.push_back(&unused);
    for (const Axis* axis : axes) {
        double minimum = 0, maximum = 0;
        const bool found = document->DataRangeForAxis(axis, minimum, maximum);
        const oledoc::LayoutPass pass(*document);
        double passMinimum = 0, passMaximum = 0;
        EXPECT_EQ(document->DataRangeForAxis(axis, passMinimum, passMaximum), found) << axis->name;
        if (found) {
            EXPECT_EQ(passMinimum, minimum) << axis->name;
            EXPECT_EQ(passMaximum, maximum) << axis->name;
        }
    }
}

TEST_F(AnzaDocTest, DeletingAnAxisAsksAndCancellingTheTraceDialogKeepsIt)
{
    Open(WriteFile("run1.dat", ThreeRows));
    Axis* axis = document->FirstTrace()->xAxis;

    host.answers.push_back(MessageAnswer::No);
    EXPECT_TRUE(document->DeleteSelection({axis}));
    EXPECT_TRUE(document->objects.Contains(axis));
    EXPECT_EQ(host.messages.back().text,
              "Other objects depend on  " + axis->name + ".  Are you sure you want to delete?");

    // Yes, then the trace's data settings are opened; cancelling them puts the axis back at the
    // end of the list.
    host.answers.push_back(MessageAnswer::Yes);
    dialogs.fileSettings = nullptr;  // cancels
    document->DeleteSelection({axis});
    EXPECT_TRUE(document->objects.Contains(axis));
    EXPECT_EQ(document->objects.GetAt(document->objects.GetCount()), axis);
}

// Traces that shared the deleted axis share the one new axis that replaces it.
TEST_F(AnzaDocTest, TracesSharingADeletedAxisShareItsReplacement)
{
    for (const int traces : {2, 3}) {
        view.reset();  // the view refers to the document it replaces
        document = std::make_unique<AnzaDoc>(ui, programState);
        view = std::make_unique<HeadlessPageView>(document.get(), dc, Size{864, 672});
        const std::string path = WriteFile("run" + std::to_string(traces) + ".dat", ThreeRows);
        for (int i = 0; i < traces; ++i)
            ASSERT_TRUE(Open(path));
        Trace* first = document->FirstTrace();
        Axis* xAxis = first->xAxis;
        Axis* yAxis = first->yAxis;
        ASSERT_EQ(document->GetAxes().size(), 2u);

        // Yes, and OK in the data settings each trace then shows.
        host.answers.push_back(MessageAnswer::Yes);
        dialogs.fileSettings = [](const FileSettingsInitial& initial, const FileSettingsActions&) {
            return std::optional(initial.values);
        };
        EXPECT_TRUE(document->DeleteSelection({xAxis}));
        ASSERT_EQ(document->GetTraces().size(), size_t(traces)) << traces;
        const std::vector<Axis*> axes = document->GetAxes();
        ASSERT_EQ(axes.size(), 2u) << traces;
        Axis* replacement = axes[0] == yAxis ? axes[1] : axes[0];
        EXPECT_EQ(replacement->angle, 0) << traces;
        for (const Trace* trace : document->GetTraces()) {
            EXPECT_EQ(trace->xAxis, replacement) << traces << " " << trace->name;
            EXPECT_EQ(trace->yAxis, yAxis) << traces << " " << trace->name;
        }
    }
}

// Every trace's file is in files, every file is used by a trace, and every bound column is a
// column of the trace's file as it is now.
void ExpectSound(AnzaDoc& document, long k)
{
    std::set<const ColumnFile*> used;
    for (Trace* trace : document.GetTraces()) {
        ASSERT_TRUE(document.files.Contains(trace->file)) << "allocation " << k << ": " << trace->name;
        used.insert(trace->file);
        for (const auto& [column, number] : {std::pair{trace->xColumn, trace->xColumnNumber},
                                             std::pair{trace->yColumn, trace->yColumnNumber}})
            EXPECT_TRUE(!column || column == &trace->file->GetColumn(int(number) - 1))
                << "allocation " << k << ": " << trace->name;
    }
    EXPECT_EQ(used.size(), document.files.GetCount()) << "allocation " << k;
}

// Adding a trace makes everything first and commits at the end: with any one allocation failing,
// the trace is either added whole or the document is exactly as it was.
TEST_F(AnzaDocTest, AMemoryFailureWhileAddingATraceLeavesTheDocumentAsItWas)
{
    const std::string first = WriteFile("run1.dat", ThreeRows);
    const std::string second = WriteFile("run2.dat", "1 5\n2 6\n4 8\n");
    dialogs.fileSettings = [](const FileSettingsInitial& initial, const FileSettingsActions&) {
        return std::optional(initial.values);
    };
    const struct {
        const char* what;
        std::string path;
        Rect focus;
    } cases[] = {
        {"a new file on the first trace's axes", second, {}},
        {"the file of the first trace", first, {}},
        {"a new file on new axes in the focus rectangle", second, {100, 100, 500, 400}},
    };
    for (const auto& c : cases) {
        std::string before;
        size_t filesBefore = 0;
        size_t objectsBefore = 0;
        int failures = 0;
        const long allocations = FailEveryAllocation(
            [&] {
                view.reset();
                document = std::make_unique<AnzaDoc>(ui, programState);
                view = std::make_unique<HeadlessPageView>(document.get(), dc, Size{864, 672});
                ASSERT_TRUE(Open(first));
                document->SetModifiedFlag(false);
                before = StoreGraph(*document);
                filesBefore = document->files.GetCount();
                objectsBefore = document->objects.GetCount();
            },
            [&] { RunCommand(host, [&] { Open(c.path, c.focus); }); },
            [&](long k) {
                ExpectSound(*document, k);
                if (document->GetTraces().size() == 2)
                    return;  // the failure was met where a cache is dropped, and the trace added
                ++failures;
                EXPECT_EQ(StoreGraph(*document), before) << c.what << ", allocation " << k;
                EXPECT_EQ(document->files.GetCount(), filesBefore) << c.what << ", allocation " << k;
                EXPECT_EQ(document->objects.GetCount(), objectsBefore) << c.what << ", allocation " << k;
                EXPECT_FALSE(document->IsModified()) << c.what << ", allocation " << k;
            });
        EXPECT_GT(allocations, 10) << c.what;
        EXPECT_GT(failures, 0) << c.what;
        ASSERT_EQ(document->GetTraces().size(), 2u) << c.what;
        ExpectSound(*document, 0);
    }
}

// Reread Data with any one allocation failing: no trace is left on columns that are gone, and
// the document stores as before.
TEST_F(AnzaDocTest, AMemoryFailureWhileRereadingLeavesNoTraceOnColumnsThatAreGone)
{
    const std::string shared = WriteFile("shared.dat", ThreeRows);
    const std::string own = WriteFile("own.dat", "1 5\n2 6\n");
    std::string before;
    int failures = 0;
    const long allocations = FailEveryAllocation(
        [&] {
            view.reset();
            document = std::make_unique<AnzaDoc>(ui, programState);
            view = std::make_unique<HeadlessPageView>(document.get(), dc, Size{864, 672});
            ASSERT_TRUE(Open(shared) && Open(shared) && Open(own));
            document->Refresh();
            WriteFile("shared.dat", "1 11\n2 22\n3 33\n4 44\n");
            before = StoreGraph(*document);
        },
        [&] { RunCommand(host, [&] { document->RereadData(); }); },
        [&](long k) {
            ++failures;
            ExpectSound(*document, k);
            EXPECT_EQ(StoreGraph(*document), before) << "allocation " << k;
            EXPECT_EQ(document->GetTraces().size(), 3u) << "allocation " << k;
            // The next layout pass binds every trace again.
            view->LayOutPage();
            for (const Trace* trace : document->GetTraces())
                EXPECT_NE(trace->xColumn, nullptr) << "allocation " << k << ": " << trace->name;
        });
    EXPECT_GT(allocations, 10);
    EXPECT_GT(failures, 0);
    for (const Trace* trace : document->GetTraces())
        EXPECT_EQ(trace->GetPointCount(), trace->file == document->FirstTrace()->file ? 4 : 2) << trace->name;
}

// Rows "i i*factor" for i from 1 to count: big enough that reading them reports progress.
std::string ManyRows(int count, int factor)
{
    std::string rows;
    for (int i = 1; i <= count; ++i)
        rows += std::to_string(i) + " " + std::to_string(i * factor) + "\n";
    return rows;
}

// Reread Data shows each file's reading; stopped at any file, every trace keeps its columns and
// points, and nothing is said or marked. Not stopped, every trace takes its file as it is now.
TEST_F(AnzaDocTest, AStoppedRereadChangesNothing)
{
    const std::string first = WriteFile("first.dat", ManyRows(30000, 2));
    const std::string second = WriteFile("second.dat", ManyRows(30000, 3));
    const std::string chosen = WriteFile("elsewhere/second.dat", ManyRows(20000, 5));
    ASSERT_TRUE(Open(first) && Open(first) && Open(second));
    document->Refresh();
    WriteFile("first.dat", ManyRows(25000, 7));
    const struct {
        const char* what;
        bool moveSecond;  // second.dat is gone and elsewhere/second.dat is chosen for it
        const char* stopAt;
    } cases[] = {
        {"stopped at the first file", false, "Reading first.dat..."},
        {"stopped at the second file", false, "Reading second.dat..."},
        {"stopped reading the file chosen for a moved one", true, "Reading second.dat..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("second.dat", ManyRows(35000, 11));
        if (c.moveSecond) {
            fs::remove(second);
            host.answers.push_back(MessageAnswer::Yes);  // locate it?
            host.files.push_back(chosen);
        }
        const std::string before = StoreGraph(*document);
        std::vector<std::pair<const DataColumn*, std::vector<Point>>> plotted;
        for (const Trace* trace : document->GetTraces())
            plotted.emplace_back(trace->yColumn, std::vector<Point>(trace->points.begin(), trace->points.end()));
        document->SetModifiedFlag(false);
        host.messages.clear();
        host.progressCaptions.clear();
        host.progressReported.clear();
        host.progressStopCaption = c.stopAt;

        document->RereadData();
        EXPECT_EQ(host.progressCaptions.back(), c.stopAt);
        EXPECT_EQ(StoreGraph(*document), before);
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(host.messages.size(), c.moveSecond ? 1u : 0u);  // only the question
        ASSERT_EQ(document->GetTraces().size(), 3u);
        for (size_t k = 0; k < plotted.size(); ++k) {
            const Trace* trace = document->GetTraces()[k];
            EXPECT_EQ(trace->yColumn, plotted[k].first) << trace->name;
            EXPECT_EQ(std::vector<Point>(trace->points.begin(), trace->points.end()), plotted[k].second) << trace->name;
        }
        EXPECT_TRUE(host.answers.empty() && host.files.empty());
        if (c.moveSecond)
            WriteFile("second.dat", ManyRows(35000, 11));
    }

    host.progressStopCaption.clear();
    host.progressCaptions.clear();
    host.progressReported.clear();
    document->RereadData();
    EXPECT_EQ(host.progressCaptions, (std::vector<std::string>{"Reading first.dat...", "Reading second.dat..."}));
    host.ExpectProgressRisingTo({{"Reading first.dat...", int64_t(fs::file_size(first))},
                                 {"Reading second.dat...", int64_t(fs::file_size(second))}});
    const std::vector<Trace*> traces = document->GetTraces();
    ASSERT_EQ(traces.size(), 3u);
    for (const auto& [trace, rows, last] : {std::tuple{traces[0], 25000, 25000 * 7}, std::tuple{traces[1], 25000, 25000 * 7},
                                            std::tuple{traces[2], 35000, 35000 * 11}}) {
        EXPECT_EQ(trace->GetPointCount(), rows) << trace->name;
        EXPECT_EQ(trace->yColumn->GetValue(rows - 1), double(last)) << trace->name;
        EXPECT_EQ(trace->points.size(), size_t(rows)) << trace->name;
    }
}

TEST_F(AnzaDocTest, DeletingAnAxisWithATitle)
{
    Open(WriteFile("run1.dat", ThreeRows));
    Trace* trace = document->FirstTrace();
    ASSERT_TRUE(trace->OnContextCommand(CommandId::MirrorXAxis, ui));
    document->Refresh();
    auto* mirror = dynamic_cast<Axis*>(document->objects.GetAt(document->objects.GetCount()));
    ASSERT_NE(mirror, nullptr);
    mirror->EditTitle(ui);
    ASSERT_NE(mirror->title, nullptr);
    visibleobject* title = mirror->title;

    // Selected together, the axis goes first and takes its title with it; no dialog opens.
    host.answers.push_back(MessageAnswer::Yes);  // "Do you want to delete all selected objects?"
    EXPECT_TRUE(document->DeleteSelection({title, mirror}));
    EXPECT_FALSE(document->objects.Contains(mirror));
    EXPECT_FALSE(document->objects.Contains(title));
    EXPECT_EQ(document->GetAxes().size(), 2u);
    EXPECT_EQ(std::count(dialogs.opened.begin(), dialogs.opened.end(), "FormatTitle"), 1);  // EditTitle's own
}

TEST_F(AnzaDocTest, DeletingATraceAndPruningDropsItsFile)
{
    Open(WriteFile("run1.dat", ThreeRows));
    Trace* trace = document->FirstTrace();
    EXPECT_TRUE(document->DeleteSelection({trace}));
    EXPECT_EQ(document->FirstTrace(), nullptr);
    EXPECT_EQ(document->files.GetCount(), 1u);
    document->PruneFiles();
    EXPECT_EQ(document->files.GetCount(), 0u);
}

TEST_F(AnzaDocTest, CenterPageOfCentredObjectsMovesNothing)
{
    Open(WriteFile("run1.dat", ThreeRows));
    document->CenterPage();
    const Trace* trace = document->FirstTrace();
    const float x = trace->xAxis->x, y = trace->yAxis->y;
    document->CenterPage();
    EXPECT_NEAR(trace->xAxis->x, x, 1e-3);
    EXPECT_NEAR(trace->yAxis->y, y, 1e-3);
}

TEST_F(AnzaDocTest, RereadAsksForAMissingFileAndDropsItsTraces)
{
    const std::string path = WriteFile("run1.dat", ThreeRows);
    Open(path);
    fs::remove(path);
    host.answers.push_back(MessageAnswer::No);
    document->RereadData();
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, FormatMessage(MessageId::CouldNotFindFile, path));
    EXPECT_EQ(document->FirstTrace(), nullptr);
}

TEST_F(AnzaDocTest, RereadOfAFileThatCannotBeOpenedSaysWhyAndDropsItsTraces)
{
    const std::string path = WriteFile("run1.dat", ThreeRows);
    Open(path);
    fs::remove(path);
    fs::create_directory(path);
    document->RereadData();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LoadString(MessageId::FileError));
    EXPECT_EQ(host.messages[0].caption, path);
    EXPECT_EQ(host.messages[0].detail, "not a regular file");
    EXPECT_EQ(document->FirstTrace(), nullptr);
    EXPECT_EQ(document->files.GetCount(), 0u);
}

TEST_F(AnzaDocTest, MalformedGraphFilesAreRefused)
{
    const std::string bytes = [&] {
        Open(WriteFile("run1.dat", ThreeRows));
        return StoreGraph(*document);
    }();
    for (size_t length : {size_t(1), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        const std::string graph = WriteFile("cut.pnz", bytes.substr(0, length));
        try {
            OpenGraphFile(graph, ui, programState);
            ADD_FAILURE() << "a graph cut to " << length << " bytes loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::Archive);
        }
    }
    const std::vector<uint8_t> stored(bytes.begin(), bytes.end());
    ExpectEveryCutRefused(
        stored, [&](std::span<const uint8_t> cut) { LoadGraph(cut, ui, programState); }, {"ColumnFile", "Trace", "XAxis", "YAxis"});
}

}  // namespace

namespace {
// Two objects selected, "delete all?" answered No, and the object chooser cancelled: nothing
// is deleted, and the document is marked modified as after every delete with a selection.
TEST_F(AnzaDocTest, DeleteNoThenCancelDeletesNothingAndMarksModified)
{
    Open(WriteFile("run1.dat", ThreeRows));
    Trace* trace = document->FirstTrace();
    Axis* axis = trace->xAxis;
    document->SetModifiedFlag(false);
    host.answers.push_back(MessageAnswer::No);
    dialogs.objectChoices = {std::nullopt};
    EXPECT_TRUE(document->DeleteSelection({trace, axis}));
    EXPECT_TRUE(document->objects.Contains(trace));
    EXPECT_TRUE(document->objects.Contains(axis));
    EXPECT_TRUE(document->IsModified());
}

// Declining "delete all" lets the person pick among the selected objects by name, listed as a
// list box sorts them, without empty names.
TEST_F(AnzaDocTest, DeleteNoListsTheSelectedNamesSortedWithoutEmptyOnes)
{
    Open(WriteFile("run1.dat", ThreeRows));
    Trace* trace = document->FirstTrace();
    trace->name = "zeta";
    trace->xAxis->name = "";
    trace->yAxis->name = "Alpha";
    host.answers.push_back(MessageAnswer::No);
    dialogs.objectChoices = {std::nullopt};
    dialogs.opened.clear();
    document->DeleteSelection({trace, trace->xAxis, trace->yAxis});
    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"ChooseObject"});
    EXPECT_EQ(dialogs.listsShown.back(), (std::vector<std::string>{"Alpha", "zeta"}));
}

// The title dialog opens on a refreshed document also when the title exists already.
TEST_F(AnzaDocTest, EditTitleRefreshesWhenTheTitleExists)
{
    Open(WriteFile("run1.dat", ThreeRows));
    Axis* axis = document->FirstTrace()->xAxis;
    ASSERT_FALSE(axis->EditTitle(ui));  // made, then cancelled
    ASSERT_NE(axis->title, nullptr);
    axis->title->name = axis->name;  // a name another object carries
    std::string nameWhileOpen;
    dialogs.formatTitle = [&](const TitleFormat&) {
        nameWhileOpen = axis->title->name;
        return std::nullopt;
    };
    axis->EditTitle(ui);
    EXPECT_EQ(nameWhileOpen, axis->name + ".");
}
}
