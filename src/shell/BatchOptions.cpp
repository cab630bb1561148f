#include "shell/BatchOptions.h"

#include <charconv>

namespace {
std::optional<int> ParseInt(const std::string& text, int minimum, int maximum)
{
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}
}

const char* BatchUsage()
{
    return "usage: plotanza [options] INPUT...\n"
           "  INPUT              a graph file (.pnz) or a data file; several data files go into one graph\n"
           "  --export OUT       write the graph as OUT's extension says: .png, .pdf, .svg or .pnz\n"
           "                     (repeatable)\n"
           "  --dpi N            resolution of PNG exports (default 96)\n"
           "  --write-data OUT   write the first trace's x-y data as two-column text\n"
           "  --columns X,Y      columns plotted by traces made from data files (0 = point number)\n";
}

ParsedBatch ParseBatchOptions(const std::vector<std::string>& args)
{
    BatchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            options.inputs.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size())
            return {std::nullopt, arg + " needs a value"};
        const std::string& value = args[++i];
        if (arg == "--export") {
            options.steps.push_back({BatchStep::Kind::Export, value});
        } else if (arg == "--write-data") {
            options.steps.push_back({BatchStep::Kind::WriteData, value});
        } else if (arg == "--dpi") {
            const auto dpi = ParseInt(value, 1, 2400);
            if (!dpi)
                return {std::nullopt, "--dpi takes a resolution from 1 to 2400"};
            options.dpi = *dpi;
        } else if (arg == "--columns") {
            const size_t comma = value.find(',');
            const auto x = ParseInt(value.substr(0, comma), 0, 20);
            const auto y = comma == std::string::npos ? std::nullopt : ParseInt(value.substr(comma + 1), 0, 20);
            if (!x || !y)
                return {std::nullopt, "--columns takes two column numbers from 0 to 20, as X,Y"};
            options.columns = {{*x, *y}};
        } else {
            return {std::nullopt, "unknown option " + arg};
        }
    }
    if (options.inputs.empty())
        return {std::nullopt, "no input"};
    return {options, {}};
}
