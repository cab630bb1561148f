// Batch mode tells the truth: a step that makes nothing, a graph whose data file is gone and an
// input or output that cannot be used each fail the run with their cause on standard error, and
// the run writes nothing (no export, no log, nothing on standard output).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "support/BatchProgram.h"

namespace fs = std::filesystem;

namespace {
class BatchStepsTest : public BatchProgramTest {
protected:
    // Runs args with an export, a log file and standard output caught; expects status 1, the
    // reason among the errors, and nothing written.
    void ExpectRefused(const std::string& args, const std::string& reason)
    {
        SCOPED_TRACE(args);
        fs::remove(Path("page.png"));
        fs::remove(Path("log.txt"));
        const Outcome outcome = Run("--export " + Path("page.png") + " " + args + " > " + Path("stdout.txt"));
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find(reason), std::string::npos) << outcome.errors;
        EXPECT_FALSE(fs::exists(Path("page.png")));
        EXPECT_FALSE(fs::exists(Path("log.txt")));
        EXPECT_EQ(Read(Path("stdout.txt")), "");
    }

    // A graph graphs/g.pnz of the data file data/NAME holding rows, made by the program, with a
    // folder working/ beside; the data file is removed. The graph's bytes are kept to compare.
    struct GraphWithoutData {
        std::string data;
        std::string graph;
        std::string stored;
    };
    GraphWithoutData GraphOfRemovedData(const std::string& name, const std::string& rows)
    {
        fs::create_directories(directory / "data");
        fs::create_directories(directory / "graphs");
        fs::create_directories(directory / "working");
        GraphWithoutData made{Write("data/" + name, rows), Path("graphs/g.pnz"), {}};
        EXPECT_EQ(Run("--export " + made.graph + " " + made.data).status, 0);
        made.stored = Read(made.graph);
        fs::remove(made.data);
        return made;
    }

    // Exports the graph over itself and to page.png from working/ (answer first, then shell words
    // before), expecting exit 1 with message among the errors and nothing written.
    void ExpectLoadFails(const GraphWithoutData& made, const std::string& answer, const std::string& before,
                         const std::string& message)
    {
        const Outcome outcome = Run(answer + "--export " + made.graph + " --export " + Path("page.png") + " " + made.graph,
                                    before + "cd " + Path("working") + ";");
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find(made.graph + ": File error: " + message), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("nor found"), std::string::npos) << outcome.errors;
        EXPECT_EQ(Read(made.graph), made.stored);
        EXPECT_FALSE(fs::exists(Path("page.png")));
    }

    // y = x^2 on x = 0 ... 10.
    std::string Squares() const
    {
        std::string text;
        for (int i = 0; i <= 10; ++i)
            text += std::to_string(i) + " " + std::to_string(i * i) + "\n";
        return Write("sq.dat", text);
    }
};

TEST_F(BatchStepsTest, AStepThatMakesNothingFails)
{
    const std::string squares = Squares();
    const std::string one = Write("one.dat", "1 2\n");
    const std::string negative = Write("neg.dat", "1 -2\n2 3\n3 4\n");
    const std::string noY = Write("nan.dat", "1 nan\n2 nan\n3 nan\n");
    const std::string noX = Write("nox.dat", "nan 1\nnan 2\n");
    const struct {
        std::string args;
        std::string reason;
    } cases[] = {
        {"--smooth 100 " + squares, "no smoothing of 1-sq.dat: the window 100 lies outside 3 to 4 (the trace has 11 points)"},
        {"--smooth 2 " + squares, "no smoothing of 1-sq.dat: the window 2 lies outside 3 to 4"},
        {"--smooth 4 " + squares, "no smoothing of 1-sq.dat: the question was answered Cancel (--yes answers OK: a window of 3)"},
        {"--smooth 3 " + one, "no smoothing of 1-one.dat: a window of 3 needs 6 points, the trace has 1 point"},
        {"--fit polynomial:2 " + one, "no fit of 1-one.dat: the range X = 1 to 1 is empty"},
        {"--fit gaussian --range 2:2 " + squares, "no fit of 1-sq.dat: the range X = 2 to 2 is empty"},
        {"--fit polynomial:2 --range 20:30 " + squares, "no fit of 1-sq.dat: no data point from X = 20 to 30 can be fitted"},
        {"--fit exponential " + noY, "No data point in the X range can be fitted."},
        {"--fit power " + negative, "no fit of 1-neg.dat: the question was answered No (--yes answers Yes)"},
        // y = 1 / x fitted, and drawn only at x = 0.
        {"--fit power --range 0:5 --points 1 " + Write("inverse.dat", "0.5 2\n1 1\n2 0.5\n5 0.2\n"),
         "no fit of 1-inverse.dat: the fitted curve has no finite value at the X values asked for"},
        {"--interpolate 3 " + one, "no interpolation in 1-one.dat at X = 3: the order 2 lies outside 1 to 1"},
        {"--interpolate 3 " + noY, "no interpolation in 1-nan.dat at X = 3: the data there give no finite value"},
        {"--integrate 5:1 " + squares, "no integration of 1-sq.dat from X = 5 to 1: the end lies below the start"},
        {"--integrate 1:3 " + noX, "no integration of 1-nox.dat from X = 1 to 3: the trace has no X value"},
        {"--integrate 1:3 " + noY, "no integration of 1-nan.dat from X = 1 to 3: the data there give no finite area"},
        {"--error-bars 5 " + squares, "no error bars from column 5: the error file sq.dat has 2 columns"},
        {"--columns 1,5 " + squares, squares + ": the file has 2 columns, --columns asks for column 5"},
        // a x^n is infinite at x = 0 for the n < 0 of these points.
        {"--yes --least-squares --fit power " + Write("falling.dat", "0 5\n1 1\n2 0.25\n3 0.11\n4 0.0625\n"),
         "no fit of 1-falling.dat: least squares on y did not converge"},
        // A step that fails stops the run, also when the steps before it logged their lines.
        {"--integrate 1:2 --interpolate 3 --smooth 100 " + squares, "no smoothing of 1-sq.dat"},
    };
    for (const auto& c : cases)
        ExpectRefused("--log " + Path("log.txt") + " " + c.args, c.reason);
    for (const auto& c : cases)
        ExpectRefused(c.args, c.reason);  // the log on standard output
}

// The fit options of batch mode log their lines and add their traces, as the dialogs' do.
TEST_F(BatchStepsTest, FitOptionsLogAndAddWhatTheyAdd)
{
    const std::string rows = Write("rows.dat", "1 1 2\n2 3 2\n3 2 2\n4 2.5 2\n");
    const Outcome outcome = Run("--error-bars 3 --fit-stats --weights --residuals --bands --fit polynomial:1 "
                                "--trace '1-rows.dat (res)' --write-data " + Path("res.txt") + " --log " +
                                Path("log.txt") + " " + rows);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::string log = Read(Path("log.txt"));
    for (const char* line : {"weighted by 1/error^2, 0 points left out (error not a finite number above 0)\n",
                             "s(c[0]) = ", "s(c[1]) = ", "degrees of freedom = 2\n", "reduced chi square = ",
                             "R squared = "})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in " << log;
    EXPECT_EQ(log.find("errors scaled"), std::string::npos) << log;
    const std::string residuals = Read(Path("res.txt"));
    EXPECT_EQ(std::count(residuals.begin(), residuals.end(), '\n'), 4) << residuals;

    // As the dialog's weights box is disabled for a trace without error bars, --weights is
    // refused there like a value a dialog refuses.
    fs::remove(Path("log.txt"));
    const Outcome refused = Run("--weights --fit polynomial:1 --log " + Path("log.txt") + " " + Squares());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("no fit of 1-sq.dat: the trace has no error bars to weight by (--weights)"),
              std::string::npos)
        << refused.errors;
    EXPECT_FALSE(fs::exists(Path("log.txt")));
}

TEST_F(BatchStepsTest, StepsThatGiveAResultSucceed)
{
    const std::string squares = Squares();
    const std::string cases[] = {
        "--yes --smooth 4 ",         // the question answered OK: a window of 3
        "--integrate 5:5 ",          // equal limits: the area 0
        "--yes --fit power ",        // no negative data: nothing asked
        "--interpolate 100:1 ",      // beyond the data: extrapolated
        "--fit polynomial:200 ",     // the order lowered to the point count
    };
    for (const std::string& args : cases) {
        const Outcome outcome = Run(args + "--export " + Path("page.png") + " " + squares + " > " + Path("stdout.txt"));
        EXPECT_EQ(outcome.status, 0) << args << outcome.errors;
        EXPECT_TRUE(fs::exists(Path("page.png"))) << args;
        fs::remove(Path("page.png"));
    }
    ASSERT_EQ(Run("--integrate 5:5 " + squares + " > " + Path("stdout.txt")).status, 0);
    EXPECT_EQ(Read(Path("stdout.txt")), "1-sq.dat-- Integration from X = 5 to 5\n0\n");
}

// An error file named relative to the working directory is stored whole, as the data file is: the
// graph made in data/ and saved in graphs/ reads both from working/.
TEST_F(BatchStepsTest, AGraphWithARelativeErrorFileReadsItFromAnyFolder)
{
    fs::create_directories(directory / "data");
    fs::create_directories(directory / "graphs");
    fs::create_directories(directory / "working");
    Write("data/sq.dat", "1 1\n2 4\n3 9\n");
    Write("data/err.dat", "1 0.5\n2 0.5\n3 1\n");
    const std::string graph = Path("graphs/g.pnz");
    const Outcome made = Run("--error-bars 2:err.dat --export " + graph + " sq.dat", "cd " + Path("data") + ";");
    ASSERT_EQ(made.status, 0) << made.errors;
    const Outcome read = Run("--export " + Path("page.png") + " " + graph, "cd " + Path("working") + ";");
    EXPECT_EQ(read.status, 0) << read.errors;
    EXPECT_TRUE(fs::exists(Path("page.png")));
}

// A graph whose data file is found neither where it was nor next to the graph nor in the working
// directory is a failed input: the desktop asks for it, batch mode names it and writes nothing,
// so exporting the graph over itself cannot empty it.
TEST_F(BatchStepsTest, AGraphWhoseDataFileIsGoneFails)
{
    fs::create_directories(directory / "graphs");
    fs::create_directories(directory / "elsewhere");
    const std::string data = Write("graphs/sq.dat", "0 0\n1 1\n2 4\n3 9\n");
    const std::string graph = Path("graphs/g.pnz");
    ASSERT_EQ(Run("--export " + graph + " " + data).status, 0);
    const std::string stored = Read(graph);
    const std::string inElsewhere = "cd " + Path("elsewhere") + ";";

    // Found where it was, and next to the graph when both moved: the graph stores the new place.
    fs::create_directories(directory / "moved");
    fs::copy_file(graph, Path("moved/g.pnz"));
    fs::copy_file(data, Path("moved/sq.dat"));
    fs::remove(data);
    ASSERT_EQ(Run("--export " + Path("moved/again.pnz") + " " + Path("moved/g.pnz"), inElsewhere).status, 0);
    EXPECT_NE(Read(Path("moved/again.pnz")).find(Path("moved")), std::string::npos);

    const std::string reason = "cannot read the data file " + data;
    const struct {
        const char* what;
        std::string prefix;  // shell words run before the program
        std::string found;   // the account of the file in the message
    } cases[] = {
        {"gone", "", ": No such file or directory (nor found next to the graph or in the working directory)"},
        {"a folder", "mkdir " + data + ";", ": not a regular file"},
        {"a FIFO", "mkfifo " + data + ";", ": not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& answer : {std::string(), std::string("--yes ")}) {
            const Outcome outcome = Run(answer + "--export " + graph + " --export " + Path("page.png") + " " + graph,
                                        c.prefix + inElsewhere);
            EXPECT_EQ(outcome.status, 1) << outcome.errors;
            EXPECT_NE(outcome.errors.find(graph + ": File error: " + reason + c.found), std::string::npos)
                << outcome.errors;
            EXPECT_EQ(Read(graph), stored);
            EXPECT_FALSE(fs::exists(Path("page.png")));
        }
        fs::remove(data);
    }
}

// A graph's data file that is there but cannot be opened (a folder, a FIFO of its name) is named
// where it was found, with the reason, wherever the search found it.
TEST_F(BatchStepsTest, AGraphWhoseDataFileCannotBeOpenedSaysWhereAndWhy)
{
    const GraphWithoutData made = GraphOfRemovedData("sq.dat", "0 0\n1 1\n2 4\n3 9\n");
    const struct {
        const char* what;
        std::string found;  // where something of the data file's name is
        std::string make;   // the shell command that puts it there
    } cases[] = {
        {"a folder next to the graph", Path("graphs/sq.dat"), "mkdir"},
        {"a FIFO next to the graph", Path("graphs/sq.dat"), "mkfifo"},
        {"a folder in the working directory", Path("working/sq.dat"), "mkdir"},
        {"a folder where the graph says, none elsewhere", made.data, "mkdir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectLoadFails(made, "", c.make + " " + c.found + "; ",
                        "cannot read the data file " + c.found + ": not a regular file");
        fs::remove(c.found);
    }
}

// A graph's data file found next to the graph or in the working directory that opens but is not
// a data file is named where it was found with the reader's message, not reported as missing.
TEST_F(BatchStepsTest, AGraphWhoseFoundDataFileIsNotADataFileSaysWhereAndWhy)
{
    const GraphWithoutData made = GraphOfRemovedData("sq.dat", "0 0\n1 1\n2 4\n3 9\n");
    const struct {
        const char* what;
        std::string found;  // where a file of the data file's name is
        std::string text;
        std::string reason;
    } cases[] = {
        {"words next to the graph", "graphs/sq.dat", "words\nonly\nin\nit\n", "no row of numbers"},
        {"an empty file next to the graph", "graphs/sq.dat", "", "no row of numbers"},
        {"words in the working directory", "working/sq.dat", "a\nb\nc\nd\n1 2\n", "no row of numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string found = Write(c.found, c.text);
        for (const std::string& answer : {std::string(), std::string("--yes ")})
            ExpectLoadFails(made, answer, "", "cannot read the data file " + found + ": " + c.reason);
        fs::remove(found);
    }
}

// A graph's data file that stops after some rows (a line too long) fails the graph's load with the
// reader's message wherever the search finds it, as where the graph stored it: nothing is plotted
// from its rows without a word.
TEST_F(BatchStepsTest, AGraphWhoseDataFileStopsEarlyFailsWhereverItIsFound)
{
    const GraphWithoutData made = GraphOfRemovedData("st.dat", "1 2\n2 3\n3 5\n");
    const std::string text = "1 2\n2 3\n3 5\n" + std::string(300, '7') + "\n";
    for (const char* place : {"data/st.dat", "graphs/st.dat", "working/st.dat"}) {
        SCOPED_TRACE(place);
        const std::string found = Write(place, text);
        for (const std::string& answer : {std::string(), std::string("--yes ")})
            ExpectLoadFails(made, answer, "", found + ": the data stop at line 4");
        fs::remove(found);
    }
}

// Inputs and outputs that cannot be used say which file and the system's reason.
TEST_F(BatchStepsTest, MessagesNameTheFileAndTheReason)
{
    const std::string squares = Squares();
    fs::create_directories(directory / "folder.dat");
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {Path("missing.dat"), Path("missing.dat") + ": Not able to open file as data file: No such file or directory"},
        {Path("folder.dat"), Path("folder.dat") + ": Not able to open file as data file: not a regular file"},
        {Path("missing.pnz"), "File error: cannot read " + Path("missing.pnz") + ": No such file or directory"},
        {"--error-bars 1:" + Path("missing.dat") + " " + squares,
         Path("missing.dat") + ": Not able to open file as data file: No such file or directory\n"
                               "Plotanza: no error bars from " + Path("missing.dat") + "\n"},
        {"--label " + Path("missing.gly") + "@1,1 " + squares,
         "File error: cannot read " + Path("missing.gly") + ": No such file or directory"},
        {"--write-data " + Path("no/such/out.dat") + " " + squares,
         Path("no/such/out.dat") + ": File error: cannot write " + Path("no/such/out.dat") + ": No such file or directory"},
        {"--write-data /dev/full " + squares, "cannot write /dev/full: No space left on device"},
        {"--log " + Path("no/such/log.txt") + " " + squares,
         Path("no/such/log.txt") + ": File error: cannot write " + Path("no/such/log.txt") + ": No such file or directory"},
        {"--trace nosuch --smooth 3 " + squares, "Plotanza: the graph has no trace named nosuch (its traces: 1-sq.dat)"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run("--export " + Path("page.png") + " " + c.args);
        EXPECT_EQ(outcome.status, 1) << c.args;
        EXPECT_FALSE(fs::exists(Path("page.png"))) << c.args;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.args << "\n" << outcome.errors;
    }
    // An export the program cannot write is a wrong command line that lists what it writes.
    const Outcome bitmap = Run("--export " + Path("page.bmp") + " " + squares);
    EXPECT_EQ(bitmap.status, 2);
    EXPECT_NE(bitmap.errors.find("--export writes .png, .pdf, .svg or .pnz files, not " + Path("page.bmp")),
              std::string::npos)
        << bitmap.errors;
}
}  // namespace
