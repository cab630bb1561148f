/*
 * Covers the text form in which open requests travel: bracketed commands with optional arguments
 * in parentheses. Parsing either yields the whole list of commands or nothing, so one bad part
 * refuses the complete string. Quoting is tested as the inverse of parsing, and the last test
 * fixes the socket path derived from a service and a topic.
 */
#include "platform/OpenRequest.h"

#include <gtest/gtest.h>

#include "support/ScopedEnvironment.h"

namespace {
using Commands = std::vector<ExecuteCommand>;

TEST(ExecuteString, WellFormedStringsGiveTheirCommands)
{
    // Empty parentheses mean no argument, a lone comma separates two empty ones, and a pair of
    // quotes is one empty argument. Blanks belong to an unquoted argument but are dropped around a
    // quoted one. Inside quotes, commas and brackets are plain text and a doubled quote stands for
    // one. Bytes above 127 pass through unchanged, whether or not they form valid UTF-8.
    const struct {
        std::string_view text;
        Commands commands;
    } cases[] = {
        {"[open(\"/home/me/graph.pnz\")]", {{"open", {"/home/me/graph.pnz"}}}},
        {"[CreateGroup(Plotanza)]", {{"CreateGroup", {"Plotanza"}}}},
        {"[AddItem(/opt/p/plotanza /opt/p/examples/ex1.pnz,Example 1,/opt/p/plotanza )]",
         {{"AddItem", {"/opt/p/plotanza /opt/p/examples/ex1.pnz", "Example 1", "/opt/p/plotanza "}}}},
        {"[Exit]", {{"Exit", {}}}},
        {"[x()]", {{"x", {}}}},
        {"[x(,)]", {{"x", {"", ""}}}},
        {"[x( a ,\t)]", {{"x", {" a ", "\t"}}}},
        {"[open( \"a, (b) [c]\" , \"say \"\"hi\"\"\")]", {{"open", {"a, (b) [c]", "say \"hi\""}}}},
        {"[open(\"\")]", {{"open", {""}}}},
        {" [a][b_2(1)] \t[C(x)] ", {{"a", {}}, {"b_2", {"1"}}, {"C", {"x"}}}},
        {"[open(\"caf\xE9 \xD0\x9A.pnz\")]", {{"open", {"caf\xE9 \xD0\x9A.pnz"}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseExecuteString(c.text), std::optional<Commands>(c.commands)) << c.text;
}

TEST(ExecuteString, AnythingElseIsRefused)
{
    // The two strings with a NUL need their length given, 11 and 13 bytes, since a view made from
    // the bare literal would end at the NUL and test something else.
    const std::string_view cases[] = {
        "",
        "   ",
        "open(\"x\")",
        "[open(\"x\")",
        "[open(\"x\")]]",
        "[open(\"x)]",
        "[open(\"x\" y)]",
        "[open(x\"y\")]",
        "[open(x(y))]",
        "[open(a[b])]",
        "[open x]",
        "[]",
        "[1open]",
        "[op-en]",
        "[open(\"x\")] junk",
        "[open(x)",
        std::string_view("[open(a\0b)]", 11),
        std::string_view("[open(\"a\0b\")]", 13),
        "\xEF\xBB\xBF[open(x)]",
    };
    for (const std::string_view text : cases)
        EXPECT_FALSE(ParseExecuteString(text)) << text;
}

TEST(ExecuteString, QuotedArgumentsComeBackAsTheyWent)
{
    // The arguments contain the characters that have a meaning in the syntax, as well as edge
    // blanks, which would be lost or refused if the quoting were incomplete.
    for (const std::string_view argument : {"", "plain", "with \"quotes\" and , ( ) [ ]", "\"", " edge "}) {
        const std::string text = "[open(" + QuoteExecuteArgument(argument) + ")]";
        EXPECT_EQ(ParseExecuteString(text), std::optional<Commands>({{"open", {std::string(argument)}}})) << text;
    }
    EXPECT_EQ(QuoteExecuteArgument("a\"b"), "\"a\"\"b\"");
}

TEST(ExecuteString, SocketOfAServiceAndTopicIsInTheRuntimeDirectory)
{
    ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", "/run/user/42");
    // Service and topic are lower-cased and joined with hyphens behind a fixed prefix, which is
    // why "plotanza" appears twice here.
    EXPECT_EQ(OpenRequestSocketPath("PLOTANZA", "system"), std::filesystem::path("/run/user/42/plotanza-plotanza-system"));
    EXPECT_EQ(OpenRequestSocketPath("PROGMAN", "PROGMAN"), std::filesystem::path("/run/user/42/plotanza-progman-progman"));
}
}  // namespace
