/*
 * Keeps a tree of named text values in memory and mirrors it in a text file. Parsing turns each
 * usable line into nodes, addressed by their index in one vector and found through a hash map from
 * parent and lower-cased name, so a lookup takes one map access per name of the path. Writing
 * walks the tree back into lines that parse to the same tree. The store holds the keys as last
 * read or written; a change works on a fresh copy read under the lock, and that copy replaces the
 * held keys only after the file is written.
 */
#include "platform/RegistrationStore.h"

#include <cassert>
#include <system_error>

#include "base/Failure.h"
#include "platform/FileBytes.h"
#include "platform/FileLock.h"
#include "platform/XdgDirectories.h"

namespace {
// Both lines start with "#", so Parse skips them and Text can put them in front each time without
// their piling up.
constexpr std::string_view Header =
    "# Plotanza registration store: one key per line as PATH=VALUE, names in PATH joined by \"\\\".\n"
    "# In a VALUE \\\\ is a backslash, \\n a line feed, \\r a carriage return.\n";

// The names of a key path; empty when the path is not one that keys may have. A path of more
// than MaxKeyNames names gives MaxKeyNames + 1 of them, so the caller can refuse it without the
// rest being split.
std::vector<std::string_view> SplitKey(std::string_view key)
{
    std::vector<std::string_view> names;
    if (key.empty())
        return names;
    // The loop ends only inside its body, so a trailing separator is noticed: "a\" leaves an empty
    // rest, which is then refused as an empty name. A "#" is refused at the start of a name
    // because a line beginning with it would be read back as a comment.
    for (;;) {
        const size_t separator = key.find('\\');
        const std::string_view name = key.substr(0, separator);
        if (name.empty() || name.front() == '#' || name.find_first_of("=\r\n") != std::string_view::npos)
            return {};
        names.push_back(name);
        if (separator == std::string_view::npos || names.size() > RegistrationKeys::MaxKeyNames)
            return names;
        key.remove_prefix(separator + 1);
    }
}

bool IsKey(const std::vector<std::string_view>& names)
{
    return !names.empty() && names.size() <= RegistrationKeys::MaxKeyNames;
}

// Keeps a value on one line. The backslash has to be doubled too, or a value holding a real
// backslash followed by "n" would come back as a line feed.
std::string Escape(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

// The value a stored line's text stands for; nothing when it holds a "\" not starting an escape.
std::optional<std::string> Unescape(std::string_view text)
{
    std::string value;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        // Steps onto the character after the backslash. "C:\\temp" gives "C:\temp", while
        // "C:\temp" stops at the "t" and gives nothing, as does a backslash at the very end.
        if (++i == text.size())
            return {};
        switch (text[i]) {
        case '\\': value += '\\'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        default: return {};
        }
    }
    return value;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

// The separator after the number keeps entries apart: name "2x" under node 1 gives "1\2x", name
// "x" under node 12 gives "12\x". Names hold no backslash themselves.
std::string RegistrationKeys::IndexKey(size_t parent, std::string_view name)
{
    std::string key = std::to_string(parent) + '\\';
    for (const char c : name)
        key += LowerAscii(c);
    return key;
}

RegistrationKeys RegistrationKeys::Parse(std::string_view text, const std::string& fileName)
{
    RegistrationKeys keys;
    // Blank and comment lines count as well, so the number in a problem is the line's place in the
    // file.
    for (size_t number = 1; !text.empty(); ++number) {
        const size_t end = text.find('\n');
        const std::string_view read = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view line = read;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        const std::vector<std::string_view> names = SplitKey(key);
        const std::optional<std::string> value =
            equals == std::string_view::npos ? std::nullopt : Unescape(line.substr(equals + 1));
        const std::string where = fileName + ":" + std::to_string(number) + ": ";
        // Tested first, because SplitKey returns MaxKeyNames + 1 names for such a path, which is
        // not empty and would otherwise reach SetValue and its assertion.
        if (names.size() > MaxKeyNames)
            keys.problems.push_back(where + "a key of more than " + std::to_string(MaxKeyNames) +
                                    " names; the line is left out");
        else if (!value || names.empty())
            keys.problems.push_back(where + "not PATH=VALUE; the line is left out");
        else {
            keys.SetValue(key, *value);
            continue;
        }
        // Takes the line before its carriage return was cut off, so it is written back unchanged.
        keys.unusable.emplace_back(read);
    }
    return keys;
}

// The key must be valid, which the callers assert: a refused path has no names and would end at
// the root.
std::optional<size_t> RegistrationKeys::Find(std::string_view key) const
{
    size_t node = 0;
    for (const std::string_view name : SplitKey(key)) {
        const auto child = index.find(IndexKey(node, name));
        if (child == index.end())
            return std::nullopt;
        node = child->second;
    }
    return node;
}

std::optional<std::string> RegistrationKeys::QueryValue(std::string_view key) const
{
    assert(IsKey(SplitKey(key)) && "key: names joined by \\, none empty, none with = or a line end, not too many");
    const std::optional<size_t> node = Find(key);
    return node ? std::optional<std::string>(nodes[*node].value) : std::nullopt;
}

std::vector<std::string> RegistrationKeys::SubKeys(std::string_view key) const
{
    assert((key.empty() || IsKey(SplitKey(key))) && "key: the root or names joined by \\");
    const std::optional<size_t> node = key.empty() ? std::optional<size_t>(0) : Find(key);
    std::vector<std::string> names;
    if (node)
        for (const size_t child : nodes[*node].children)
            names.push_back(nodes[child].name);
    return names;
}

void RegistrationKeys::SetValue(std::string_view key, std::string_view value)
{
    const std::vector<std::string_view> names = SplitKey(key);
    assert(IsKey(names) && "key: names joined by \\, none empty, none with = or a line end, not too many");
    size_t node = 0;
    for (const std::string_view name : names) {
        // nodes.size() is the index the new node gets from the push_back below. Nodes are referred
        // to by index, since growing the vector moves them.
        const auto [child, made] = index.try_emplace(IndexKey(node, name), nodes.size());
        if (made) {
            nodes.push_back(Node{std::string(name), {}, {}});
            nodes[node].children.push_back(child->second);
        }
        node = child->second;
    }
    nodes[node].value = value;
}

std::string RegistrationKeys::Text() const
{
    std::string text(Header);
    // Depth first with a stack of (node, its path), so a key's line comes after its parent's; a
    // key with no value and subkeys is implied by them and gets no line.
    std::vector<std::pair<size_t, std::string>> pending;
    const auto push = [this, &pending](size_t parent, const std::string& prefix) {
        const std::vector<size_t>& children = nodes[parent].children;
        // Pushed last to first, so the stack yields them in creation order, and reading the text
        // again creates siblings in the same order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, prefix + nodes[*child].name);
    };
    push(0, "");
    while (!pending.empty()) {
        // The entry is moved out before the pop, as push adds to the same vector.
        const auto [node, key] = std::move(pending.back());
        pending.pop_back();
        // A leaf with an empty value still gets its line, "PATH=", or the key would vanish at the
        // next reading.
        if (!nodes[node].value.empty() || nodes[node].children.empty())
            text += key + "=" + Escape(nodes[node].value) + "\n";
        push(node, key + "\\");
    }
    for (const std::string& line : unusable)
        text += line + "\n";
    return text;
}

// Read uses the member path, so path must stay declared before keys.
RegistrationStore::RegistrationStore(std::filesystem::path path) : path(std::move(path)), keys(Read(false)) {}

RegistrationKeys RegistrationStore::Read(bool raise) const
{
    std::optional<std::string> bytes;
    std::string problem;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error)
                                                                               : 0;
    // The error is tested first because file_size returns the largest possible number when it
    // fails, which would pass for a huge file. Such a failure falls through to the read.
    if (!error && size > MaxStoreBytes)
        problem = path.string() + ": " + std::to_string(size) + " bytes, more than a registration store holds (" +
                  std::to_string(MaxStoreBytes >> 20) + " MiB); it is not read";
    else
        try {
            bytes = ReadFileBytes(path, {MaxStoreBytes, "a registration store"});
        } catch (const Failure& failure) {
            problem = failure.Detail();
        }
    if (problem.empty())
        return bytes ? RegistrationKeys::Parse(*bytes, path.string()) : RegistrationKeys();
    if (raise)
        ThrowFile(FileCause::Generic, problem);
    RegistrationKeys none;
    none.problems.push_back(problem);
    return none;
}

void RegistrationStore::Change(const std::function<void(RegistrationKeys&)>& change)
{
    const FileLock lock(path.string() + ".lock");
    // Read again under the lock to pick up what other programs wrote since. It raises on failure,
    // because going on with an empty set would overwrite the file's keys.
    RegistrationKeys current = Read(true);
    const std::string before = current.Text();
    change(current);
    const std::string after = current.Text();
    // Both texts come from Text, so only a difference in keys or values causes a write, not the
    // file's own comments or layout.
    if (after != before)
        WriteFileAtomically(path, after);
    // Comes last, so when change or the write throws, the held keys stay as they were.
    keys = std::move(current);
}

void RegistrationStore::SetValue(std::string_view key, std::string_view value)
{
    Change([key, value](RegistrationKeys& keys) { keys.SetValue(key, value); });
}

std::filesystem::path RegistrationStorePath() { return XdgConfigHome() / "PLOTANZA.REG"; }
