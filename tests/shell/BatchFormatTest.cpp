// Batch mode's axis and line steps: the program makes a log-log graph with titles, each line step
// leaves the trace as Line Settings' OK would, and values the dialogs refuse end the run with the
// dialog's message, exit status 2 and no output.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>

#include "axes/Axis.h"
#include "axes/AxisTitle.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "document/BatchDialogs.h"
#include "document/GraphFile.h"
#include "platform/BatchHost.h"
#include "support/BatchProgram.h"

namespace fs = std::filesystem;

namespace {
class BatchFormatTest : public BatchProgramTest {
protected:
    // y = x^3 for x = 1 .. 10.
    std::string CubeData() const
    {
        std::string text = "x y\n";
        for (int i = 1; i <= 10; ++i)
            text += std::to_string(i) + " " + std::to_string(i * i * i) + "\n";
        return Write("cube.dat", text);
    }

    // The graph file as the program stored it.
    std::unique_ptr<AnzaDoc> Load(const std::string& name)
    {
        return OpenGraphFile(Path(name), dialogs.With(host), programState);
    }

    BatchHost host{"Plotanza"};
    BatchDialogs dialogs;
    ProgramState programState;
};

TEST_F(BatchFormatTest, LogLogGraphWithTitlesInTheGraphFileAndThePng)
{
    const Outcome outcome = Run("--x-log --y-limits 1:1000 --y-log --x-title 'Time (s)' --y-title 'Volume (m³)' "
                                "--color ff0000 --line-width 0.02 --symbol 108 --export " +
                                Path("g.pnz") + " --export " + Path("g.png") + " " + CubeData());
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::unique_ptr<AnzaDoc> graph = Load("g.pnz");
    Trace* trace = graph->FirstTrace();
    ASSERT_TRUE(trace && trace->xAxis && trace->yAxis);

    const Axis& x = *trace->xAxis;
    EXPECT_EQ(x.logScale, 1);
    EXPECT_EQ(x.autoLimits, 1);  // the limits follow the data from 1 to 10
    EXPECT_EQ(x.start, 1.0);
    EXPECT_EQ(x.end, 10.0);
    ASSERT_NE(x.title, nullptr);
    EXPECT_EQ(x.title->text, "Time (s)");

    const Axis& y = *trace->yAxis;
    EXPECT_EQ(y.logScale, 1);
    EXPECT_EQ(y.autoLimits, 0);
    EXPECT_EQ(y.start, 1.0);
    EXPECT_EQ(y.end, 1000.0);
    EXPECT_EQ(y.ticks.autoTicks, 1);
    EXPECT_EQ(y.ticks.firstLabel, 0.0);  // decades from 10^0
    EXPECT_EQ(y.ticks.labelInterval, 10);
    ASSERT_NE(y.title, nullptr);
    EXPECT_EQ(y.title->text, "Volume (m\xB3)");  // stored in Windows-1252

    ASSERT_TRUE(trace->pen);
    EXPECT_EQ(trace->pen->Style(), int16_t(PenStyle::Solid));
    EXPECT_EQ(trace->pen->Width(), 20);
    EXPECT_EQ(trace->pen->GetColor(), MakeColor(255, 0, 0));
    EXPECT_FLOAT_EQ(trace->lineWidth, 0.02f);
    ASSERT_TRUE(trace->symbolFont);
    // The default symbol font: 10 pt as 13 pixels at 96 per inch, in the symbol character set.
    EXPECT_EQ(trace->symbolFont->Height(), -135);
    EXPECT_EQ(trace->symbolFont->CharSet(), FontDescription::SymbolCharSet);
    EXPECT_EQ(trace->symbolChar, 108);
    EXPECT_EQ(trace->symbolColor, MakeColor(255, 0, 0));

    // On the page: the red line from the bottom-left to the top-right corner of the frame, one
    // decade of the X axis per 3 inches.
    const QImage image(QString::fromStdString(Path("g.png")));
    ASSERT_EQ(image.size(), QSize(864, 672));
    const auto red = [&](int px, int py) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QColor c(image.pixel(px + dx, py + dy));
                if (c.red() > 160 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    // log10 of x^3 is three times log10 x: the line is the frame's diagonal; at x = sqrt(10)
    // (half the X axis) y is 10^1.5 (half the Y axis).
    EXPECT_TRUE(red(96 + 288, 576 - 192)) << "the middle of the frame";
    EXPECT_TRUE(red(96 + 144, 576 - 96)) << "a quarter of the way";
    EXPECT_FALSE(red(96 + 288, 576 - 20)) << "below the line";
}

// Each line step is one OK of Line Settings on what the trace draws then.
TEST_F(BatchFormatTest, LineStepsLeaveTheTraceAsLineSettingsWould)
{
    const std::string data = CubeData();
    const struct {
        const char* steps;
        bool line, symbols;
        int style, width;  // of the pen
        float lineWidth;
        Color lineColor;
    } cases[] = {
        {"--line-style dash", true, false, 1, 1, 0.0f, 0},
        {"--line-width 0.5", true, false, 0, 500, 0.5f, 0},
        {"--line-width 0.5 --line-style dot", true, false, 2, 1, 0.0f, 0},  // patterned lines are thin
        {"--line-style dot --line-width 0.5", true, false, 0, 500, 0.5f, 0},  // a width draws solid
        {"--line-style dashdot --line-width 0", true, false, 3, 1, 0.0f, 0},  // thin keeps the type
        {"--symbol 110", true, true, 0, 1, 0.0f, 0},
        {"--symbol 110 --line-style none", false, true, 0, 0, 0.0f, 0},
        {"--line-style none --color 00ff00 --line-style dashdotdot", true, true, 4, 1, 0.0f, MakeColor(0, 255, 0)},
        {"--color 0000ff --line-width 0.05", true, false, 0, 50, 0.05f, MakeColor(0, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const Outcome outcome = Run(std::string(c.steps) + " --export " + Path("l.pnz") + " " + data);
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const std::unique_ptr<AnzaDoc> graph = Load("l.pnz");
        const Trace& trace = *graph->FirstTrace();
        EXPECT_EQ(trace.pen.has_value(), c.line);
        EXPECT_EQ(trace.symbolFont.has_value(), c.symbols);
        if (trace.pen) {
            EXPECT_EQ(trace.pen->Style(), c.style);
            EXPECT_EQ(trace.pen->Width(), c.width);
            EXPECT_EQ(trace.pen->GetColor(), c.lineColor);
            EXPECT_FLOAT_EQ(trace.lineWidth, c.lineWidth);
        }
        if (trace.symbolFont && c.lineColor != 0) {
            EXPECT_EQ(trace.symbolColor, c.lineColor);
        }
    }
}

TEST_F(BatchFormatTest, ValuesTheDialogsRefuseEndTheRunWithTheirMessageAndStatus2)
{
    const std::string cube = CubeData();
    const std::string signedData = Write("signed.dat", "-5 1\n0 2\n5 3\n10 4\n");
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"--x-limits 5:5 " + cube, "Plotanza: Starting and ending limits can not be the same\n"},
        // The Log box is disabled for data below 0.
        {"--x-log " + signedData, "Plotanza: a logarithmic axis needs limits above 0: X-Axis 1 runs from -5 to 10\n"},
        {"--y-limits 0:10 --y-log " + cube,
         "Plotanza: a logarithmic axis needs limits above 0: Y-Axis 1 runs from 0 to 10\n"},
        // Limits that would turn a logarithmic axis linear.
        {"--y-log --y-limits -1:10 " + cube,
         "Plotanza: a logarithmic axis needs limits above 0: Y-Axis 1 runs from -1 to 10\n"},
        {"--x-title 'Zeit (\xE6\x97\xA5)' " + cube, "Plotanza: the title has characters a graph file cannot store: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome outcome = Run("--export " + Path("r.png") + " " + c.line);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
        EXPECT_FALSE(fs::exists(Path("r.png")));
    }
    // A wrong value is refused before anything is read.
    const Outcome wrong = Run("--line-width 40 --export " + Path("r.png") + " " + cube);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.errors.find("plotanza: --line-width takes a width in inches from 0 (thin) to 32.767\n"),
              std::string::npos);
    // A reversed axis is no refusal: it runs from 1000 down to 1.
    const Outcome reversed = Run("--y-limits 1000:1 --y-log --export " + Path("rev.pnz") + " " + cube);
    ASSERT_EQ(reversed.status, 0) << reversed.errors;
    const std::unique_ptr<AnzaDoc> graph = Load("rev.pnz");
    const Axis& y = *graph->FirstTrace()->yAxis;
    EXPECT_EQ(y.logScale, 1);
    EXPECT_EQ(y.start, 1000.0);
    EXPECT_EQ(y.end, 1.0);
}

// The steps follow --trace: each trace formats its own axes and line.
TEST_F(BatchFormatTest, StepsFormatTheTraceThatTraceNamed)
{
    const std::string cube = CubeData();
    const std::string second = Write("line.dat", LineData());
    const Outcome outcome = Run("--color 0000ff --trace 2-line.dat --line-style dash --x-title Second --export " +
                                Path("t.pnz") + " " + cube + " " + second);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::unique_ptr<AnzaDoc> graph = Load("t.pnz");
    const auto traces = graph->GetTraceMap();
    ASSERT_EQ(traces.count("1-cube.dat"), 1u);
    ASSERT_EQ(traces.count("2-line.dat"), 1u);
    const Trace& first = *traces.at("1-cube.dat");
    const Trace& other = *traces.at("2-line.dat");
    EXPECT_EQ(first.pen->GetColor(), MakeColor(0, 0, 255));
    EXPECT_EQ(first.pen->Style(), int16_t(PenStyle::Solid));
    EXPECT_EQ(other.pen->GetColor(), 0u);
    EXPECT_EQ(other.pen->Style(), int16_t(PenStyle::Dash));
    ASSERT_NE(other.xAxis->title, nullptr);
    EXPECT_EQ(other.xAxis->title->text, "Second");
}
}  // namespace
