/*
 * Checks traces with error bars from the dialog down to the stored bytes. Most tests set up a
 * document with data files and traces on known scales, script the answers of the error bar and
 * file dialogs, and run EditErrorBars. They then inspect the trace it returns, the document's
 * objects and files, and the messages shown. Drawing is checked by recording the line calls and
 * comparing their points with bars computed by hand. The record tests need no page: they compare
 * serialized traces with literal bytes, load them back, and feed in cut or malformed records. The
 * last test changes an error file on disk and follows it.
 */
#include "data/ErrorTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/ColumnFile.h"
#include "document/EditErrorBars.h"
#include "data/MemTrace.h"
#include "data/TraceClasses.h"
#include "document/AnzaDoc.h"
#include "document/GraphFile.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "model/HeadlessPageView.h"
#include "model/Messages.h"
#include "support/RecordBytes.h"
#include "support/RecordingDC.h"
#include "support/GraphPageTest.h"
#include "support/ScriptedHost.h"
#include "support/EveryCut.h"

namespace {

// The six points of one bar at px: the bar from bottom to top, then the caps at top and bottom.
std::vector<Point> Bar(int px, int bottom, int top)
{
    // Each two points are the ends of one stroke. The caps reach 75 logical units to either side
    // whatever the scale, so Bar(500, 320, 480) has caps from 425 to 575 at Y 480 and at Y 320.
    return {{px, bottom}, {px, top}, {px - 75, top}, {px + 75, top}, {px - 75, bottom}, {px + 75, bottom}};
}

// Joins the bars in the order given. The tests compare whole point lists, so this order is also
// the expected drawing order.
std::vector<Point> Bars(std::initializer_list<std::vector<Point>> bars)
{
    std::vector<Point> all;
    for (const auto& bar : bars)
        all.insert(all.end(), bar.begin(), bar.end());
    return all;
}

// The page fixture of these tests. EditErrorBars may put another object in the place of the trace
// it is given, so tests go on with the reference it returns and not with the one from AddTrace.
class ErrorTraceTest : public GraphPageTest {
protected:
    // A trace on file with new axes, appended with them; X 0 .. 10 over 5 inches (500 logical
    // units per unit), Y 0 .. 100 over 4 inches (40 per unit) or, logarithmic, 1 .. 100 (2000 per
    // decade).
    Trace& AddTrace(ColumnFile& file, bool yLog = false)
    {
        // The reference is taken before made is moved into the document. Only the ownership passes
        // on, the trace stays at its address, and so the returned reference holds until the trace
        // is replaced or deleted.
        Trace::NewTrace made = Trace::MakeWithNewAxes(&view, file);
        Trace& trace = *made.trace;
        for (Axis* axis : {static_cast<Axis*>(made.xAxis.get()), static_cast<Axis*>(made.yAxis.get())}) {
            const bool isX = axis == made.xAxis.get();
            // Automatic limits are off so that the limits set below stand whatever the data holds;
            // every expected coordinate rests on them.
            axis->autoLimits = 0;
            axis->logScale = !isX && yLog;
            // A logarithmic axis cannot start at 0. Starting at 1 puts the axis line at log10(1) =
            // 0, so a value v lies at 2000 * log10(v).
            axis->start = !isX && yLog ? 1.0 : 0.0;
            axis->end = isX ? 10.0 : 100.0;
            axis->length = isX ? 5.0f : 4.0f;
            // Comes after the limits, the length and the kind of scale are set, since the scale
            // follows from them.
            axis->ComputeScale();
        }
        Append(std::move(made));
        return trace;
    }

    // Lets one test run many cases on the same fixture. The objects go first: a file is pruned
    // when nothing uses it, and a trace still in the document would keep its file. Requests
    // recorded by the file dialog are not cleared here.
    void ClearDocument()
    {
        document.objects.DeleteAll();
        document.PruneFiles();
        host.messages.clear();
    }

    // The logical points of every MoveTo and LineTo drawn by trace; the LineTo calls must use
    // the black one-pixel pen.
    std::vector<Point> DrawnLines(Trace& trace)
    {
        // The points compared are the logical ones passed to the drawing calls, so expected values
        // follow from the axis scales alone and not from the mapping to the device.
        RecordingDC dc(measuring.Caps(), {960, 960});
        view.PrepareDC(dc);
        trace.Recalculate();  // its part of the layout pass a view runs before it paints
        trace.Draw(dc);
        std::vector<Point> points;
        for (const RecordedCall& call : dc.Calls()) {
            if (call.kind != CallKind::MoveTo && call.kind != CallKind::LineTo)
                continue;
            // Keeps the start and end points of strokes in one list, in call order. Other calls
            // are skipped, so symbols or text drawn in another way would not show up here.
            points.push_back(call.logical.front());
            if (call.kind == CallKind::LineTo) {
                EXPECT_EQ(call.pen, Stock::BlackPen());
            }
        }
        return points;
    }

    // The last trace of the document's objects, as the error trace it must be.
    const Trace* Last() const
    {
        // GetAt counts from 1, so the count itself is the index of the last object. The cast gives
        // null when that object is no Trace, and the comparison with an expected trace then fails.
        return dynamic_cast<const Trace*>(document.objects.GetAt(document.objects.GetCount()));
    }

};

// A plain trace is exchanged for an ErrorTrace before the dialog is shown, and Cancel does not
// undo that. The three objects are the two axes and the new trace, which has moved to the end and
// so paints over the others.
TEST_F(ErrorTraceTest, CancelLeavesAnErrorTraceWithTheDefaultColumnPaintingLast)
{
    struct Case {
        std::string text;
        uint16_t column;  // of the error file, which is the trace's own
    } const cases[] = {
        {"1 10 2\n2 20 3\n", 3},
        {"1 10\n2 20\n", 2},
    };
    for (const Case& c : cases) {
        ClearDocument();
        ColumnFile& file = AddFile("run.dat", c.text);
        Trace& trace = AddTrace(file);
        trace.name = "T";
        std::optional<ErrorBarChoice> shown;
        // The handler runs inside EditErrorBars and writes to a local of this loop pass, so it is
        // set anew for each case. Returning no choice means Cancel.
        dialogs.errorBars = [&](const ErrorBarChoice& initial, const ErrorBarChange&) {
            shown = initial;
            return std::nullopt;
        };

        Trace& edited = EditErrorBars(trace, document);
        auto* bars = dynamic_cast<ErrorTrace*>(&edited);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(Last(), bars);
        EXPECT_EQ(document.objects.GetCount(), 3u);
        EXPECT_EQ(bars->name, "T");
        EXPECT_EQ(bars->errorFile, &file);
        EXPECT_EQ(bars->errorColumnNumber, c.column);
        // Column numbers count from 1 while GetColumn counts from 0: column 3 is GetColumn(2).
        // Number 0 is left for the point numbers, which BarsAndCaps uses as errors.
        EXPECT_EQ(bars->errorColumn, &file.GetColumn(c.column - 1));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->dataFileName, "run.dat");
        EXPECT_EQ(shown->errorFileName, "run.dat");
        EXPECT_EQ(shown->columnCount, file.GetColumnCount());
        EXPECT_EQ(shown->column, c.column);
        EXPECT_TRUE(document.IsModified());
    }
}

// A trace that already has error bars is edited in place and keeps its address and position, even
// with another trace added after it. Removing the bars makes a new plain trace, which goes to the
// end as in the change the other way.
TEST_F(ErrorTraceTest, OkKeepsThePlaceAndRemoveGoesBackToAPlainTraceLast)
{
    ColumnFile& file = AddFile("run.dat", "1 10 2\n2 20 3\n");
    Trace& first = AddTrace(file);
    // Set to something other than the 0 most cases use, so that the end of the test can tell
    // whether the setting came through both exchanges.
    first.sortOnX = 1;
    dialogs.errorBars = [](const ErrorBarChoice& initial, const ErrorBarChange&) {
        ErrorBarChoice chosen = initial;
        chosen.column = 1;
        return std::optional(chosen);
    };
    Trace& bars = EditErrorBars(first, document);
    Trace& second = AddTrace(file);
    EXPECT_EQ(&EditErrorBars(bars, document), &bars);
    EXPECT_EQ(static_cast<ErrorTrace&>(bars).errorColumnNumber, 1);
    // The first edit left the two axes and then the bars, so the bars are third. The second trace
    // was added behind them and must not have moved them.
    EXPECT_EQ(document.objects.GetAt(3), &bars);

    dialogs.errorBars = [](const ErrorBarChoice& initial, const ErrorBarChange&) {
        ErrorBarChoice chosen = initial;
        chosen.remove = true;
        return std::optional(chosen);
    };
    // Copied before the edit, because bars no longer refers to a live trace of the document once
    // it has been replaced.
    const std::string name = bars.name;
    Trace& plain = EditErrorBars(bars, document);
    EXPECT_STREQ(plain.GetRuntimeClass().name, "Trace");
    EXPECT_EQ(Last(), &plain);
    // With the bars taken out of third place the second trace moves up into it, and the plain
    // trace stands last.
    EXPECT_EQ(document.objects.GetAt(3), &second);
    EXPECT_EQ(plain.name, name);
    EXPECT_EQ(plain.sortOnX, 1);
    EXPECT_EQ(plain.GetSecondFile(), nullptr);
    EXPECT_EQ(document.files.GetCount(), 1u);
}

// Runs the callback that the dialog gets for choosing another error file. It returns a new choice
// when the file can be used and nothing otherwise; in the latter case the trace keeps run.dat and
// its column 3.
TEST_F(ErrorTraceTest, ChangeErrorFile)
{
    struct Case {
        const char* label;
        std::optional<std::string> fileName;  // the file chosen; none: the file dialog cancelled
        std::string text;                     // written to it unless empty
        std::optional<MessageId> messageId;   // shown, captioned with the path
        bool used;                            // the dialog takes the file
        int columns;
    } const cases[] = {
        {"another trace's file", "other.dat", "", std::nullopt, true, 2},
        {"a new file", "errors.dat", "1 2 3 4\n", std::nullopt, true, 4},
        {"a missing file", "missing.dat", "", MessageId::NotADataFile, false, 0},
        {"a file without numbers", "words.dat", "a\nb\nc\nd\n1 2\n", MessageId::NotADataFile, false, 0},
        {"a file stopping early", "short.dat", "1 2\n3 4\na\nb\nc\nd\n5 6\n", MessageId::ParseErrorAtLine, true, 2},
        {"cancelled", std::nullopt, "", std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearDocument();
        ColumnFile& file = AddFile("run.dat", "1 10 2\n2 20 3\n");
        ColumnFile& other = AddFile("other.dat", "1 5\n2 6\n");
        Trace& trace = AddTrace(file);
        AddTrace(other);
        const std::string path = c.fileName ? (directory / *c.fileName).string() : std::string();
        if (!c.text.empty())
            WriteFile(*c.fileName, c.text);
        // One answer for the file dialog. An element without a value is a cancelled dialog.
        host.files = {c.fileName ? std::optional(path) : std::nullopt};

        std::optional<ErrorBarChoice> changed;
        size_t filesWhileOpen = 0;
        dialogs.errorBars = [&](const ErrorBarChoice& initial, const ErrorBarChange& change) {
            changed = change();
            filesWhileOpen = document.files.GetCount();
            // Presses OK either way: with the changed choice if there is one, else with the one
            // the dialog opened with. A refused file must therefore leave the trace unchanged even
            // after OK.
            return std::optional(changed.value_or(initial));
        };
        auto& bars = static_cast<ErrorTrace&>(EditErrorBars(trace, document));

        ASSERT_EQ(host.fileRequests.size(), 1u);
        // ClearDocument leaves the requests alone, so without this the next case would count two.
        host.fileRequests.clear();
        EXPECT_EQ(changed.has_value(), c.used);
        if (c.used) {
            EXPECT_EQ(changed->errorFileName, *c.fileName);
            EXPECT_EQ(changed->dataFileName, "run.dat");
            EXPECT_EQ(changed->columnCount, c.columns);
            // A new file selects its last column: column 4 of the four in errors.dat, column 2 of
            // the two in short.dat.
            EXPECT_EQ(changed->column, c.columns);
            ASSERT_NE(bars.errorFile, nullptr);
            EXPECT_EQ(bars.errorFile->GetFileName().GetPathName(), path);
            EXPECT_EQ(bars.errorColumnNumber, c.columns);
            EXPECT_EQ(bars.errorColumn, &bars.errorFile->GetColumn(c.columns - 1));
        } else {
            EXPECT_EQ(bars.errorFile, &file);
            EXPECT_EQ(bars.errorColumnNumber, 3);
        }
        // run.dat and other.dat are there from the start. Only a usable file the document does not
        // hold yet makes a third; other.dat is found by its path and shared, and a refused file is
        // not left in the list.
        EXPECT_EQ(filesWhileOpen, c.used && c.fileName != "other.dat" ? 3u : 2u);
        EXPECT_EQ(document.files.GetCount(), filesWhileOpen);
        if (c.fileName == "other.dat") {
            EXPECT_EQ(bars.errorFile, &other);
        }
        ASSERT_EQ(host.messages.size(), c.messageId ? 1u : 0u);
        if (c.messageId) {
            const std::string text = c.messageId == MessageId::ParseErrorAtLine
                                         ? FormatMessage(*c.messageId, "6")
                                         : LoadString(*c.messageId);
            EXPECT_EQ(host.messages[0].text, text);
            EXPECT_EQ(host.messages[0].caption, path);
            EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
        }
    }
}

// "Change Error File" shows the read of a new file as Open Data File does; stopped there, the
// dialog keeps its error file and the trace, the document's files and its stored graph stay as
// they were, without a word.
TEST_F(ErrorTraceTest, AStoppedErrorFileReadChangesNothing)
{
    ColumnFile& file = AddFile("run.dat", "1 10 2\n2 20 3\n");
    Trace& trace = AddTrace(file);
    // A first, cancelled edit only serves to turn the trace into an ErrorTrace. The edits that
    // follow then work in place, so the stored graph can be compared before and after.
    dialogs.errorBars = [](const ErrorBarChoice&, const ErrorBarChange&) { return std::nullopt; };
    auto& bars = static_cast<ErrorTrace&>(EditErrorBars(trace, document));
    document.SetModifiedFlag(false);
    std::string rows;
    // Each row takes 4 bytes, so the file has 160000, enough for the read to report progress and
    // be stopped on the way.
    for (int i = 0; i < 40000; ++i)
        rows += std::to_string(i % 9) + " " + std::to_string(i % 5) + "\n";
    const std::string errors = WriteFile("errors.dat", rows);
    const std::string graphBefore = StoreGraph(document);

    std::optional<ErrorBarChoice> changed;
    size_t filesWhileOpen = 0;
    // OK after the change, as a person would press it.
    dialogs.errorBars = [&](const ErrorBarChoice& initial, const ErrorBarChange& change) {
        changed = change();
        filesWhileOpen = document.files.GetCount();
        return std::optional(changed.value_or(initial));
    };
    host.files = {errors};
    // Makes the host stop the read that shows this caption.
    host.progressStopCaption = "Reading errors.dat...";
    EXPECT_EQ(&EditErrorBars(bars, document), &bars);
    EXPECT_EQ(host.progressCaptions, std::vector<std::string>{"Reading errors.dat..."});
    EXPECT_FALSE(host.progressReported.empty());
    EXPECT_FALSE(changed);
    EXPECT_EQ(filesWhileOpen, 1u);
    EXPECT_EQ(document.files.GetCount(), 1u);
    EXPECT_EQ(document.files.FindFile(errors), nullptr);
    EXPECT_EQ(document.objects.GetCount(), 3u);
    EXPECT_EQ(Last(), &bars);
    EXPECT_EQ(bars.errorFile, &file);
    EXPECT_EQ(bars.errorColumnNumber, 3);
    EXPECT_EQ(bars.errorColumn, &file.GetColumn(2));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.waitCursorDepth, 0);
    // Comparing the stored graphs also catches changes to the trace or the document that the
    // checks above do not name.
    EXPECT_EQ(StoreGraph(document), graphBefore);

    // The same edit without the stop must succeed. This shows that the stop alone kept the file
    // out, and that a stopped read leaves nothing behind that hinders a later one.
    host.progressStopCaption.clear();
    host.progressCaptions.clear();
    host.progressReported.clear();
    host.files = {errors};
    EXPECT_EQ(&EditErrorBars(bars, document), &bars);
    host.ExpectProgressRisingTo({{"Reading errors.dat...", int64_t(rows.size())}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->errorFileName, "errors.dat");
    ASSERT_NE(bars.errorFile, nullptr);
    EXPECT_EQ(bars.errorFile, document.files.FindFile(errors));
    EXPECT_EQ(bars.errorFile->GetPointCount(), 40000);
    EXPECT_EQ(bars.errorColumnNumber, 2);
    EXPECT_EQ(document.files.GetCount(), 2u);
    EXPECT_TRUE(host.messages.empty());
}

// The steps build on each other: each one edits the trace the last one returned. The file count
// after each shows whether errors.dat is held, which depends on the trace using it and not on its
// having been read.
TEST_F(ErrorTraceTest, TheErrorFileStaysWhileUsedAndIsPrunedAfter)
{
    ColumnFile& file = AddFile("run.dat", "1 10\n2 20\n");
    // A pointer, because the trace is another object after the first step, which makes it an
    // ErrorTrace, and after the last, which makes it plain again.
    Trace* trace = &AddTrace(file);
    const std::string errors = WriteFile("errors.dat", "1\n2\n");
    struct Step {
        const char* label;
        bool change;
        std::optional<bool> remove;  // OK (false) or Remove Error Bars (true); none: Cancel
        size_t files;
    } const steps[] = {
        {"read, then cancelled", true, std::nullopt, 1},
        {"read and kept", true, false, 2},
        {"kept while unchanged", false, false, 2},
        {"removed", false, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        if (step.change)
            host.files = {errors};
        dialogs.errorBars = [&](const ErrorBarChoice& initial, const ErrorBarChange& change) {
            // The change runs before the cancel below, so in the first step errors.dat is read and
            // then dropped, leaving run.dat alone.
            const std::optional<ErrorBarChoice> changed = step.change ? change() : std::nullopt;
            ErrorBarChoice chosen = changed.value_or(initial);
            if (!step.remove)
                return std::optional<ErrorBarChoice>();
            chosen.remove = *step.remove;
            return std::optional(chosen);
        };
        trace = &EditErrorBars(*trace, document);
        EXPECT_EQ(document.files.GetCount(), step.files);
    }
    EXPECT_TRUE(document.files.FindFile(file.GetFileName().GetPathName()));
    EXPECT_EQ(trace->GetSecondFile(), nullptr);
}

// Expected ends are (Y - error) and (Y + error) at 40 units per unit, or 2000 * log10 of them with
// the fraction cut off. For Y 10 and error 5 on the logarithmic axis, 5 gives 1397.9 and 15 gives
// 2352.2, hence 1397 and 2352. Y 1 with error 2 runs from -1 to 3: the lower end goes to the axis
// line at 0, the upper to 954. Column 0 gives the first point error 1, so 9 to 11 is 360 to 440.
TEST_F(ErrorTraceTest, BarsAndCaps)
{
    struct Case {
        const char* label;
        std::string text;
        std::string errorText;  // a separate error file, column 1; empty: the trace's own file
        int errorColumnNumber;  // -1: the default
        int16_t sortOnX;
        bool yLog;
        std::vector<Point> lines;
    } const cases[] = {
        {"Y 10, error 2: 8 to 12", "1 10 2\n", "", -1, 0, false, Bar(500, 320, 480)},
        {"sorted on X", "3 30 1\n1 10 2\n", "", -1, 1, false, Bars({Bar(500, 320, 480), Bar(1500, 1160, 1240)})},
        {"in file order", "3 30 1\n1 10 2\n", "", -1, 0, false, Bars({Bar(1500, 1160, 1240), Bar(500, 320, 480)})},
        {"logarithmic Y, an end not positive on the axis line", "1 10 5\n2 1 2\n", "", -1, 0, true,
         Bars({Bar(500, 1397, 2352), Bar(1000, 0, 954)})},
        {"logarithmic Y, no bar for a point not positive", "1 10 5\n2 0 2\n3 -1 3\n", "", -1, 0, true,
         Bar(500, 1397, 2352)},
        {"fewer error values than points", "1 10\n2 20\n3 30\n", "2\n", -1, 0, false, Bar(500, 320, 480)},
        {"point numbers as errors", "1 10\n", "", 0, 0, false, Bar(500, 360, 440)},
        {"ends beyond the 16-bit range", "1 10 3000\n2 819.01 0\n3 10 nan\n", "", -1, 0, false,
         Bars({Bar(500, -32757, 32766), Bar(1000, 32760, 32760), Bar(1500, 32757, 32757)})},
        {"a column the error file lacks", "1 10 2\n", "", 9, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearDocument();
        ColumnFile& file = AddFile("run.dat", c.text);
        Trace& trace = AddTrace(file, c.yLog);
        // Without a pen the trace draws no line through its points, so the recorded strokes are
        // those of the bars alone.
        trace.pen.reset();
        trace.sortOnX = c.sortOnX;
        // Built straight from the trace and kept out of the document: drawing needs only the file,
        // axes and settings it takes from there.
        ErrorTrace bars(trace);
        if (!c.errorText.empty()) {
            bars.errorFile = &AddFile("errors.dat", c.errorText);
            bars.errorColumnNumber = 1;
        }
        if (c.errorColumnNumber >= 0)
            bars.errorColumnNumber = uint16_t(c.errorColumnNumber);
        EXPECT_EQ(DrawnLines(bars), c.lines);
    }
}

TEST_F(ErrorTraceTest, TakesOverTheValuesOfAMemTraceAndGivesThemBack)
{
    ColumnFile& file = AddFile("run.dat", "1 10 2\n2 20 4\n");
    Trace& trace = AddTrace(file);
    trace.pen.reset();
    const double xs[] = {1.0, 2.0};
    const double ys[] = {50.0, 60.0};
    auto made = std::make_unique<MemTrace>(trace, xs, ys);
    // Taken before the document becomes the owner; it serves until the edit below replaces the
    // trace.
    Trace* fit = made.get();
    document.objects.AddIfAbsent(std::move(made));
    const std::string name = fit->name;
    dialogs.errorBars = [](const ErrorBarChoice& initial, const ErrorBarChange&) { return std::optional(initial); };

    auto& bars = static_cast<ErrorTrace&>(EditErrorBars(*fit, document));
    EXPECT_TRUE(bars.HasOwnValues());
    // One C++ type serves both kinds of error trace. The runtime class tells them apart, and with
    // it whether the X and Y values are stored in the record.
    EXPECT_STREQ(bars.GetRuntimeClass().name, "MemErrorTrace");
    EXPECT_EQ(bars.errorColumnNumber, 3);
    // The centres come from the trace's own Y values and the errors from column 3 of run.dat: 50
    // with error 2 gives 48 * 40 = 1920 to 52 * 40 = 2080, and 60 with error 4 gives 2240 to 2560.
    EXPECT_EQ(DrawnLines(bars), Bars({Bar(500, 1920, 2080), Bar(1000, 2240, 2560)}));
    EXPECT_EQ(std::vector<Point>(bars.points.begin(), bars.points.end()), (std::vector<Point>{{500, 2000}, {1000, 2400}}));
    // Reread Data leaves its own values alone, even with the file gone.
    std::filesystem::remove(directory / "run.dat");
    EXPECT_FALSE(bars.ColumnsFromFile());
    const DataColumn* ownX = bars.xColumn;
    // Releasing the columns of the file must not touch the trace's own ones: the X column stays
    // the same object and the computed points remain.
    bars.ReleaseColumnsOf(file);
    EXPECT_EQ(bars.xColumn, ownX);
    EXPECT_EQ(bars.points.size(), 2u);

    dialogs.errorBars = [](const ErrorBarChoice& initial, const ErrorBarChange&) {
        ErrorBarChoice chosen = initial;
        chosen.remove = true;
        return std::optional(chosen);
    };
    auto* back = dynamic_cast<MemTrace*>(&EditErrorBars(bars, document));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, name);
    back->BindColumns();
    EXPECT_EQ(back->yColumn->GetValue(1), 60.0);
    // The pen was removed before the MemTrace was made from the trace, so with the bars gone no
    // stroke is left. The points are still computed, as the next check shows.
    EXPECT_EQ(DrawnLines(*back), std::vector<Point>{});
    EXPECT_EQ(std::vector<Point>(back->points.begin(), back->points.end()), (std::vector<Point>{{500, 2000}, {1000, 2400}}));
}


// Writes the bare record of the object, without the class tag that Reference puts before it.
std::vector<uint8_t> Stored(CObject& object)
{
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    object.Serialize(ar);
    return bytes;
}

// The record of a Trace named "E" without file, axes, line or symbols, plotting columns 1 and 2.
RecordBytes TraceRecord()
{
    RecordBytes record;
    record({0, 0, 0, 0, 0, 0, 0, 0})  // x, y
        ({0x01, 'E'})                 // name
        ({0, 0, 0, 0, 0, 0})          // file, xAxis, yAxis: null
        ({0x01, 0x00, 0x02, 0x00})    // xColumnNumber, yColumnNumber
        .Padded("", 32)               // axisLimits
        ({0, 0})                      // sortOnX
        ({0, 0})                      // pen flag
        ({0, 0})                      // symbol flag
        ({0, 0, 0, 0});               // lineWidth
    return record;
}

// Fixes the stored layout byte for byte, so a change to it that both Serialize directions share is
// noticed too. A round trip alone would not show that.
TEST(ErrorTraceRecordTest, LiteralBytesAndEveryCutIsEndOfFile)
{
    Trace source;
    source.name = "E";
    source.pen.reset();
    source.xColumnNumber = 1;
    source.yColumnNumber = 2;
    ErrorTrace bars(source);
    // The file need not exist: the record holds its directory and name, not its data, and nothing
    // here reads it.
    ColumnFile errors("/nonexistent/E.DAT");
    bars.errorFile = &errors;
    bars.errorColumnNumber = 3;
    const double values[] = {1.0, 2.0};
    MemTrace fit(source, values, values);
    // TraceRecord expects the name E, so it is set here whatever name the MemTrace constructor
    // gave.
    fit.name = "E";
    ErrorTrace fitBars(fit);
    fitBars.errorColumnNumber = 1;

    RecordBytes expected = TraceRecord();
    expected({0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00})  // errorFile: new class, schema 0, name length
        .Padded("ColumnFile", 10)                   // class name
        ({0x0C})                                    // FileName record: directory
        .Padded("/nonexistent", 12)
        ({0x05})                                    // name
        .Padded("E.DAT", 5)
        ({0x03, 0x00});                             // errorColumnNumber
    RecordBytes expectedFit = TraceRecord();
    expectedFit({0x00, 0x00})      // errorFile: null
        ({0x01, 0x00})             // errorColumnNumber
        ({0x02, 0x00, 0x00, 0x00}) // point count
        .Double(1.0).Double(2.0)   // X values
        .Double(1.0).Double(2.0);  // Y values
    ASSERT_EQ(Stored(bars), expected.bytes);
    ASSERT_EQ(Stored(fitBars), expectedFit.bytes);

    ClassRegistry registry;
    // The stream names the class of the error file, and the archive finds it through the registry.
    // The record with own values has a null file and needs no entry.
    registry.Add(ColumnFile::Class());
    // A cut inside a class name is refused as a bad class, as the archive does everywhere.
    struct Case {
        const std::vector<uint8_t>& bytes;
        const RuntimeClass& runtimeClass;
        std::initializer_list<std::string_view> classNames;
    } const cases[] = {{expected.bytes, ErrorTrace::Class(), {"ColumnFile"}},
                       {expectedFit.bytes, ErrorTrace::OwnValuesClass(), {}}};
    for (const Case& c : cases) {
        {
            Archive in(c.bytes, registry);
            const std::unique_ptr<CObject> loaded = c.runtimeClass.create();
            loaded->Serialize(in);
            // The load must use up the record exactly; bytes left over would be taken for the
            // start of whatever follows in a real graph.
            EXPECT_EQ(in.Remaining(), 0u);
            EXPECT_EQ(&loaded->GetRuntimeClass(), &c.runtimeClass);
            EXPECT_EQ(Stored(*loaded), c.bytes);
        }
        SCOPED_TRACE(c.runtimeClass.name);
        ExpectEveryCutRefused(
            c.bytes,
            [&](std::span<const uint8_t> cut) {
                Archive in(cut, registry);
                const std::unique_ptr<CObject> partial = c.runtimeClass.create();
                partial->Serialize(in);
            },
            c.classNames);
    }
}

// Appends malformed tails to a valid Trace record, so that the failure arises in the part
// ErrorTrace itself reads. Each must end in an archive Failure with the given cause.
TEST(ErrorTraceRecordTest, CraftedRecordsFailCleanly)
{
    Trace source;
    source.name = "E";
    source.pen.reset();
    source.xColumnNumber = 1;
    source.yColumnNumber = 2;
    XAxis axis;
    struct Case {
        const char* label;
        std::vector<uint8_t> tail;  // after the Trace record
        bool ownValues;
        ArchiveCause cause;
    } const cases[] = {
        {"a count beyond the stream", RecordBytes()({0, 0, 0, 0})({0x03, 0, 0, 0}).Double(1).Double(2).bytes, true,
         ArchiveCause::EndOfFile},
        {"a negative count", RecordBytes()({0, 0, 0, 0})({0xFF, 0xFF, 0xFF, 0xFF}).bytes, true, ArchiveCause::EndOfFile},
        {"a huge count", RecordBytes()({0, 0, 0, 0})({0xFF, 0xFF, 0xFF, 0x7F}).Double(0).bytes, true,
         ArchiveCause::EndOfFile},
        {"an error file of another class", [&] {
             std::vector<uint8_t> bytes;
             Archive out(bytes);
             Axis* other = &axis;
             out.Reference(other);
             return bytes;
         }(),
         false, ArchiveCause::BadClass},
    };
    ClassRegistry registry;
    RegisterTraceClasses(registry);
    // XAxis is registered so that its name is found. The refusal then comes from the object not
    // being a ColumnFile and not from an unknown class.
    registry.Add(XAxis::Class());
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = TraceRecord().bytes;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        Archive in(bytes, registry);
        const std::unique_ptr<CObject> loaded =
            (c.ownValues ? ErrorTrace::OwnValuesClass() : ErrorTrace::Class()).create();
        try {
            loaded->Serialize(in);
            ADD_FAILURE() << c.label << " loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::Archive) << c.label;
            EXPECT_EQ(failure.GetArchiveCause(), c.cause) << c.label;
        }
    }
}

// Stores through a Trace pointer, so the class tag has to bring back the right kind of ErrorTrace.
// The values 1e300 and 0.25 would show any narrowing of the doubles.
TEST_F(ErrorTraceTest, RoundTripKeepsTheSharedFileAndTheOwnValues)
{
    ColumnFile& file = AddFile("run.dat", "1 10 2\n2 20 4\n");
    Trace& trace = AddTrace(file);
    const double xs[] = {1.5, -2.0};
    const double ys[] = {1e300, 0.25};
    MemTrace fit(trace, xs, ys);
    ClassRegistry registry;
    RegisterTraceClasses(registry);
    registry.Add(ColumnFile::Class());
    registry.Add(XAxis::Class());
    registry.Add(YAxis::Class());
    for (const Trace* source : {static_cast<const Trace*>(&trace), static_cast<const Trace*>(&fit)}) {
        ErrorTrace bars(*source);
        Trace* stored = &bars;
        std::vector<uint8_t> bytes;
        {
            Archive out(bytes);
            out.Reference(stored);
        }
        Archive in(bytes, registry);
        Trace* read = nullptr;
        in.Reference(read);
        auto* loaded = dynamic_cast<ErrorTrace*>(read);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->HasOwnValues(), source == &fit);
        // The data file and the error file are the same object when stored and must be one object
        // again after loading, not two files with equal names.
        EXPECT_EQ(loaded->errorFile, loaded->file);
        EXPECT_EQ(loaded->errorColumnNumber, 3);
        // The columns are bound only now, as the record holds just their numbers. A trace on file
        // gets Y 10 from run.dat, the fit its stored 1e300.
        loaded->BindColumns();
        EXPECT_EQ(loaded->errorColumn, &loaded->file->GetColumn(2));
        EXPECT_EQ(loaded->yColumn->GetValue(0), source == &fit ? 1e300 : 10.0);
        std::vector<uint8_t> again;
        Archive out(again);
        out.Reference(read);
        // Storing the loaded trace again must give the same bytes, which covers the fields not
        // checked one by one.
        EXPECT_EQ(again, bytes);
    }
}

}

// Follow Data Files reads a trace's error file on as it does the data files: the bars grow with
// it, and an error file written again is taken again.
TEST_F(ErrorTraceTest, FollowingTakesWhatTheErrorFileBecame)
{
    ColumnFile& file = AddFile("run.dat", "1 10\n2 20\n3 30\n");
    Trace& trace = AddTrace(file);
    const std::string errorsPath = WriteFile("errors.dat", "1\n");
    host.files = {errorsPath};
    dialogs.errorBars = [&](const ErrorBarChoice& initial, const ErrorBarChange& change) {
        return std::optional(change().value_or(initial));
    };
    auto& bars = static_cast<ErrorTrace&>(EditErrorBars(trace, document));
    ASSERT_NE(bars.errorFile, nullptr);
    ASSERT_EQ(bars.errorFile->GetFileName().GetPathName(), errorsPath);
    // The line through the three points, then a bar per error value: Y 10, 20, 30 at 40
    // logical units per unit, X 1, 2, 3 at 500.
    EXPECT_EQ(DrawnLines(bars).size(), 3 + 6u);

    // Appends, so the value already read stays and following has just the new row to take.
    std::ofstream(errorsPath, std::ios::app | std::ios::binary) << "2\n";
    EXPECT_TRUE(document.FollowFiles().changed);
    ASSERT_NE(bars.errorColumn, nullptr);
    EXPECT_EQ(bars.errorColumn->GetCount(), 2);
    const std::vector<Point> two = DrawnLines(bars);
    ASSERT_EQ(two.size(), 3 + 12u);
    // Skips the line's 3 points and the first bar's 6. The second point has Y 20 and error 2, so
    // its bar runs from 18 to 22.
    EXPECT_EQ(std::vector<Point>(two.begin() + 9, two.end()), Bar(1000, 18 * 40, 22 * 40));

    // Replaces the 4 bytes read so far with 2. The old values must go: one bar is left, for Y 10
    // with error 5, and no second one from before.
    WriteFile("errors.dat", "5\n");
    EXPECT_TRUE(document.FollowFiles().changed);
    const std::vector<Point> again = DrawnLines(bars);
    EXPECT_EQ(std::vector<Point>(again.begin() + 3, again.end()), Bar(500, 5 * 40, 15 * 40));
}
