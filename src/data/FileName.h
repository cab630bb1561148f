#pragma once
// The path of a data file, kept as a directory part and a file name part.
//
// Paths are joined with '/'. A path is split at its last separator (LastSeparator): its last '/',
// or in a path without '/' its last '\\', so that a path stored by the original Windows program
// ("C:\DATA\RUN1.DAT") still yields its file name while "/tmp/a\b.dat" names the file "a\b.dat".
#include <string>

#include "base/CObject.h"

class FileName : public CObject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // The record: the directory text, then the file name text, each the file system's bytes
    // (UTF-8). A stored path that is not UTF-8 and names nothing on this file system was written
    // on the original platform and is read as the code page (Windows-1252), each part by itself;
    // one that names a file is kept as it is (a name in another encoding on this machine). A name
    // read as the code page keeps its stored bytes beside it (GetStoredName). A state record
    // holds the three texts as they are.
    void Serialize(Archive& ar) override;

    // The text after the last separator becomes the name, the text before it the directory
    // ("/" for a file in the root directory); without a separator the name is the whole text and
    // the directory is empty.
    void SetPath(const std::string& path);
    // The text becomes the directory, without one trailing separator (the root "/" stays; a text
    // holding '/' ends in a separator only when it ends in '/').
    void SetDirectory(const std::string& directory);
    // Directory, '/', name; just the name when the directory is empty; no second separator when
    // the directory ends in one.
    std::string GetPathName() const;
    const std::string& GetDirectory() const { return directory; }
    const std::string& GetName() const { return name; }
    // The name's bytes as the graph file stored them when they were read as the code page;
    // empty otherwise. A file named in another encoding than UTF-8 on this system and moved with
    // its graph is found under these.
    const std::string& GetStoredName() const { return storedName; }
    // The stored name becomes the name (the file was found under it); none is kept any more.
    void UseStoredName();
    void Clear();
    // Copies directory, name and stored name.
    void Assign(const FileName& other);
    // Exchanges directory, name and stored name with other; allocates nothing.
    void Swap(FileName& other) noexcept
    {
        name.swap(other.name);
        directory.swap(other.directory);
        storedName.swap(other.storedName);
    }

private:
    // On a memory failure inside change, both texts are emptied and a memory failure is raised.
    template <class Change>
    void Guarded(Change change);

    std::string name;
    std::string directory;
    std::string storedName;  // see GetStoredName; SetPath and Clear drop it
};
