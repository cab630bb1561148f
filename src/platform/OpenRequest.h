#pragma once
// Execute strings: the requests one program sends another over the open-request channel, such
// as [open("/home/me/graph.pnz")] to a running plotanza or [CreateGroup(Plotanza)] to a program
// group service. A string holds one or more commands, each
//
//     "[" NAME "]"   or   "[" NAME "(" ARGUMENT { "," ARGUMENT } ")" "]"
//
// with blanks allowed between commands. NAME is a letter followed by letters, digits or "_". An
// ARGUMENT is either quoted, "..." with "" standing for one quote and blanks allowed around it,
// or bare: any text without """, ",", "(", ")", "[", "]" and zero bytes, its blanks kept
// ("[AddItem(a b )]" has the one argument "a b "). "()" is no argument, "(,)" two empty ones.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ExecuteCommand {
    std::string name;
    std::vector<std::string> arguments;

    bool operator==(const ExecuteCommand&) const = default;
};

// The commands of text, or nothing when text is not a well-formed execute string (the empty
// text included).
std::optional<std::vector<ExecuteCommand>> ParseExecuteString(std::string_view text);

// argument as a quoted ARGUMENT, quotes doubled, for any text without zero bytes.
std::string QuoteExecuteArgument(std::string_view argument);

// The socket over which the program serving service and topic takes requests:
// "plotanza-SERVICE-TOPIC" in lower case in XdgRuntimeDirectory(), which raises as it does.
// Service and topic are names of letters, digits and "_" ("PLOTANZA", "system").
std::filesystem::path OpenRequestSocketPath(std::string_view service, std::string_view topic);
