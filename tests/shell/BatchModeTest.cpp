// Batch mode as scripts use it: the plotanza program run on files, without a display.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/BatchProgram.h"
#include "support/GuiApplication.h"

namespace fs = std::filesystem;

namespace {

class BatchModeTest : public BatchProgramTest {};

bool IsDark(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).lightness() < 128; }

TEST_F(BatchModeTest, PngShowsAxesTicksLabelsAndTrace)
{
    const std::string data = Write("line.dat", LineData());
    const Outcome outcome = Run("--export " + Path("page.png") + " " + data);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const QImage image(QString::fromStdString(Path("page.png")));
    ASSERT_EQ(image.size(), QSize(864, 672));  // 9 x 7 inches at 96 dpi

    // The X axis runs from (1, 1) inches for 6 inches: device row 672 - 96, columns 96 .. 672.
    const int axisRow = 672 - 96;
    for (int x : {100, 300, 600})
        EXPECT_TRUE(IsDark(image, x, axisRow)) << "X axis at column " << x;
    // The Y axis runs up from (1, 1) inches for 4 inches.
    for (int y : {axisRow - 20, axisRow - 200, axisRow - 380})
        EXPECT_TRUE(IsDark(image, 96, y)) << "Y axis at row " << y;
    // Nothing far outside the frame.
    EXPECT_FALSE(IsDark(image, 800, 50));

    // Labels: ink below the X axis and left of the Y axis, outside the axis lines.
    auto inkIn = [&](int left, int top, int right, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                dark += IsDark(image, x, y);
        return dark;
    };
    EXPECT_GT(inkIn(80, axisRow + 8, 700, axisRow + 40), 20) << "tick labels under the X axis";
    EXPECT_GT(inkIn(40, axisRow - 390, 92, axisRow - 5), 20) << "tick labels left of the Y axis";
    // The trace: the diagonal of the frame passes its middle.
    EXPECT_GT(inkIn(96 + 288 - 30, axisRow - 192 - 30, 96 + 288 + 30, axisRow - 192 + 30), 10) << "trace";
}

TEST_F(BatchModeTest, GraphFileLoadedAndSavedAgainIsByteIdentical)
{
    const std::string data = Write("line.dat", LineData());
    ASSERT_EQ(Run("--export " + Path("a.pnz") + " " + data).status, 0);
    const Outcome again = Run("--export " + Path("b.pnz") + " " + Path("a.pnz"));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string first = Read(Path("a.pnz"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Read(Path("b.pnz")), first);
}

TEST_F(BatchModeTest, VectorExportsAndWriteData)
{
    const std::string data = Write("thirds.dat", "0 0.1\n1 0.3333333333333333\n2 5\n");
    const Outcome outcome = Run("--write-data " + Path("out.dat") + " --export " + Path("page.pdf") +
                                " --export " + Path("page.svg") + " " + data);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(Read(Path("out.dat")), "0  0.1\r\n1  0.3333333333333333\r\n2  5\r\n");
    EXPECT_EQ(Read(Path("page.pdf")).substr(0, 5), "%PDF-");
    EXPECT_NE(Read(Path("page.svg")).find("<svg"), std::string::npos);
}

TEST_F(BatchModeTest, AnalysesLogTheirLinesAndAddTheirTraces)
{
    // y = 1 + 2x + 3x^2 exactly: the quadratic fit gives the coefficients to full precision.
    std::string text;
    for (int i = 0; i <= 10; ++i)
        text += std::to_string(i) + " " + std::to_string(1 + 2 * i + 3 * i * i) + "\n";
    const std::string data = Write("quadratic.dat", text);
    const Outcome fit = Run("--fit polynomial:2 --digits 17 --log " + Path("log.txt") + " --export " +
                            Path("fit.pnz") + " " + data);
    ASSERT_EQ(fit.status, 0) << fit.errors;
    const std::string log = Read(Path("log.txt"));
    for (int j = 0; j <= 2; ++j) {
        const std::string label = "c[" + std::to_string(j) + "] = ";
        const size_t at = log.find(label);
        ASSERT_NE(at, std::string::npos) << label << " in\n" << log;
        const std::string value = log.substr(at + label.size(), log.find('\n', at) - at - label.size());
        EXPECT_TRUE(value.size() >= 15 || std::stod(value) == j + 1.0) << "17 significant digits: " << value;
        EXPECT_NEAR(std::stod(value), j + 1.0, 1e-12) << value;
    }

    // The fitted trace is in the saved graph, and a further graph step finds it by name.
    const Outcome named = Run("--trace \"1-quadratic.dat (fit)\" --integrate 0:1 " + Path("fit.pnz"));
    EXPECT_EQ(named.status, 0) << named.errors;
    EXPECT_NE(Run("--trace nothing --integrate 0:1 " + Path("fit.pnz")).status, 0);

    // An even window asks; --yes takes the window below it.
    const Outcome smoothed = Run("--yes --smooth 4 --export " + Path("sm.pnz") + " " + data);
    EXPECT_EQ(smoothed.status, 0) << smoothed.errors;
    EXPECT_NE(smoothed.errors.find("odd window size"), std::string::npos) << smoothed.errors;
    EXPECT_NE(Read(Path("sm.pnz")).find(" (sm)"), std::string::npos);
}

TEST_F(BatchModeTest, NoProgressOnErrorOutputThatIsNoTerminal)
{
    // A fit of order 200 on 200000 points and the page of its fit: long enough for progress on a
    // terminal; standard error here is a file.
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += std::to_string(i) + " " + std::to_string((i * 7919) % 1000) + "\n";
    const std::string data = Write("long.dat", text);
    const Outcome outcome = Run("--fit polynomial:200 --log " + Path("log.txt") + " --export " + Path("page.png") +
                                " --export " + Path("fit.pnz") + " " + data);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "");
    // Nor the reading of the graph's data file.
    const Outcome loaded = Run("--export " + Path("again.png") + " " + Path("fit.pnz"));
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.errors, "");
}

TEST_F(BatchModeTest, FailuresPrintTheMessageAndExitNonZero)
{
    const Outcome missing = Run("--export " + Path("page.png") + " " + Path("missing.dat"));
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.errors.find(Path("missing.dat") + ": Not able to open file as data file"), std::string::npos)
        << missing.errors;

    const std::string data = Write("line.dat", LineData());
    const Outcome unwritable = Run("--export " + Path("no/such/dir/page.png") + " " + data);
    EXPECT_NE(unwritable.status, 0);
    EXPECT_NE(unwritable.errors.find("File error"), std::string::npos) << unwritable.errors;

    const Outcome broken = Run("--export " + Path("page.png") + " " + Write("bad.pnz", "\x01\x00\xff"));
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.errors.find("Failed to open document."), std::string::npos) << broken.errors;

    EXPECT_EQ(Run("--frobnicate x " + data).status, 2);
}

// The system's message is followed by the failure's own account.
TEST_F(BatchModeTest, MessagesCarryTheirCause)
{
    const std::string data = Write("line.dat", LineData());
    const Outcome noTrace = Run("--trace nosuch --fit polynomial:2 " + data);
    EXPECT_NE(noTrace.status, 0);
    EXPECT_NE(noTrace.errors.find("Plotanza: the graph has no trace named nosuch (its traces: 1-line.dat)\n"),
              std::string::npos)
        << noTrace.errors;

    const Outcome unwritable = Run("--export " + Path("no/such/dir/page.png") + " " + data);
    EXPECT_NE(unwritable.errors.find(Path("no/such/dir/page.png") + ": File error: "), std::string::npos)
        << unwritable.errors;

    const Outcome cut = Run("--export " + Path("page.png") + " " + Write("cut.pnz", "\x01\x00\xff"));
    EXPECT_NE(cut.errors.find("Failed to open document.: "), std::string::npos) << cut.errors;
}

// A graph and its data in a folder named "Données/数据": the trace's name is stored in the code
// page, the data file's path as the file system's bytes; names typed on the command line and
// shown in messages are UTF-8.
TEST_F(BatchModeTest, AGraphInAFolderOfNonAsciiNamesOpensDrawsAndSavesBack)
{
    const std::string folder = "Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE";
    fs::create_directories(directory / folder);
    const std::string data = Write(folder + "/\xC3\xA9.dat", LineData());
    const std::string graph = Path(folder + "/\xE5\x9B\xBE\xC3\xA9.pnz");
    const auto quoted = [](const std::string& path) { return "'" + path + "'"; };
    const Outcome made = Run("--export " + quoted(graph) + " " + quoted(data));
    ASSERT_EQ(made.status, 0) << made.errors;
    const std::string stored = Read(graph);
    const auto record = [](const std::string& text) { return char(text.size()) + text; };
    const struct {
        const char* what;
        std::string bytes;
        bool present;
    } fields[] = {
        {"the trace's name in the code page", "\x07" "1-\xE9.dat", true},
        {"the trace's name in UTF-8", "\x08" "1-\xC3\xA9.dat", false},
        {"the data file's directory", record(Path(folder)), true},
        {"the data file's name", record("\xC3\xA9.dat"), true},
    };
    for (const auto& field : fields)
        EXPECT_EQ(stored.find(field.bytes) != std::string::npos, field.present) << field.what;

    // Opened by a path relative to the working directory, found by the name typed in UTF-8,
    // drawn and saved back byte for byte.
    const std::string inFolder = "cd " + quoted(directory.string()) + " &&";
    const Outcome again = Run("--trace '1-\xC3\xA9.dat' --integrate 0:10 --log log.txt --export page.png "
                              "--export again.pnz " + quoted(folder + "/\xE5\x9B\xBE\xC3\xA9.pnz"),
                              inFolder);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(Read(Path("log.txt")).substr(0, 10), "1-\xC3\xA9.dat--");
    EXPECT_EQ(Read(Path("again.pnz")), stored);
    const QImage page(QString::fromStdString(Path("page.png")));
    EXPECT_EQ(page.size(), QSize(864, 672));

    const Outcome noTrace = Run("--trace '\xC3\xA9' --integrate 0:10 " + quoted(graph));
    EXPECT_NE(noTrace.status, 0);
    EXPECT_NE(noTrace.errors.find("the graph has no trace named \xC3\xA9 (its traces: 1-\xC3\xA9.dat)\n"),
              std::string::npos)
        << noTrace.errors;
}

// Comment lines come from the profile's CommentPrefix, which --comment replaces for the run; a
// comment holding a number is a row without one.
TEST_F(BatchModeTest, CommentLinesFollowTheProfileAndTheCommandLine)
{
    const std::string data = Write("c.dat", "#(C) Copyright 1992\n# t v\n1 2\n3 4\n");
    const auto written = [&](const std::string& options) {
        const Outcome outcome = Run(options + " --write-data " + Path("out.dat") + " " + data);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        return Read(Path("out.dat"));
    };
    EXPECT_EQ(written("--comment='#'"), "1  2\r\n3  4\r\n");
    EXPECT_EQ(written("--columns 0,1"), "1  1992\r\n2  1\r\n3  3\r\n");
    Write("PLOTANZA.INI", "[Settings]\nCommentPrefix=#\n");
    EXPECT_EQ(written(""), "1  2\r\n3  4\r\n");
    EXPECT_EQ(written("--comment= --columns 0,1"), "1  1992\r\n2  1\r\n3  3\r\n");
    // A graph stores no prefix: its data files are read with the program's.
    ASSERT_EQ(Run("--export " + Path("c.pnz") + " " + data).status, 0);
    EXPECT_EQ(Read(Path("c.pnz")).find('#'), std::string::npos);
    EXPECT_EQ(Run("--write-data " + Path("out.dat") + " " + Path("c.pnz")).status, 0);
    EXPECT_EQ(Read(Path("out.dat")), "1  2\r\n3  4\r\n");
}

// --describe prints how the file is read and plots nothing; a file that is not there fails.
TEST_F(BatchModeTest, DescribeReportsHowADataFileIsRead)
{
    const std::string data = Write("d.dat", "# 1992\nt v\n1 2\n3 volt 4\n");
    const std::string out = Path("report.txt");
    const Outcome outcome = Run("--comment='#' --describe " + data + " > " + out);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(Read(out), "     1  comment line, skipped  |# 1992\n"
                         "     2  title or comment line  |t v\n"
                         "     3  row 1: 1, 2  |1 2\n"
                         "     4  row 2: 3, 4 (words skipped, numbers moved left)  |3 volt 4\n"
                         "rows: 2, columns: 2, first line of data: 3\n");
    EXPECT_EQ(Run("--describe " + Write("w.dat", "a\nb\nc\nd\n") + " > " + out).status, 0);
    EXPECT_NE(Read(out).find("\nno row of numbers\n"), std::string::npos) << Read(out);
    const Outcome missing = Run("--describe " + Path("none.dat") + " > " + out);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("none.dat: No such file or directory"), std::string::npos) << missing.errors;
    EXPECT_EQ(Read(out), "");
}

}  // namespace
