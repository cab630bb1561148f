/*
 * Checks MemTrace, a Trace that takes its settings from a source trace but plots and stores X and
 * Y values of its own. The tests build one from a Source and two arrays, then check its columns,
 * the points it draws and its record. That record is the plain Trace record followed by a 4-byte
 * count, the X values and the Y values. Loading must rebuild the columns from it and report a
 * count the stream cannot satisfy as end of file.
 */
#include "data/MemTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/ColumnFile.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "document/GraphFile.h"
#include "base/Failure.h"
#include "model/HeadlessPageView.h"
#include "model/oledoc.h"
#include "support/RecordingDC.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"
#include "support/EveryCut.h"

namespace {

// Serialize is virtual: given a MemTrace, this returns the Trace part and the values, although the
// parameter is a Trace.
std::vector<uint8_t> Stored(Trace& trace)
{
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    trace.Serialize(ar);
    return bytes;
}

// Appends the 8 bytes as they lie in memory, which match the record on a little-endian machine.
void AppendDouble(std::vector<uint8_t>& bytes, double v)
{
    uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
}

// A source trace on an unread file RUN1.DAT, against two axes of its own, shown by a view of a
// document (whose program counts the copies' names).
struct Source {
    // The order of the members matters. The document takes the dialogs, host and program state,
    // the view takes the document and measuring context, and the trace points at the view, file
    // and axes. Each is thus built after what it uses and destroyed before it.
    ScriptedHost host;
    ScriptedDialogs dialogs;
    ProgramState programState;
    oledoc document{dialogs.With(host), programState};
    RecordingDC measuring{RecordingDC::ScreenCaps(8.5, 11), {816, 1056}};
    HeadlessPageView view{&document, measuring, {816, 1056}};
    ColumnFile file{"/data/RUN1.DAT"};
    XAxis xAxis;
    YAxis yAxis;
    Trace trace;
    Source()
    {
        // These are addresses of this object's own members, so a copied Source would have a trace
        // pointing into the original.
        trace.owner = &view;
        trace.file = &file;
        trace.xAxis = &xAxis;
        trace.yAxis = &yAxis;
        trace.xColumnNumber = 1;
        trace.yColumnNumber = 2;
        trace.sortOnX = 1;
        trace.lineWidth = 0.02f;
        trace.symbolFont = FontDescription::Make(-138, "Wingdings");
    }
};

TEST(MemTraceTest, TakesTheSourceSettingsAndOwnValues)
{
    Source source;
    const double xs[] = {1.0, 2.0, 3.0};
    const double ys[] = {10.0, 20.0, 30.0};
    MemTrace trace(source.trace, xs, ys);
    EXPECT_EQ(trace.file, &source.file);
    EXPECT_EQ(trace.xAxis, &source.xAxis);
    EXPECT_EQ(trace.sortOnX, 1);
    EXPECT_EQ(trace.lineWidth, 0.02f);
    EXPECT_EQ(trace.symbolFont, source.trace.symbolFont);
    // stoi stops at the hyphen, so the test accepts any number but fixes the rest: a hyphen and
    // the file's name without its directory.
    const int number = std::stoi(trace.name);
    EXPECT_EQ(trace.name, std::to_string(number) + "-RUN1.DAT");

    trace.BindColumns();
    ASSERT_NE(trace.xColumn, nullptr);
    EXPECT_EQ(trace.GetPointCount(), 3);
    EXPECT_EQ(trace.yColumn->GetValue(2), 30.0);
    // Reread Data neither reads the source's file nor takes the trace's own columns.
    EXPECT_FALSE(trace.ColumnsFromFile());
    const DataColumn* ownY = trace.yColumn;
    trace.ReleaseColumnsOf(source.file);
    EXPECT_EQ(trace.yColumn, ownY);
    EXPECT_EQ(source.file.GetColumnCount(), 0);
}

TEST(MemTraceTest, PlotsItsOwnValues)
{
    ScriptedHost host;
    ScriptedDialogs dialogs;
    ProgramState programState;
    oledoc document(dialogs.With(host), programState);
    RecordingDC measuring(RecordingDC::ScreenCaps(8.5, 11), {816, 1056});
    HeadlessPageView view(&document, measuring, {816, 1056});
    Source source;
    // The casts give the list one element type; XAxis* and YAxis* alone would not deduce one.
    for (Axis* axis : {static_cast<Axis*>(&source.xAxis), static_cast<Axis*>(&source.yAxis)}) {
        // Ten units on a length of 5 make 0.5 per unit. The point (2, 4) thus lies at 1.0 and 2.0,
        // and is expected as {1000, 2000}, or 1000 drawing units per unit of length. ComputeScale
        // comes last because it works from the values set above it.
        axis->autoLimits = 0;
        axis->start = 0.0;
        axis->end = 10.0;
        axis->length = 5.0f;
        axis->ComputeScale();
    }
    source.trace.owner = &view;
    source.trace.symbolFont.reset();
    const double xs[] = {2.0, 1.0};
    const double ys[] = {4.0, 8.0};
    MemTrace trace(source.trace, xs, ys);
    // The source asks for sorting on X. Without it the points keep the order given, X 2 before X
    // 1, which the expected list relies on.
    trace.sortOnX = 0;

    RecordingDC dc(measuring.Caps(), {816, 1056});
    view.PrepareDC(dc);
    trace.Draw(dc);
    ASSERT_EQ(std::vector<Point>(trace.points.begin(), trace.points.end()), (std::vector<Point>{{1000, 2000}, {500, 4000}}));
}

TEST(MemTraceTest, RecordAppendsTheValues)
{
    Source source;
    const double xs[] = {1.0, 2.0, 3.0};
    MemTrace trace(source.trace, xs, xs);
    // The Y column now has one value against three X values. The count follows X, so Y is filled
    // up with 0.0 to keep both runs equally long.
    DataColumn shortY(std::vector<double>{5.0});
    trace.yColumn = &shortY;
    // With no file or axes the record refers to no other objects, so it can be loaded below with a
    // registry to which no classes were added.
    trace.file = nullptr;
    trace.xAxis = nullptr;
    trace.yAxis = nullptr;

    // Copying to a plain Trace cuts off the MemTrace part, so Stored gives just the part before
    // the count. The copy must follow the changes above, or the two records would differ in their
    // settings.
    Trace asTrace(trace);
    std::vector<uint8_t> expected = Stored(asTrace);
    expected.insert(expected.end(), {0x03, 0x00, 0x00, 0x00});  // n
    for (double v : {1.0, 2.0, 3.0})                            // X values
        AppendDouble(expected, v);
    for (double v : {5.0, 0.0, 0.0})                            // Y values, 0.0 beyond the Y column
        AppendDouble(expected, v);
    ASSERT_EQ(Stored(trace), expected);

    ClassRegistry registry;
    Archive in(expected, registry);
    MemTrace loaded;
    loaded.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded.GetPointCount(), 3);
    EXPECT_EQ(loaded.xColumn->GetValue(2), 3.0);
    EXPECT_EQ(loaded.yColumn->GetValue(0), 5.0);
    EXPECT_EQ(loaded.yColumn->GetValue(1), 0.0);
}

TEST(MemTraceTest, CountsTheStreamCannotHoldAreEndOfFile)
{
    Trace plain;
    const std::vector<uint8_t> prefix = Stored(plain);
    // A count of n needs 2n doubles, so 2 loads with four values and fails with three. The
    // negative and the huge count must also end as EndOfFile, not as a failed allocation.
    struct Case {
        int32_t count;
        size_t doubles;
        bool loads;
    } const cases[] = {
        {0, 0, true},
        {2, 4, true},
        {2, 3, false},
        {-1, 4, false},
        {0x7FFFFFFF, 4, false},  // 32 GiB of values claimed by a 4-byte count
    };
    ClassRegistry registry;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = prefix;
        uint8_t raw[4];
        std::memcpy(raw, &c.count, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
        for (size_t i = 0; i < c.doubles; ++i)
            AppendDouble(bytes, double(i));
        Archive in(bytes, registry);
        MemTrace loaded;
        if (c.loads) {
            loaded.Serialize(in);
            EXPECT_EQ(loaded.GetPointCount(), c.count);
            continue;
        }
        try {
            loaded.Serialize(in);
            ADD_FAILURE() << "loaded count " << c.count << " with " << c.doubles << " values";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::Archive);
            EXPECT_EQ(failure.GetArchiveCause(), ArchiveCause::EndOfFile) << c.count;
        }
    }
}

TEST(MemTraceTest, RoundTripAndEveryCutIsEndOfFile)
{
    Source source;
    const double xs[] = {1.5, -2.0};
    const double ys[] = {1e300, 0.25};
    MemTrace trace(source.trace, xs, ys);
    // Reference works through a Trace pointer, so the record itself must tell which class to
    // create; the dynamic_cast below checks that a MemTrace came back. Storing it again must give
    // the same bytes, which shows that loading lost nothing.
    Trace* stored = &trace;
    std::vector<uint8_t> bytes;
    {
        Archive out(bytes);
        out.Reference(stored);
    }
    const ClassRegistry& registry = GraphClasses();
    {
        Archive in(bytes, registry);
        Trace* loaded = nullptr;
        in.Reference(loaded);
        ASSERT_NE(dynamic_cast<MemTrace*>(loaded), nullptr);
        EXPECT_EQ(loaded->name, trace.name);
        EXPECT_EQ(loaded->yColumn->GetValue(0), 1e300);
        std::vector<uint8_t> again;
        Archive out(again);
        out.Reference(loaded);
        EXPECT_EQ(again, bytes);
    }

    // The cuts are made on the trace's own fields and values, without the records of the file and
    // axes.
    trace.file = nullptr;
    trace.xAxis = nullptr;
    trace.yAxis = nullptr;
    const std::vector<uint8_t> record = Stored(trace);
    ExpectEveryCutRefused(record, [&](std::span<const uint8_t> cut) {
        Archive in(cut, registry);
        MemTrace partial;
        partial.Serialize(in);
    });
}

}
