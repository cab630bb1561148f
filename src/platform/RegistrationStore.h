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
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegistrationStore {
public:
    // The store kept in the file at path (RegistrationStorePath() for the programs' shared one).
    // Nothing is read until asked; a missing file is an empty store.
    explicit RegistrationStore(std::filesystem::path path);

    // The value of key, or nothing when the key does not exist. key is a path of one or more
    // non-empty names without "=", "\r", "\n" and with no name starting with "#", joined by "\".
    // Reads the file now; raises Failure(File, Generic) when it cannot be read and
    // Failure(File, InvalidFile) naming the line when a line is neither blank, comment nor entry.
    std::optional<std::string> QueryValue(std::string_view key) const;

    // Sets the value of key (any bytes), creating it and its parents as needed. Holds the store's
    // lock file (path + ".lock") while it reads the file, changes it and writes it back with an
    // atomic replace, so that programs writing at once lose none of each other's keys. Raises as
    // QueryValue does, and Failure(File, Generic) when the file cannot be written; the file is
    // then as it was.
    void SetValue(std::string_view key, std::string_view value);

    // The names of the direct subkeys of key, in the order they were created; key "" is the root.
    // Nothing for a key that does not exist. Raises as QueryValue does.
    std::vector<std::string> SubKeys(std::string_view key) const;

private:
    struct Node {
        std::string name;
        std::string value;
        std::vector<Node> children;
    };

    Node Load() const;
    static const Node* Find(const Node& root, std::string_view key);
    static Node& Make(Node& root, std::string_view key);
    static std::string Text(const Node& root);

    std::filesystem::path path;
};

// The shared store: PLOTANZA.REG beside PLOTANZA.INI in $XDG_CONFIG_HOME (XdgConfigHome()).
std::filesystem::path RegistrationStorePath();
