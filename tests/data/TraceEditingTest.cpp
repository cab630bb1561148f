// The core side of the trace dialogs: what File Settings and Line Settings are shown, what OK
// applies and what Cancel restores.
#include "data/TraceDialogs.h"

#include <gtest/gtest.h>

#include "axes/AxisDialogs.h"
#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "model/ProgramState.h"
#include "support/GraphPageTest.h"

namespace {

// The tests play the user: each puts a function into dialogs that receives what a dialog would
// show and returns what the user would leave in it. Returning std::nullopt is Cancel, returning
// values is OK. That lets EditProperties and ApplyLine be checked without a window.
class TraceEditingTest : public GraphPageTest {
protected:
    // Each call adds a further trace with its own pair of axes to the same document, so a test
    // that needs two independent traces calls it twice. The name is set by hand, which gives the
    // tests a fixed text to compare.
    Trace& ThreeColumns()
    {
        ColumnFile& file = AddFile("three.dat", "1 10 100\n2 20 200\n4 30 300\n");
        Trace& trace = Append(Trace::MakeWithNewAxes(&view, file));
        trace.name = "1-three.dat";
        document.Refresh();
        return trace;
    }
};

TEST_F(TraceEditingTest, FileSettingsShowsTheTraceAndItsFile)
{
    Trace& trace = ThreeColumns();
    std::optional<FileSettingsInitial> shown;
    std::pair<double, double> pointNumbers, third;
    // The shown values and both ranges are copied out here because the actions are handed over
    // only for the time the dialog is open, while the checks run after EditProperties has
    // returned.
    dialogs.fileSettings = [&](const FileSettingsInitial& initial, const FileSettingsActions& actions) {
        shown = initial;
        pointNumbers = actions.columnRange(0);
        third = actions.columnRange(3);
        return std::nullopt;
    };
    EXPECT_FALSE(trace.EditProperties(ui));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->values.xColumn, 1);
    EXPECT_EQ(shown->values.yColumn, 2);
    EXPECT_EQ(shown->values.name, "1-three.dat");
    EXPECT_EQ(shown->values.xAxis, trace.xAxis->name);
    EXPECT_EQ(shown->values.yAxis, trace.yAxis->name);
    EXPECT_EQ(shown->path, trace.file->GetFileName().GetPathName());
    EXPECT_EQ(shown->columnCount, 3);
    EXPECT_EQ(shown->rowCount, 3);
    EXPECT_EQ(shown->axisNames, (std::vector<std::string>{trace.xAxis->name, trace.yAxis->name}));
    // Column 0 stands for the point number, so three rows give 1 to 3. Real columns count from 1,
    // and column 3 holds 100, 200 and 300.
    EXPECT_EQ(pointNumbers, std::make_pair(1.0, 3.0));
    EXPECT_EQ(third, std::make_pair(100.0, 300.0));
}

TEST_F(TraceEditingTest, CancelRestoresTheTraceAndKeepsANewAxis)
{
    Trace& trace = ThreeColumns();
    Axis* const xAxis = trace.xAxis;
    // Choosing symbols only takes the line away, which makes the change visible as an empty
    // trace.pen while File Settings is still open.
    dialogs.lineSettings = [](const LineFormat& initial) {
        LineFormat values = initial;
        values.draws = LineFormat::Draws::Symbols;
        return std::optional(values);
    };
    dialogs.formatAxes = [](const FormatAxesInitial& initial, const FormatAxesActions&) {
        return std::optional(initial.values);
    };
    // This is the answer for the SelectAxis dialog that opens on the way to Format Axes: the
    // trace's own X axis.
    dialogs.axisChoices = {xAxis->name};
    std::optional<std::string> made;
    dialogs.fileSettings = [&](const FileSettingsInitial&, const FileSettingsActions& actions) {
        actions.lineType();  // the trace loses its line at once
        EXPECT_FALSE(trace.pen);
        actions.axes(3, 1);  // the columns are taken at once
        EXPECT_EQ(trace.xColumnNumber, 3);
        made = actions.newAxis(true, 3, 1);
        return std::nullopt;
    };
    // Everything the actions changed while the dialog was open has to come back: the pen, both
    // column numbers and the X axis.
    EXPECT_FALSE(trace.EditProperties(ui));
    EXPECT_TRUE(trace.pen);
    EXPECT_EQ(trace.xColumnNumber, 1);
    EXPECT_EQ(trace.yColumnNumber, 2);
    EXPECT_EQ(trace.xAxis, xAxis);
    ASSERT_TRUE(made);
    EXPECT_TRUE(document.IsNameUsed(*made, nullptr));  // the new axis stays in the document
    EXPECT_TRUE(document.IsModified());
    // lineType opens LineSettings, axes opens SelectAxis and then FormatAxes, and newAxis goes
    // straight to FormatAxes.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"FileSettings", "LineSettings", "SelectAxis", "FormatAxes",
                                                         "FormatAxes"}));
}

TEST_F(TraceEditingTest, OkAppliesTheValuesAndRefusesANameInUse)
{
    Trace& trace = ThreeColumns();
    Trace& other = ThreeColumns();
    other.name = "taken";
    std::optional<DialogRefusal> refused;
    dialogs.fileSettings = [&](const FileSettingsInitial& initial, const FileSettingsActions& actions) {
        TraceFormat values = initial.values;
        values.name = "taken";
        // The check runs while the dialog is open and only reports. The name is replaced before
        // OK, so the refused one never reaches the trace.
        refused = actions.check(values);
        values.name = "pressure";
        values.xColumn = 0;
        values.yColumn = 3;
        // Axes are chosen by name, so the trace ends up sharing the X axis that belongs to the
        // other trace.
        values.xAxis = other.xAxis->name;
        values.yAxis = "no such axis";
        values.x = 2.0f;
        values.y = 3.0f;
        values.sortOnX = true;
        return std::optional(values);
    };
    // The axis is noted before the edit, since the check below needs to know which one the trace
    // had.
    Axis* const yAxis = trace.yAxis;
    EXPECT_TRUE(trace.EditProperties(ui));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, MessageId::NameInUse);
    EXPECT_EQ(refused->argument, "taken");
    EXPECT_EQ(refused->control, 406);
    EXPECT_EQ(trace.name, "pressure");
    EXPECT_EQ(trace.xColumnNumber, 0);
    EXPECT_EQ(trace.yColumnNumber, 3);
    EXPECT_EQ(trace.xAxis, other.xAxis);
    EXPECT_EQ(trace.yAxis, yAxis);  // an unknown name keeps the axis
    EXPECT_EQ(trace.x, 2.0f);
    EXPECT_EQ(trace.y, 3.0f);
    EXPECT_EQ(trace.sortOnX, 1);
}

// A trace without symbols shows, and on OK keeps, the default symbol font: SymbolSize points as
// whole screen pixels (96 per inch here), back in 1/1000 inch, in the symbol character set.
TEST_F(TraceEditingTest, LineSettingsDefaultSymbolFontIsInScreenPixelsAndTheSymbolSet)
{
    // Size 10 gives 10 * 96 / -72 = -13.3, cut to -13 pixels, and -13 * 1000 / 96 = -135.4,
    // rounded to -135. Size 7 gives -9 pixels and -93.75, rounded to -94.
    struct Case {
        int16_t size;
        int16_t height;  // 1/1000 inch: round(trunc(size * 96 / -72) * 1000 / 96)
    };
    for (const Case c : {Case{10, -135}, {12, -167}, {7, -94}, {1, -10}}) {
        // The setting has to be in place before LineShown is called, because a trace without a
        // symbol font takes its default from there.
        programState.settings.symbolSize = c.size;
        Trace& trace = ThreeColumns();
        const LineFormat shown = trace.LineShown();
        EXPECT_EQ(shown.symbolFont.Height(), c.height) << c.size;
        EXPECT_EQ(shown.symbolFont.CharSet(), FontDescription::SymbolCharSet) << c.size;
        EXPECT_EQ(shown.symbolFont.FaceName(), programState.settings.symbolFace);
        // The point size is held in tenths of a point: size 12 is shown as 120.
        EXPECT_EQ(shown.symbolPointSize, c.size * 10);
        LineFormat values = shown;
        values.draws = LineFormat::Draws::Symbols;
        values.symbolChar = 108;
        trace.ApplyLine(values);
        ASSERT_TRUE(trace.symbolFont.has_value());
        EXPECT_EQ(trace.symbolFont->Height(), c.height) << c.size;
        EXPECT_EQ(trace.symbolFont->CharSet(), FontDescription::SymbolCharSet) << c.size;
    }
}

TEST_F(TraceEditingTest, LineSettingsAppliesLineSymbolsOrBoth)
{
    // The first fields are what the user enters, those from pen onwards what the trace must hold.
    // A pen's width is in 1/1000 inch and lineWidth in inches, so 0.5 gives 500. A thin line has
    // pen width 1 and lineWidth 0.
    struct Case {
        const char* label;
        LineFormat::Draws draws;
        int16_t style;
        bool thin;
        float width;
        bool pen, symbols;
        int16_t penStyle, penWidth;
        float lineWidth;
    } const cases[] = {
        {"a thin dashed line", LineFormat::Draws::Line, 1, true, 0.0f, true, false, 1, 1, 0.0f},
        {"a wide line is solid", LineFormat::Draws::Line, 1, false, 0.5f, true, false, 0, 500, 0.5f},
        {"no width gives 0.05 inch", LineFormat::Draws::Line, 0, false, 0.0f, true, false, 0, 50, 0.05f},
        {"symbols only", LineFormat::Draws::Symbols, 0, true, 0.0f, false, true, 0, 0, 0.0f},
        {"both", LineFormat::Draws::Both, 2, true, 0.0f, true, true, 2, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Trace& trace = ThreeColumns();
        const LineFormat shown = trace.LineShown();
        EXPECT_EQ(shown.draws, LineFormat::Draws::Line);
        EXPECT_TRUE(shown.thin);
        EXPECT_EQ(shown.symbolFont.FaceName(), programState.settings.symbolFace);
        LineFormat values = shown;
        values.draws = c.draws;
        values.penStyle = c.style;
        values.thin = c.thin;
        values.width = c.width;
        values.lineColor = MakeColor(0, 0, 255);
        values.symbolChar = 108;
        trace.ApplyLine(values);
        // This must stop the test on a mismatch, because the pen is dereferenced below whenever
        // the case expects one.
        ASSERT_EQ(trace.pen.has_value(), c.pen);
        EXPECT_EQ(trace.symbolFont.has_value(), c.symbols);
        if (c.pen) {
            EXPECT_EQ(trace.pen->Style(), c.penStyle);
            EXPECT_EQ(trace.pen->Width(), c.penWidth);
            EXPECT_EQ(trace.pen->GetColor(), MakeColor(0, 0, 255));
            EXPECT_EQ(trace.lineWidth, c.lineWidth);
        }
        if (c.symbols) {
            EXPECT_EQ(trace.symbolChar, 108);
        }
        // Reading the settings back shows that the choice between line, symbols and both survives
        // in the trace after ApplyLine.
        const LineFormat again = trace.LineShown();
        EXPECT_EQ(again.draws, c.draws);
    }
}

}  // namespace
