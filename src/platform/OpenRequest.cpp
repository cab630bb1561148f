/*
 * Parses execute strings by recursive descent and builds the texts that go with them.
 * ParseExecuteString calls Reader::Command until the text is used up; Command calls Name and
 * Argument, and they all move one shared position forward. A failure at any depth comes back as an
 * empty optional and ends the whole parse, so a partial command list never gets out.
 * QuoteExecuteArgument writes the quoted form that Argument reads back.
 */
#include "platform/OpenRequest.h"

#include <cassert>

#include "platform/XdgDirectories.h"

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameCharacter(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
bool IsName(std::string_view text)
{
    if (text.empty() || !IsLetter(text.front()))
        return false;
    for (const char c : text)
        if (!IsNameCharacter(c))
            return false;
    return true;
}
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads the text of one execute string from left to right.
class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}

    bool AtEnd() const { return at == text.size(); }
    bool Take(char c)
    {
        if (AtEnd() || text[at] != c)
            return false;
        ++at;
        return true;
    }
    void SkipBlanks()
    {
        while (Take(' ') || Take('\t')) {
        }
    }

    std::optional<std::string> Name()
    {
        const size_t start = at;
        while (!AtEnd() && IsNameCharacter(text[at]))
            ++at;
        const std::string_view name = text.substr(start, at - start);
        // The run of name characters is taken first and judged as a whole, so "1a" is refused for
        // its leading digit.
        return IsName(name) ? std::optional<std::string>(name) : std::nullopt;
    }

    // One ARGUMENT, quoted or bare, up to the "," or ")" after it.
    std::optional<std::string> Argument()
    {
        const size_t start = at;
        SkipBlanks();
        if (!Take('"')) {
            // Blanks belong to a bare argument, so the ones just skipped while looking for a quote
            // are given back.
            at = start;
            // The length 7 is spelled out because the set ends in a zero byte, which a view made
            // from the literal alone would drop.
            while (!AtEnd() && std::string_view("\",()[]\0", 7).find(text[at]) == std::string_view::npos)
                ++at;
            return std::string(text.substr(start, at - start));
        }
        std::string argument;
        for (;;) {
            if (AtEnd() || text[at] == '\0')
                return {};
            if (Take('"')) {
                // A quote right after a quote is a literal one and the text goes on: "a""b" reads
                // a"b. Otherwise the first quote was the closing one.
                if (!Take('"'))
                    break;
                argument += '"';
            } else {
                argument += text[at++];
            }
        }
        SkipBlanks();
        return argument;
    }

    // One command from its "[" to its "]".
    std::optional<ExecuteCommand> Command()
    {
        ExecuteCommand command;
        std::optional<std::string> name;
        if (!Take('[') || !(name = Name()))
            return {};
        command.name = std::move(*name);
        // "()" is used up here and leaves no arguments. With "(,)" the loop runs twice, and
        // Argument gives an empty text both times.
        if (Take('(') && !Take(')')) {
            do {
                std::optional<std::string> argument = Argument();
                if (!argument)
                    return {};
                command.arguments.push_back(std::move(*argument));
            } while (Take(','));
            if (!Take(')'))
                return {};
        }
        if (!Take(']'))
            return {};
        return command;
    }

private:
    std::string_view text;
    size_t at = 0;
};
}  // namespace

std::optional<std::vector<ExecuteCommand>> ParseExecuteString(std::string_view text)
{
    Reader reader(text);
    std::vector<ExecuteCommand> commands;
    reader.SkipBlanks();
    // The body runs before the end is tested, so empty or blank text fails in Command for want of
    // a "[".
    do {
        std::optional<ExecuteCommand> command = reader.Command();
        if (!command)
            return {};
        commands.push_back(std::move(*command));
        reader.SkipBlanks();
    } while (!reader.AtEnd());
    return commands;
}

std::string QuoteExecuteArgument(std::string_view argument)
{
    assert(argument.find('\0') == std::string_view::npos && "an execute string carries no zero bytes");
    std::string quoted = "\"";
    for (const char c : argument) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::filesystem::path OpenRequestSocketPath(std::string_view service, std::string_view topic)
{
    // A name holds neither "/" nor "-", so the result stays one file name in the directory and its
    // two parts stay distinguishable.
    assert(IsName(service) && IsName(topic) && "service and topic: letters, digits and _");
    std::string name = "plotanza-" + std::string(service) + "-" + std::string(topic);
    for (char& c : name)
        c = Lower(c);
    return XdgRuntimeDirectory() / name;
}
