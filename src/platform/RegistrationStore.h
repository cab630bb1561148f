#pragma once
// The registration store the three programs share: the classes root of a tree of keys, each key
// holding one text value. A key is named by its path from the root, names joined by "\"
// ("PlanzaFileType\shell\open\command"); names compare case-insensitively in ASCII and keep the
// case they were first written with. A key without a value of its own has the empty value.
//
// The store is a text file that a person can read and edit, one key per line:
//
//     # comment
//     PlanzaFileType=PLANZA File Type
//     PlanzaFileType\shell\open\command=/usr/bin/plotanza -e
//
// The key's path runs to the first "=", its value from there to the end of the line, blanks
// included. In values "\\" stands for a backslash, "\n" for a line feed and "\r" for a carriage
// return. Blank lines and lines starting with "#" are ignored; a key whose parents have no line
// of their own implies them. A later line for the same key replaces an earlier one.
//
// A damaged store never stops a program: a line that is no entry, or names a key deeper than
// MaxKeyNames, is left out of the keys and kept as it was (written back after the entries on
// the next change), each with a problem naming the file and the line; a file larger than
// MaxStoreBytes, or one that cannot be read, gives no keys and a problem, and is never
// rewritten.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The keys of a store, held in memory. Parsing and lookups take time linear in the text and in
// the key's length; nothing recurses over the tree.
class RegistrationKeys {
public:
    // The most names in a key's path: the programs' keys have at most five.
    static constexpr size_t MaxKeyNames = 32;

    // Parses the text of a store; fileName names it in the problems.
    static RegistrationKeys Parse(std::string_view text, const std::string& fileName);

    // The value of key, or nothing when the key does not exist. key is a path of one or more
    // non-empty names without "=", "\r", "\n" and with no name starting with "#", joined by "\"
    // (asserted), of at most MaxKeyNames names.
    std::optional<std::string> QueryValue(std::string_view key) const;
    // The names of the direct subkeys of key, in the order they were created; key "" is the root.
    // Nothing for a key that does not exist.
    std::vector<std::string> SubKeys(std::string_view key) const;
    // Sets the value of key (any bytes), creating it and its parents as needed; key as for
    // QueryValue.
    void SetValue(std::string_view key, std::string_view value);

    // The store's text: a header, a line per key with a value or without subkeys (parents
    // first), then the lines that could not be used, as they were.
    std::string Text() const;
    // Why parts of the text were left out, one sentence each naming the file; empty when none.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    friend class RegistrationStore;

    struct Node {
        std::string name;
        std::string value;
        std::vector<size_t> children;  // indices into nodes, in creation order
    };

    static std::string IndexKey(size_t parent, std::string_view name);
    std::optional<size_t> Find(std::string_view key) const;

    std::vector<Node> nodes{Node{}};                 // nodes[0] is the root
    std::unordered_map<std::string, size_t> index;   // IndexKey(parent, name) -> child
    std::vector<std::string> unusable;               // lines left out, as read
    std::vector<std::string> problems;
};

class RegistrationStore {
public:
    // The largest store read, in bytes: the programs' entries take a few hundred.
    static constexpr size_t MaxStoreBytes = 4 << 20;

    // The store kept in the file at path (RegistrationStorePath() for the programs' shared one),
    // read once, now; a missing file is an empty store. Never raises: what cannot be read is in
    // Problems().
    explicit RegistrationStore(std::filesystem::path path);

    const RegistrationKeys& Keys() const { return keys; }
    std::optional<std::string> QueryValue(std::string_view key) const { return keys.QueryValue(key); }
    std::vector<std::string> SubKeys(std::string_view key) const { return keys.SubKeys(key); }
    const std::vector<std::string>& Problems() const { return keys.Problems(); }

    // Changes the store: holds its lock file (path + ".lock") while it reads the file again,
    // lets change edit its keys and, when anything changed, writes them back with an atomic
    // replace, so that programs writing at once lose none of each other's keys and one change
    // is one write. Keys() is then the store as written. Raises Failure(File, Generic) naming the
    // file when it cannot be read or is too large (it is then left as it is), or cannot be
    // written (the file is then as it was).
    void Change(const std::function<void(RegistrationKeys&)>& change);
    // Change setting one key's value.
    void SetValue(std::string_view key, std::string_view value);

private:
    // The keys in the file. One that cannot be read or is too large raises Failure(File, Generic)
    // when raise is set, else gives no keys and a problem.
    RegistrationKeys Read(bool raise) const;

    std::filesystem::path path;
    RegistrationKeys keys;
};

// The shared store: PLOTANZA.REG beside PLOTANZA.INI in $XDG_CONFIG_HOME (XdgConfigHome()).
std::filesystem::path RegistrationStorePath();
