/*
 * Keeps a tree of named keys with text values in one file. QueryValue, SubKeys and SetValue each
 * load the whole file into a fresh tree, so nothing is cached between calls and changes by other
 * processes are seen. SetValue alone writes: it takes a lock, loads, changes one node and replaces
 * the file, while the two readers take no lock and depend on that replacement being atomic. Text
 * and Load are inverses, joined by Escape and Unescape, and key paths are taken apart by SplitKey
 * throughout.
 */
#include "platform/RegistrationStore.h"

#include <cassert>

#include "base/Failure.h"
#include "platform/FileBytes.h"
#include "platform/FileLock.h"
#include "platform/ProfileStore.h"
#include "platform/XdgDirectories.h"

namespace {
// Load skips these lines for their "#". Text writes this header and the tree only, so comments
// added to the file by hand disappear with the next SetValue.
constexpr std::string_view Header =
    "# Plotanza registration store: one key per line as PATH=VALUE, names in PATH joined by \"\\\".\n"
    "# In a VALUE \\\\ is a backslash, \\n a line feed, \\r a carriage return.\n";

// The names of a key path; empty when the path is not one that keys may have.
std::vector<std::string_view> SplitKey(std::string_view key)
{
    std::vector<std::string_view> names;
    if (key.empty())
        return names;
    for (;;) {
        const size_t separator = key.find('\\');
        const std::string_view name = key.substr(0, separator);
        // An "=" would end the path early in the stored line, a line end would split it, and a
        // leading "#" would turn it into a comment. The empty name also rules out a leading,
        // trailing or doubled separator.
        if (name.empty() || name.front() == '#' || name.find_first_of("=\r\n") != std::string_view::npos)
            return {};
        names.push_back(name);
        if (separator == std::string_view::npos)
            return names;
        key.remove_prefix(separator + 1);
    }
}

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
        // Steps onto the character after the backslash; a backslash that ends the text has none.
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
}  // namespace

RegistrationStore::RegistrationStore(std::filesystem::path path) : path(std::move(path)) {}

std::optional<std::string> RegistrationStore::QueryValue(std::string_view key) const
{
    assert(!SplitKey(key).empty() && "key: names joined by \\, none empty, none with = or a line end");
    const Node root = Load();
    const Node* node = Find(root, key);
    // The node lies inside the local tree, so its value is copied out. A key that exists only
    // through its subkeys gives the empty text, not nothing.
    return node != nullptr ? std::optional<std::string>(node->value) : std::nullopt;
}

void RegistrationStore::SetValue(std::string_view key, std::string_view value)
{
    assert(!SplitKey(key).empty() && "key: names joined by \\, none empty, none with = or a line end");
    // Taken before Load and held until after the write; otherwise two writers could start from the
    // same contents and one change would be lost.
    const FileLock lock(path.string() + ".lock");
    Node root = Load();
    Make(root, key).value = value;
    WriteFileAtomically(path, Text(root));
}

std::vector<std::string> RegistrationStore::SubKeys(std::string_view key) const
{
    assert((key.empty() || !SplitKey(key).empty()) && "key: the root or names joined by \\");
    const Node root = Load();
    // A missing key and a key without subkeys both give an empty list.
    const Node* node = key.empty() ? &root : Find(root, key);
    std::vector<std::string> names;
    if (node != nullptr)
        for (const Node& child : node->children)
            names.push_back(child.name);
    return names;
}

RegistrationStore::Node RegistrationStore::Load() const
{
    Node root;
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return root;
    std::string_view text = *bytes;
    // Blank and comment lines are counted too, so the number in a failure message matches the line
    // in the file.
    for (int number = 1; !text.empty(); ++number) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed uses up the rest; npos + 1 would be 0 and the loop would
        // never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // The first "=" separates, so a value may contain more of them: A=x=y is key A with value
        // x=y.
        const size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        const std::optional<std::string> value =
            equals == std::string_view::npos ? std::nullopt : Unescape(line.substr(equals + 1));
        // A bad line stops the load. Were it skipped, the next SetValue would write the file
        // without it.
        if (!value || SplitKey(key).empty())
            ThrowFile(FileCause::InvalidFile, path.string() + ":" + std::to_string(number) + ": not PATH=VALUE");
        // When a key occurs twice, in whatever letter case, the later line's value wins.
        Make(root, key).value = *value;
    }
    return root;
}

const RegistrationStore::Node* RegistrationStore::Find(const Node& root, std::string_view key)
{
    // The key must be a valid path: SplitKey gives no names for any other, and the walk would end
    // at the root.
    const Node* node = &root;
    for (const std::string_view name : SplitKey(key)) {
        const Node* next = nullptr;
        for (const Node& child : node->children)
            if (SameProfileName(child.name, name)) {
                next = &child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}

RegistrationStore::Node& RegistrationStore::Make(Node& root, std::string_view key)
{
    Node* node = &root;
    for (const std::string_view name : SplitKey(key)) {
        Node* next = nullptr;
        for (Node& child : node->children)
            if (SameProfileName(child.name, name)) {
                next = &child;
                break;
            }
        // A new node takes the spelling given here; later spellings in another case find it and
        // leave its name alone. Adding a child may move its siblings, so a reference from an
        // earlier Make must not be kept.
        if (next == nullptr)
            next = &node->children.emplace_back(Node{std::string(name), {}, {}});
        node = next;
    }
    return *node;
}

std::string RegistrationStore::Text(const Node& root)
{
    std::string text(Header);
    // Depth first, so a key's line comes after its parent's; a key with no value and subkeys is
    // implied by them and gets no line.
    const auto write = [&text](const auto& self, const Node& node, const std::string& prefix) -> void {
        for (const Node& child : node.children) {
            const std::string key = prefix + child.name;
            // A childless key with an empty value is written as "A=", since it would otherwise be
            // gone after the next load.
            if (!child.value.empty() || child.children.empty())
                text += key + "=" + Escape(child.value) + "\n";
            self(self, child, key + "\\");
        }
    };
    write(write, root, "");
    return text;
}

std::filesystem::path RegistrationStorePath() { return XdgConfigHome() / "PLOTANZA.REG"; }
