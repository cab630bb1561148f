// The batch command line: what each option becomes, and the command lines that are refused.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/BatchOptions.h"

namespace {
// Feeds command lines to ParseBatchOptions inside the test process, without running the program or
// opening the files named. A line is cut into words at white space and parsed, and the result
// holds either the options, with their inputs, settings and ordered steps, or an error text.
// Quotes have no meaning in the cutting, so an argument with a space in it cannot be written in
// these lines. Most tests are tables of a line and what it must become; a new option needs a row
// for its values and rows for what it refuses.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The words are the arguments alone, with no program name in front.
ParsedBatch Parse(const std::string& line) { return ParseBatchOptions(Words(line)); }
}

TEST(BatchOptionsTest, StepsKeepTheirOrderAndValues)
{
    // The eight options before the two files become eight steps in the order typed. The files
    // become inputs and make no step of their own.
    const ParsedBatch parsed = Parse("--trace T --fit polynomial:3 --interpolate 2.5:4 --integrate 0:10 --smooth 5 "
                                     "--error-bars 3:err.dat --write-data out.txt --export a.png a.dat b.dat");
    ASSERT_TRUE(parsed.options) << parsed.error;
    // Refers into parsed, which has to outlive it.
    const BatchOptions& options = *parsed.options;
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.dat", "b.dat"}));
    using Kind = BatchStep::Kind;
    const std::vector<Kind> kinds = {Kind::Trace,  Kind::Fit,       Kind::Interpolate, Kind::Integrate,
                                     Kind::Smooth, Kind::ErrorBars, Kind::WriteData,   Kind::Export};
    // Stops the test on a wrong count, since the checks below index the steps directly.
    ASSERT_EQ(options.steps.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(options.steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(options.steps[0].text, "T");
    // Steps of different kinds share the same fields: number holds the polynomial's order here,
    // the interpolation order, the smoothing window and the error bars' column further down, while
    // a and b hold real numbers.
    EXPECT_EQ(options.steps[1].model, FitModel::Polynomial);
    EXPECT_EQ(options.steps[1].number, 3);
    // The value 2.5:4 splits at the colon into the X to interpolate at, 2.5, and the order 4.
    EXPECT_EQ(options.steps[2].a, 2.5);
    EXPECT_EQ(options.steps[2].number, 4);
    EXPECT_EQ(options.steps[3].a, 0.0);
    EXPECT_EQ(options.steps[3].b, 10.0);
    EXPECT_EQ(options.steps[4].number, 5);
    EXPECT_EQ(options.steps[5].number, 3);
    EXPECT_EQ(options.steps[5].text, "err.dat");
    EXPECT_EQ(options.steps[6].text, "out.txt");
    EXPECT_EQ(options.steps[7].text, "a.png");
}

TEST(BatchOptionsTest, SettingsAndTheirDefaults)
{
    // A lone input is a complete command line, so what it leaves in the options are the defaults.
    const ParsedBatch plain = Parse("a.dat");
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->dpi, 96);
    EXPECT_FALSE(plain.options->crop);
    EXPECT_FALSE(plain.options->columns);
    EXPECT_FALSE(plain.options->fitRange);
    EXPECT_EQ(plain.options->fitPoints, 60);
    EXPECT_FALSE(plain.options->fitUseX);
    EXPECT_FALSE(plain.options->answerYes);
    EXPECT_EQ(plain.options->logPath, "-");
    EXPECT_EQ(plain.options->digits, 6);
    EXPECT_FALSE(plain.options->commentPrefix);

    // Each setting gets a value other than its default, so an option that was read but not stored
    // would show. The range -1:1e3 also covers a negative start and an exponent, and becomes -1
    // and 1000.
    const ParsedBatch set = Parse("--dpi 300 --columns 0,2 --range -1:1e3 --points 7 --use-x --yes --log l.txt "
                                  "--digits 17 --comment=# --crop a.dat");
    ASSERT_TRUE(set.options) << set.error;
    EXPECT_EQ(set.options->dpi, 300);
    EXPECT_TRUE(set.options->crop);
    // An option that is a plain switch refuses a value, even one that would mean on.
    EXPECT_FALSE(Parse("--crop=1 a.dat").options);
    EXPECT_EQ(set.options->columns, (std::pair<int, int>{0, 2}));
    EXPECT_EQ(set.options->fitRange, (std::pair<double, double>{-1.0, 1000.0}));
    EXPECT_EQ(set.options->fitPoints, 7);
    EXPECT_TRUE(set.options->fitUseX);
    EXPECT_TRUE(set.options->answerYes);
    EXPECT_EQ(set.options->logPath, "l.txt");
    EXPECT_EQ(set.options->digits, 17);
    EXPECT_EQ(set.options->commentPrefix, "#");
    // The equals sign with nothing after it still sets the prefix. The optional then holds a
    // value, unlike the unset one of the plain command line above, so a run can switch off the
    // prefix its profile gives.
    EXPECT_EQ(Parse("--comment= a.dat").options->commentPrefix, "");
}

TEST(BatchOptionsTest, FitModels)
{
    // Orders 1 and 200 are both ends of the accepted range; 0 and 201 are among the refused lines
    // below. A model without an order leaves number at 0.
    const struct {
        const char* value;
        FitModel model;
        int order;
    } cases[] = {
        {"polynomial:1", FitModel::Polynomial, 1},  {"polynomial:200", FitModel::Polynomial, 200},
        {"power", FitModel::Power, 0},              {"exponential", FitModel::Exponential, 0},
        {"gaussian", FitModel::Gaussian, 0},
    };
    for (const auto& c : cases) {
        const ParsedBatch parsed = Parse(std::string("--fit ") + c.value + " a.dat");
        ASSERT_TRUE(parsed.options) << c.value << ": " << parsed.error;
        ASSERT_EQ(parsed.options->steps.size(), 1u);
        EXPECT_EQ(parsed.options->steps[0].model, c.model) << c.value;
        EXPECT_EQ(parsed.options->steps[0].number, c.order) << c.value;
    }
}

// The fit options apply to the --fit steps after them.
TEST(BatchOptionsTest, FitOptionsApplyToTheFitsThatFollow)
{
    // The options add up and no fit resets them: the first fit comes before all of them and has
    // none, the second has the statistics, the third has the statistics and the four that follow.
    // The third is gaussian because --least-squares is refused for a polynomial fit.
    const ParsedBatch parsed =
        Parse("--fit polynomial:2 --fit-stats --fit polynomial:1 --weights --least-squares --residuals --bands "
              "--fit gaussian a.dat");
    ASSERT_TRUE(parsed.options) << parsed.error;
    const std::vector<BatchStep>& steps = parsed.options->steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].fitOptions, FitOptions{});
    FitOptions statistics;
    statistics.statistics = true;
    EXPECT_EQ(steps[1].fitOptions, statistics);
    // The five flags are given by position. All are true here, so this row does not show a change
    // in their order.
    EXPECT_EQ(steps[2].fitOptions, (FitOptions{true, true, true, true, true}));
}

// The format steps keep their place among the other steps, each with the axis or the value it
// gives the dialog.
TEST(BatchOptionsTest, FormatStepsAndTheirValues)
{
    using Kind = BatchStep::Kind;
    // Fields an option does not use must keep their defaults, which is why steps without an axis
    // expect BatchAxis::X and the others 0 or an empty text. The line types are numbered 0 to 5 in
    // the order listed, with none as 5. A width goes into a, in inches, and leaves number at 0.
    // Limits keep the order typed: -2.5:-7 runs downwards and is accepted.
    const struct {
        const char* option;
        Kind kind;
        BatchAxis axis;
        int number;
        double a, b;
        const char* text;
    } cases[] = {
        {"--x-log", Kind::AxisLog, BatchAxis::X, 0, 0, 0, ""},
        {"--y-log", Kind::AxisLog, BatchAxis::Y, 0, 0, 0, ""},
        {"--x-limits 1:1e3", Kind::AxisLimits, BatchAxis::X, 0, 1, 1000, ""},
        {"--y-limits=-2.5:-7", Kind::AxisLimits, BatchAxis::Y, 0, -2.5, -7, ""},
        {"--x-title Time", Kind::AxisTitle, BatchAxis::X, 0, 0, 0, "Time"},
        {"--y-title=--odd", Kind::AxisTitle, BatchAxis::Y, 0, 0, 0, "--odd"},
        {"--color ff8000", Kind::Color, BatchAxis::X, 0x0080FF, 0, 0, ""},  // red in the low byte
        {"--color 0000FF", Kind::Color, BatchAxis::X, 0xFF0000, 0, 0, ""},
        {"--line-style solid", Kind::LineStyle, BatchAxis::X, 0, 0, 0, ""},
        {"--line-style dash", Kind::LineStyle, BatchAxis::X, 1, 0, 0, ""},
        {"--line-style dot", Kind::LineStyle, BatchAxis::X, 2, 0, 0, ""},
        {"--line-style dashdot", Kind::LineStyle, BatchAxis::X, 3, 0, 0, ""},
        {"--line-style dashdotdot", Kind::LineStyle, BatchAxis::X, 4, 0, 0, ""},
        {"--line-style none", Kind::LineStyle, BatchAxis::X, 5, 0, 0, ""},
        {"--line-width 0", Kind::LineWidth, BatchAxis::X, 0, 0, 0, ""},
        {"--line-width 32.767", Kind::LineWidth, BatchAxis::X, 0, 32.767, 0, ""},
        {"--symbol 32", Kind::Symbol, BatchAxis::X, 32, 0, 0, ""},
        {"--symbol 255", Kind::Symbol, BatchAxis::X, 255, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // The option stands between two known steps. One that took a word too many, made no step
        // or made two would change the count or move --smooth from the third place.
        const ParsedBatch parsed = Parse(std::string("--trace T ") + c.option + " --smooth 3 a.dat");
        ASSERT_TRUE(parsed.options) << c.option << ": " << parsed.error;
        const std::vector<BatchStep>& steps = parsed.options->steps;
        ASSERT_EQ(steps.size(), 3u) << c.option;
        EXPECT_EQ(steps[0].kind, Kind::Trace) << c.option;
        EXPECT_EQ(steps[2].kind, Kind::Smooth) << c.option;
        const BatchStep& step = steps[1];
        EXPECT_EQ(step.kind, c.kind) << c.option;
        EXPECT_EQ(step.axis, c.axis) << c.option;
        EXPECT_EQ(step.number, c.number) << c.option;
        // Exact comparison is meant: 32.767 on the command line has to become the same double as
        // the literal in the table.
        EXPECT_EQ(step.a, c.a) << c.option;
        EXPECT_EQ(step.b, c.b) << c.option;
        EXPECT_EQ(step.text, c.text) << c.option;
    }
}

TEST(BatchOptionsTest, WrongCommandLinesAreRefusedWithAReason)
{
    // Each row breaks one rule, and numeric limits are tried just outside the range, such as 2401
    // for --dpi and 32.768 for --line-width. A number has to fill the whole word, so 9x is
    // refused, and inf and nan are no numbers for a range. In "--x-title a.dat" the title takes
    // the file's name, which leaves no input. "-fffff" has six characters, but a sign is no
    // hexadecimal digit. --least-squares passes the power fit and is refused at the polynomial
    // one, as fit options stay in force.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "no input"},
        {"--export a.png", "no input"},
        {"a.dat --export", "--export needs a value"},
        {"--export a.bmp a.dat", "--export writes .png, .pdf, .svg or .pnz files, not a.bmp"},
        {"--export page a.dat", "--export writes .png, .pdf, .svg or .pnz files, not page"},
        {"--dpi 0 a.dat", "--dpi takes a resolution from 1 to 2400"},
        {"--dpi 2401 a.dat", "--dpi takes a resolution from 1 to 2400"},
        {"--dpi 9x a.dat", "--dpi takes a resolution from 1 to 2400"},
        {"--columns 1 a.dat", "--columns takes two column numbers from 0 to 20, as X,Y"},
        {"--columns 1,21 a.dat", "--columns takes two column numbers from 0 to 20, as X,Y"},
        {"--fit polynomial:0 a.dat", "--fit polynomial:M takes an order M from 1 to 200"},
        {"--fit polynomial:201 a.dat", "--fit polynomial:M takes an order M from 1 to 200"},
        {"--fit cubic a.dat", "--fit takes polynomial:M, power, exponential or gaussian"},
        {"--least-squares --fit power --fit polynomial:2 a.dat",
         "--least-squares applies to power, exponential and gaussian fits, not polynomial:2"},
        {"--fit power --bands a.dat", "--bands applies to the --fit steps after it, and none follows"},
        {"--fit-stats=yes --fit power a.dat", "--fit-stats takes no value"},
        {"--range 1 a.dat", "--range takes two numbers, as A:B"},
        {"--range 1:inf a.dat", "--range takes two numbers, as A:B"},
        {"--points 0 a.dat", "--points takes a count from 1 to 1000000"},
        {"--interpolate 1:11 a.dat", "--interpolate takes X or X:ORDER with an order from 1 to 10"},
        {"--interpolate nan a.dat", "--interpolate takes X or X:ORDER with an order from 1 to 10"},
        {"--integrate 1 a.dat", "--integrate takes two numbers, as A:B"},
        {"--smooth 0 a.dat", "--smooth takes a window size"},
        {"--error-bars 21 a.dat", "--error-bars takes COLUMN or COLUMN:FILE with a column from 0 to 20"},
        {"--digits 18 a.dat", "--digits takes a count from 1 to 17"},
        {"--colour red a.dat", "unknown option --colour"},
        {"--x-log=yes a.dat", "--x-log takes no value"},
        {"--y-log=1 a.dat", "--y-log takes no value"},
        {"--x-limits 1 a.dat", "--x-limits takes two numbers, as A:B"},
        {"--y-limits 1:nan a.dat", "--y-limits takes two numbers, as A:B"},
        {"--x-title a.dat", "no input"},
        {"--z-log a.dat", "unknown option --z-log"},
        {"--color red a.dat", "--color takes a colour as RRGGBB, six hexadecimal digits"},
        {"--color #ff0000 a.dat", "--color takes a colour as RRGGBB, six hexadecimal digits"},
        {"--color ff00000 a.dat", "--color takes a colour as RRGGBB, six hexadecimal digits"},
        {"--color -fffff a.dat", "--color takes a colour as RRGGBB, six hexadecimal digits"},
        {"--line-style Dash a.dat", "--line-style takes solid, dash, dot, dashdot, dashdotdot or none"},
        {"--line-width -0.01 a.dat", "--line-width takes a width in inches from 0 (thin) to 32.767"},
        {"--line-width 32.768 a.dat", "--line-width takes a width in inches from 0 (thin) to 32.767"},
        {"--line-width thick a.dat", "--line-width takes a width in inches from 0 (thin) to 32.767"},
        {"--symbol 31 a.dat", "--symbol takes a character code of the symbol font from 32 to 255"},
        {"--symbol 256 a.dat", "--symbol takes a character code of the symbol font from 32 to 255"},
        {"--symbol o a.dat", "--symbol takes a character code of the symbol font from 32 to 255"},
        {"--describe a.dat b.dat", "--describe FILE takes no input and no step"},
        {"--describe a.dat --smooth 3", "--describe FILE takes no input and no step"},
    };
    for (const auto& c : cases) {
        const ParsedBatch parsed = Parse(c.line);
        EXPECT_FALSE(parsed.options) << c.line;
        // The whole message is compared, so changing the wording of an error means changing its
        // row here too.
        EXPECT_EQ(parsed.error, c.error) << c.line;
    }
}

TEST(BatchOptionsTest, HelpVersionAndValuesAfterAnEqualsSign)
{
    using Request = ParsedBatch::Request;
    // Help and version are recognised before or after an input. After a space, a word such as
    // --export is not taken as the value of --log, but the equals sign accepts --odd as a file
    // name. A single dash is an ordinary value. The third column is compared for Run rows alone.
    const struct {
        const char* line;
        Request request;
        const char* logPath;  // for a run
    } cases[] = {
        {"--help", Request::Help, ""},
        {"-h a.dat", Request::Help, ""},
        {"a.dat --version", Request::Version, ""},
        {"--log=out.txt a.dat", Request::Run, "out.txt"},
        {"--log=--odd a.dat", Request::Run, "--odd"},
        {"--log - a.dat", Request::Run, "-"},
        {"--log --export a.png a.dat", Request::Wrong, ""},
        {"--yes=1 a.dat", Request::Wrong, ""},
    };
    for (const auto& c : cases) {
        const ParsedBatch parsed = Parse(c.line);
        EXPECT_EQ(parsed.request, c.request) << c.line;
        if (c.request == Request::Run) {
            ASSERT_TRUE(parsed.options) << c.line;
            EXPECT_EQ(parsed.options->logPath, c.logPath) << c.line;
        }
    }
    EXPECT_EQ(Parse("--log --export a.png a.dat").error, "--log needs a value, not the option --export");
    // A value that starts with one dash is not mistaken for an option, so negative numbers need no
    // equals sign.
    const ParsedBatch negative = Parse("--range -1:2 a.dat");
    ASSERT_TRUE(negative.options) << negative.error;
    EXPECT_EQ(negative.options->fitRange, (std::pair<double, double>{-1.0, 2.0}));
    // The full version text is pinned, so this line changes with the version number.
    EXPECT_EQ(BatchVersion(), "plotanza 0.1");
}

TEST(BatchOptionsTest, WhichCommandLinesAreBatchMode)
{
    // A file name alone is not batch mode, although ParseBatchOptions accepts it as a run. Words
    // with a single dash or a slash, such as -e and /e, are not batch mode either; -h is the
    // exception among these rows.
    const struct {
        std::vector<std::string> args;
        bool batch;
    } cases[] = {
        {{}, false}, {{"graph.pnz"}, false}, {{"-e"}, false}, {{"/e"}, false}, {{"-"}, false},
        {{"-h"}, true}, {{"--help"}, true}, {{"--export", "a.png", "a.dat"}, true},
    };
    // The text shown on a failure is the first argument, and the test for an empty list keeps the
    // row without arguments from being indexed.
    for (const auto& c : cases)
        EXPECT_EQ(IsBatchCommandLine(c.args), c.batch) << (c.args.empty() ? "" : c.args[0]);
}

TEST(BatchOptionsTest, AThumbnailTakesItsThreeArgumentsAndStandsAlone)
{
    // The first argument becomes the single input, while the output name and the size go into
    // thumbnail. No export step is made, so the steps stay empty.
    const ParsedBatch parsed = Parse("--thumbnail in.pnz out.png 256");
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->inputs, std::vector<std::string>{"in.pnz"});
    ASSERT_TRUE(parsed.options->thumbnail);
    EXPECT_EQ(parsed.options->thumbnail->output, "out.png");
    EXPECT_EQ(parsed.options->thumbnail->size, 256);
    EXPECT_TRUE(parsed.options->steps.empty());
    // Names are taken as they stand, even ones that look like options.
    const ParsedBatch odd = ParseBatchOptions({"--thumbnail", "--in", "--out", "4096"});
    // The list is passed directly, without Parse. 4096 is the largest size accepted; 4097 is
    // refused below.
    ASSERT_TRUE(odd.options) << odd.error;
    EXPECT_EQ(odd.options->inputs, std::vector<std::string>{"--in"});

    // Covers a missing argument, sizes on either side of the range, a size with letters after it,
    // an extra word, and another option or an input in front. In the last line just two arguments
    // follow --thumbnail, as the input before it does not count as one. All of them give the same
    // message.
    for (const char* line : {"--thumbnail in.pnz out.png", "--thumbnail in.pnz out.png 0", "--thumbnail in.pnz out.png 4097",
                             "--thumbnail in.pnz out.png 12px", "--thumbnail in.pnz out.png 256 more",
                             "--dpi 300 --thumbnail in.pnz out.png 256", "in.pnz --thumbnail out.png 256"}) {
        const ParsedBatch wrong = Parse(line);
        EXPECT_FALSE(wrong.options) << line;
        EXPECT_EQ(wrong.error, "--thumbnail takes INPUT OUTPUT SIZE (1 to 4096) and nothing else") << line;
    }
}
