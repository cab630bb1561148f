/*
 * Turns batch-mode arguments into a ParsedBatch: a filled BatchOptions to run, a request for help
 * or version, or an error text. ParseBatchOptions walks the arguments once, settles flags without
 * a value itself and hands the other options to TakeValue, which checks the value and either sets
 * a field or appends a BatchStep. Small parsers at the top return nullopt for text they can't read
 * in full, so a bad value is reported before a step runs. Fit flags gather in a FitOptions kept
 * beside the walk and are copied into each fit step, which makes their place on the command line
 * matter.
 */
#include "shell/BatchOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/Color.h"
#include "platform/FileBytes.h"
#include "platform/PenDescription.h"
#include "view/PageExport.h"

namespace {
// A bare "--" is too short to count, and a single dash doesn't either, so "-" and "-5:5" can be
// given as the next argument's value.
bool IsOption(const std::string& arg) { return arg.size() > 2 && arg.rfind("--", 0) == 0; }

// The whole text must be the number: from_chars skips no leading space and takes no plus sign, and
// the pointer test refuses leftovers, so "12x" and "" both fail. A number too large for int sets
// result.ec and fails too. Both bounds are allowed values.
std::optional<int> ParseInt(const std::string& text, int minimum, int maximum)
{
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// from_chars reads a point as the decimal sign whatever the locale. It also accepts "inf" and
// "nan", which the isfinite test keeps out of limits, ranges and widths.
std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "A:B" (or "A,B" when a separator is given) as two numbers.
std::optional<std::pair<double, double>> ParsePair(const std::string& text, char separator = ':')
{
    // Splits at the first separator, so "1:2:3" leaves "2:3" as the second number and is refused,
    // as are "1:" and ":2" with their empty halves.
    const size_t at = text.find(separator);
    if (at == std::string::npos)
        return std::nullopt;
    const auto a = ParseNumber(text.substr(0, at));
    const auto b = ParseNumber(text.substr(at + 1));
    if (!a || !b)
        return std::nullopt;
    return {{*a, *b}};
}

// "RRGGBB" (six hexadecimal digits) as a colour.
std::optional<Color> ParseColor(const std::string& text)
{
    unsigned value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length test refuses short forms such as "F80", which would otherwise parse as a number.
    // "FF8000" gives 0xFF8000; the shifts and the casts to uint8_t then cut out FF, 80 and 00 as
    // the three parts.
    if (text.size() != 6 || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return MakeColor(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

// The options that format an axis of the current trace: "--x-..." and "--y-...".
std::optional<BatchAxis> AxisOf(const std::string& option, const std::string& rest)
{
    // rest is the name without its axis prefix: with rest "limits", "--y-limits" gives Y, while
    // "--y-title" gives nullopt and lets the caller try its next branch.
    if (option == "--x-" + rest)
        return BatchAxis::X;
    if (option == "--y-" + rest)
        return BatchAxis::Y;
    return std::nullopt;
}

// The switch of a fit option (--fit-stats, --weights, --least-squares, --residuals, --bands) in
// options; null for another option.
bool* FitOptionOf(const std::string& option, FitOptions& options)
{
    // The pointer leads into the caller's options, so writing through it sets the flag there. A
    // further fit flag needs an entry here to be recognised before the parser looks for a value.
    if (option == "--fit-stats")
        return &options.statistics;
    if (option == "--weights")
        return &options.weights;
    if (option == "--least-squares")
        return &options.leastSquares;
    if (option == "--residuals")
        return &options.residuals;
    if (option == "--bands")
        return &options.bands;
    return nullptr;
}

// Parses the value of one option into options, a --fit step with fitOptions; an error text when
// it is not valid.
std::optional<std::string> TakeValue(const std::string& option, const std::string& value, BatchOptions& options,
                                     const FitOptions& fitOptions)
{
    using Kind = BatchStep::Kind;
    // An unsupported extension is refused here, before an input is loaded. A supported one falls
    // through to the next branch, which adds the step.
    if (option == "--export" && !IsPageFormat(value) && LowercaseExtension(value) != ".pnz") {
        return "--export writes .png, .pdf, .svg or .pnz files, not " + value;
    } else if (option == "--export" || option == "--write-data") {
        options.steps.push_back({option == "--export" ? Kind::Export : Kind::WriteData, value});
    } else if (option == "--trace") {
        options.steps.push_back({Kind::Trace, value});
    } else if (option == "--dpi") {
        const auto dpi = ParseInt(value, 1, 2400);
        if (!dpi)
            return "--dpi takes a resolution from 1 to 2400";
        options.dpi = *dpi;
    } else if (option == "--columns") {
        const size_t comma = value.find(',');
        // Without a comma, substr(0, npos) is the whole text, so "3" yields a valid x; the missing
        // y is what refuses it.
        const auto x = ParseInt(value.substr(0, comma), 0, 20);
        const auto y = comma == std::string::npos ? std::nullopt : ParseInt(value.substr(comma + 1), 0, 20);
        if (!x || !y)
            return "--columns takes two column numbers from 0 to 20, as X,Y";
        options.columns = {{*x, *y}};
    } else if (option == "--fit") {
        static const std::map<std::string, FitModel> models = {
            {"power", FitModel::Power}, {"exponential", FitModel::Exponential}, {"gaussian", FitModel::Gaussian}};
        BatchStep step{Kind::Fit, {}};
        // 11 is the length of "polynomial:", so "polynomial:3" leaves "3" for the order. The
        // step's model needs no assignment, since BatchStep starts as Polynomial.
        if (value.rfind("polynomial:", 0) == 0) {
            const auto order = ParseInt(value.substr(11), 1, 200);
            if (!order)
                return "--fit polynomial:M takes an order M from 1 to 200";
            step.number = *order;
        } else if (auto model = models.find(value); model != models.end()) {
            step.model = model->second;
        } else {
            return "--fit takes polynomial:M, power, exponential or gaussian";
        }
        // The step takes a copy, so flags given later don't reach it. With "--fit-stats --fit
        // power --weights --fit gaussian", the first fit has statistics alone and the second has
        // statistics and weights, because the flags stay set from one fit to the next.
        step.fitOptions = fitOptions;
        // Since flags stay set, "--least-squares --fit power --fit polynomial:2" is refused at its
        // second fit.
        if (step.fitOptions.leastSquares && step.model == FitModel::Polynomial)
            return "--least-squares applies to power, exponential and gaussian fits, not " + value;
        options.steps.push_back(step);
    } else if (option == "--range") {
        // A setting of the whole run and not a step: a later --range replaces an earlier one, and
        // no fit step keeps its own copy.
        options.fitRange = ParsePair(value);
        if (!options.fitRange)
            return "--range takes two numbers, as A:B";
    } else if (option == "--points") {
        const auto points = ParseInt(value, 1, 1000000);
        if (!points)
            return "--points takes a count from 1 to 1000000";
        options.fitPoints = *points;
    } else if (option == "--interpolate") {
        const size_t colon = value.find(':');
        const auto x = ParseNumber(value.substr(0, colon));
        // "3.5" means order 2 and "3.5:4" means order 4. "3.5:" is refused, because a colon calls
        // for a number after it.
        const auto order = colon == std::string::npos ? std::optional<int>(2) : ParseInt(value.substr(colon + 1), 1, 10);
        if (!x || !order)
            return "--interpolate takes X or X:ORDER with an order from 1 to 10";
        // The braces follow the member order of BatchStep: kind, text, model, number, a, b.
        // Polynomial merely fills the place before number here, as it does in the steps below;
        // reordering the struct would break these lists.
        options.steps.push_back({Kind::Interpolate, {}, FitModel::Polynomial, *order, *x});
    } else if (option == "--integrate") {
        const auto range = ParsePair(value);
        if (!range)
            return "--integrate takes two numbers, as A:B";
        options.steps.push_back({Kind::Integrate, {}, FitModel::Polynomial, 0, range->first, range->second});
    } else if (option == "--smooth") {
        const auto window = ParseInt(value, 1, 1000000);
        if (!window)
            return "--smooth takes a window size";
        options.steps.push_back({Kind::Smooth, {}, FitModel::Polynomial, *window});
    } else if (option == "--error-bars") {
        // The first colon ends the column, so the file name may hold more of them. "2:" leaves an
        // empty file name and so means the same as "2": the trace's own error file.
        const size_t colon = value.find(':');
        const auto column = ParseInt(value.substr(0, colon), 0, 20);
        if (!column)
            return "--error-bars takes COLUMN or COLUMN:FILE with a column from 0 to 20";
        options.steps.push_back(
            {Kind::ErrorBars, colon == std::string::npos ? std::string() : value.substr(colon + 1), FitModel::Polynomial, *column});
    } else if (option == "--label") {
        const size_t at = value.rfind('@');
        const auto position = at == std::string::npos ? std::nullopt : ParsePair(value.substr(at + 1), ',');
        if (!position || at == 0)
            return "--label takes FILE.gly@X,Y with the page position of its bottom-left corner in inches";
        options.steps.push_back({Kind::Label, value.substr(0, at), FitModel::Polynomial, 0, position->first, position->second});
    } else if (const auto axis = AxisOf(option, "limits")) {
        // Checks just that both limits are finite numbers. Whether they suit a logarithmic axis
        // depends on the axis's state, so BatchRunDialogs::FormatAxes decides that when the step
        // runs.
        const auto limits = ParsePair(value);
        if (!limits)
            return option + " takes two numbers, as A:B";
        BatchStep step{Kind::AxisLimits, {}, FitModel::Polynomial, 0, limits->first, limits->second};
        step.axis = *axis;
        options.steps.push_back(step);
    } else if (const auto axis = AxisOf(option, "title")) {
        // Takes the text as it is, even empty. Characters the graph's code page can't hold are
        // refused later, by BatchRunDialogs::FormatTitle.
        BatchStep step{Kind::AxisTitle, value};
        step.axis = *axis;
        options.steps.push_back(step);
    } else if (option == "--color") {
        const auto color = ParseColor(value);
        if (!color)
            return "--color takes a colour as RRGGBB, six hexadecimal digits";
        // The colour travels as an int in number, and BatchRunDialogs::LineSettings casts it back
        // to Color.
        options.steps.push_back({Kind::Color, {}, FitModel::Polynomial, int(*color)});
    } else if (option == "--line-style") {
        // The step carries the style's enum value. "none" becomes PenStyle::Null, which
        // LineSettings doesn't store as a pen but turns into drawing symbols alone.
        static const std::map<std::string, PenStyle> styles = {
            {"solid", PenStyle::Solid},      {"dash", PenStyle::Dash},
            {"dot", PenStyle::Dot},          {"dashdot", PenStyle::DashDot},
            {"dashdotdot", PenStyle::DashDotDot}, {"none", PenStyle::Null}};
        const auto style = styles.find(value);
        if (style == styles.end())
            return "--line-style takes solid, dash, dot, dashdot, dashdotdot or none";
        options.steps.push_back({Kind::LineStyle, {}, FitModel::Polynomial, int(style->second)});
    } else if (option == "--line-width") {
        // The width goes into a and not number, since it's a fraction of an inch. 0 is valid and
        // means a thin line.
        const auto width = ParseNumber(value);
        if (!width || *width < 0.0 || *width > MaximumLineWidthInches)
            return "--line-width takes a width in inches from 0 (thin) to 32.767";
        options.steps.push_back({Kind::LineWidth, {}, FitModel::Polynomial, 0, *width});
    } else if (option == "--symbol") {
        // The upper bound keeps the code within the uint8_t that LineSettings stores it in.
        const auto code = ParseInt(value, 32, 255);
        if (!code)
            return "--symbol takes a character code of the symbol font from 32 to 255";
        options.steps.push_back({Kind::Symbol, {}, FitModel::Polynomial, *code});
    } else if (option == "--log") {
        options.logPath = value;
    } else if (option == "--describe") {
        options.describe = value;
    } else if (option == "--comment") {
        // An empty prefix still sets the optional, so "--comment=" (no comment lines) stays
        // distinct from leaving the option out.
        options.commentPrefix = value;
    } else if (option == "--digits") {
        const auto digits = ParseInt(value, 1, 17);
        if (!digits)
            return "--digits takes a count from 1 to 17";
        options.digits = *digits;
    } else {
        // Reached after a value was found, so an unknown option at the end of the line is reported
        // as needing a value instead.
        return "unknown option " + option;
    }
    return std::nullopt;
}
}

// The ranges and defaults in this text are typed out by hand, including the 4096 of
// MaximumThumbnailSize, so a changed limit in the parser or the header must be changed here too.
const char* BatchUsage()
{
    return "usage: plotanza [options] INPUT...\n"
           "       plotanza --thumbnail INPUT OUTPUT SIZE\n"
           "       plotanza [--comment TEXT] --describe FILE\n"
           "       plotanza --help | -h | --version\n"
           "Options take their value as the next argument or after '=' (--log=out.txt).\n"
           "  INPUT                 a graph file (.pnz) or a data file; several data files go into one graph\n"
           "Steps, run in command-line order after the inputs are loaded (exports last):\n"
           "  --trace NAME          the trace the next steps use (default: the first trace)\n"
           "  --fit MODEL           polynomial:M (M from 1 to 200), power, exponential or gaussian\n"
           "  --interpolate X[:N]   interpolate at X with order N (default 2)\n"
           "  --integrate A:B       integrate from X = A to B\n"
           "  --smooth W            moving average over W points\n"
           "  --error-bars C[:FILE] error bars from column C of FILE (default: the trace's data file)\n"
           "  --write-data OUT      write the trace's x-y data as two-column text (-: standard output)\n"
           "  --label FILE@X,Y      embed the label FILE (.gly) with its bottom-left corner at X, Y inches\n"
           "  --legend              a legend of every trace, at the top right inside the first trace's axes\n"
           "  --export OUT          write the graph as OUT's extension says: .png, .pdf, .svg or .pnz\n"
           "  --x-log, --y-log      a logarithmic X or Y axis for the trace (limits above 0)\n"
           "  --x-limits A:B        fixed X axis limits from A to B with automatic ticks (--y-limits for Y)\n"
           "  --x-title TEXT        the X axis title (--y-title for Y)\n"
           "  --color RRGGBB        the colour of the trace's line and symbols, as six hexadecimal digits\n"
           "  --line-style STYLE    solid, dash, dot, dashdot, dashdotdot (thin lines) or none (symbols only)\n"
           "  --line-width W        a solid line W inches wide, up to 32.767; 0 thin (one pixel)\n"
           "  --symbol CODE         symbols at the points: the character CODE (32 to 255) of the symbol font\n"
           "Fit options, each for the --fit steps after it:\n"
           "  --fit-stats           standard errors, degrees of freedom, reduced chi square and R squared in the log\n"
           "  --weights             weight each point by 1/error^2 from the trace's error bars\n"
           "  --least-squares       refine power, exponential and gaussian fits by least squares on y\n"
           "  --residuals           a trace NAME (res) of y minus the fit, on its own Y axis\n"
           "  --bands               traces NAME (lo95) and NAME (hi95), the 95 % confidence band of the fit\n"
           "Settings:\n"
           "  --range A:B           X range of the fits (default: the X column's minimum and maximum)\n"
           "  --points P            fitted traces at P even X values (default 60)\n"
           "  --use-x               fitted traces at the data's X values\n"
           "  --columns X,Y         columns plotted by traces made from data files (0 = point number)\n"
           "  --comment TEXT        data file lines beginning with TEXT are comments (--comment='#'; empty: none)\n"
           "  --dpi N               resolution of PNG exports (default 96)\n"
           "  --crop                PNG, SVG and PDF exports hold the drawn objects and an eighth of an inch around\n"
           "  --yes                 answer every question Yes/OK instead of No/Cancel\n"
           "  --log OUT             where the log lines go (default -, standard output)\n"
           "  --digits N            significant digits of the numbers in the log (default 6, up to 17)\n"
           "Data files:\n"
           "  --describe FILE       print how FILE's first lines are read (rows, text, comment and empty\n"
           "                        lines, where the data stop), its rows, columns and first line of data\n"
           "Thumbnails, for file managers (alone on the command line):\n"
           "  --thumbnail INPUT OUTPUT SIZE  a PNG of the graph INPUT's page, SIZE pixels (1 to 4096) on its\n"
           "                        longer side; its axes alone when its data files are missing\n"
           "Outputs are written only when every input opened and every step succeeded.\n"
           "Exit status: 0 done, 1 an input, step or output failed, 2 a wrong command line or a value\n"
           "a format dialog refuses.\n";
}

// Looks at each argument by itself, without pairing options with values, so a plain list of file
// names gives false. "-h" needs its own test because IsOption wants two dashes.
bool IsBatchCommandLine(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (IsOption(arg) || arg == "-h")
            return true;
    return false;
}

std::string BatchVersion() { return std::string("plotanza ") + PLOTANZA_VERSION; }

// The first error or help or version request met ends the walk, so in "--dpi 0 --help" the bad
// resolution wins, while "--help --dpi 0" gives the help.
ParsedBatch ParseBatchOptions(const std::vector<std::string>& args)
{
    using Request = ParsedBatch::Request;
    // Leaves options empty, so a caller must look at request before reading them.
    const auto wrong = [](std::string error) { return ParsedBatch{Request::Wrong, std::nullopt, std::move(error)}; };
    BatchOptions options;
    // Searched for in all arguments before the walk, so --thumbnail mixed with other options is an
    // error wherever it stands. A match also means args isn't empty, which args.front() below
    // relies on.
    if (std::find(args.begin(), args.end(), "--thumbnail") != args.end()) {
        // args[3] is read only with exactly four arguments. A size that parsed therefore proves
        // that args[1] and args[2] exist as well.
        const auto size = args.size() == 4 ? ParseInt(args[3], 1, MaximumThumbnailSize) : std::nullopt;
        if (args.front() != "--thumbnail" || !size)
            return wrong("--thumbnail takes INPUT OUTPUT SIZE (1 to 4096) and nothing else");
        options.inputs = {args[1]};
        options.thumbnail = ThumbnailRequest{args[2], *size};
        return {Request::Run, options, {}};
    }
    FitOptions fitOptions;                // for the --fit steps that follow
    std::vector<std::string> unapplied;   // fit options given since the last --fit
    for (size_t i = 0; i < args.size(); ++i) {
        // Compared after TakeValue to tell whether this argument added a step.
        const size_t stepsBefore = options.steps.size();
        const std::string& arg = args[i];
        // An exact match: "--help=x" isn't help and ends as an unknown option.
        if (arg == "--help" || arg == "-h")
            return {Request::Help, std::nullopt, {}};
        if (arg == "--version")
            return {Request::Version, std::nullopt, {}};
        if (!IsOption(arg)) {
            options.inputs.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        // Without "=", substr(0, npos) is the whole argument. The first "=" splits, so "--log=a=b"
        // has the value "a=b".
        const std::string option = arg.substr(0, equals);
        const std::optional<BatchAxis> logAxis = AxisOf(option, "log");
        if (bool* fitOption = FitOptionOf(option, fitOptions)) {
            if (equals != std::string::npos)
                return wrong(option + " takes no value");
            *fitOption = true;
            // A flag is listed once, in the order given, so the error at the end names the
            // earliest one still waiting.
            if (std::find(unapplied.begin(), unapplied.end(), option) == unapplied.end())
                unapplied.push_back(option);
            continue;
        }
        if (option == "--crop") {
            if (equals != std::string::npos)
                return wrong(option + " takes no value");
            options.crop = true;
            continue;
        }
        // --legend and the log options become steps, as their place among the other steps counts;
        // --use-x and --yes are settings of the whole run.
        if (option == "--use-x" || option == "--yes" || option == "--legend" || logAxis) {
            if (equals != std::string::npos)
                return wrong(option + " takes no value");
            if (option == "--legend") {
                options.steps.push_back({BatchStep::Kind::Legend, {}});
            } else if (logAxis) {
                BatchStep step{BatchStep::Kind::AxisLog, {}};
                step.axis = *logAxis;
                options.steps.push_back(step);
            } else {
                (option == "--use-x" ? options.fitUseX : options.answerYes) = true;
            }
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            // Text after "=" isn't tested with IsOption, which makes this the way to pass a value
            // that starts with "--" or is empty.
            value = arg.substr(equals + 1);
        } else if (i + 1 >= args.size()) {
            return wrong(option + " needs a value");
        } else if (IsOption(args[i + 1])) {
            return wrong(option + " needs a value, not the option " + args[i + 1]);
        } else {
            // Moving i past the value keeps the loop from taking it for an input file.
            value = args[++i];
        }
        if (auto error = TakeValue(option, value, options, fitOptions))
            return wrong(*error);
        // The size test matters because settings add no step. In "--fit power --weights --dpi
        // 300", the last step is still the power fit when --dpi is handled; without the test,
        // --weights would be cleared although no fit follows it.
        if (options.steps.size() > stepsBefore && options.steps.back().kind == BatchStep::Kind::Fit)
            unapplied.clear();
    }
    if (!unapplied.empty())
        return wrong(unapplied.front() + " applies to the --fit steps after it, and none follows");
    // Settings may stand beside --describe, and --comment has to, since the prefix affects how the
    // file's lines are read.
    if (options.describe && (!options.inputs.empty() || !options.steps.empty()))
        return wrong("--describe FILE takes no input and no step");
    // An input without steps is a valid run.
    if (options.inputs.empty() && !options.describe)
        return wrong("no input");
    // The steps are handed over in command-line order, exports included; running exports last is
    // left to the code that carries out the steps.
    return {Request::Run, options, {}};
}
