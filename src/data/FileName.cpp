/*
 * Holds a file's path as directory and name, joined again by GetPathName. Loading may convert
 * parts that are not UTF-8, keeping the name's former bytes in storedName so that UseStoredName
 * can bring them back. Setting a path or directory and assigning run through Guarded, which
 * empties the object when memory runs out, so no half-changed path remains.
 */
#include "data/FileName.h"

#include <new>
#include <utility>
#include <sys/stat.h>

#include "base/Archive.h"
#include "base/CodePage.h"
#include "base/Failure.h"
#include "platform/DisplayName.h"

namespace {
// Whether the text ends in the separator LastSeparator finds in it.
bool EndsInSeparator(const std::string& text) { return !text.empty() && LastSeparator(text) == text.size() - 1; }

// A stored path part as the file system's bytes: stored UTF-8 as it is; anything else was written
// on the original platform, in the code page.
std::string StoredPathToPath(const std::string& stored) { return IsUtf8(stored) ? stored : CodePageToUtf8(stored); }

// Any failure of stat counts as absent, a directory without search permission included.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}
}

const RuntimeClass& FileName::Class()
{
    static const RuntimeClass runtimeClass{"FileName", 0, &CreateObject<FileName>};
    return runtimeClass;
}

void FileName::Serialize(Archive& ar)
{
    ar.String(directory);
    ar.String(name);
    if (ar.IsState()) {
        ar.String(storedName);
        return;
    }
    if (ar.IsLoading())
        storedName.clear();
    // The bytes as stored win when they name an existing file; conversion is tried only when they
    // do not and a part is not UTF-8.
    if (ar.IsLoading() && !(IsUtf8(directory) && IsUtf8(name)) && !Exists(GetPathName())) {
        directory = StoredPathToPath(directory);
        // The converted name is computed before exchange replaces name, so storedName receives the
        // unconverted bytes. It stays empty when only the directory needed converting.
        if (!IsUtf8(name))
            storedName = std::exchange(name, CodePageToUtf8(name));
    }
}

// Only bad_alloc is turned into a memory failure; other exceptions pass through with the fields as
// they stand.
template <class Change>
void FileName::Guarded(Change change)
{
    try {
        change();
    } catch (const std::bad_alloc&) {
        Clear();
        ThrowMemory("file name");
    }
}

void FileName::SetPath(const std::string& path)
{
    Guarded([&] {
        const size_t last = LastSeparator(path);
        storedName.clear();
        if (last == std::string::npos) {
            directory.clear();
            name = path;
        } else {
            // A separator at position 0 is the root and must be kept: "/a.txt" gives "/" and
            // "a.txt", while "/data/a.txt" gives "/data" and "a.txt".
            directory = path.substr(0, last == 0 ? 1 : last);
            name = path.substr(last + 1);
        }
    });
}

void FileName::SetDirectory(const std::string& newDirectory)
{
    Guarded([&] {
        directory = newDirectory;
        // The size test keeps the root "/" from becoming empty, which would make the path
        // relative.
        if (directory.size() > 1 && EndsInSeparator(directory))
            directory.pop_back();
    });
}

std::string FileName::GetPathName() const
{
    try {
        if (directory.empty())
            return name;
        // A root directory already ends in a separator, so "/" and "a.txt" join without a second
        // one.
        if (EndsInSeparator(directory))
            return directory + name;
        return directory + '/' + name;
    } catch (const std::bad_alloc&) {
        ThrowMemory("file name");
    }
}

void FileName::UseStoredName()
{
    if (!storedName.empty())
        name = std::move(storedName);
    // A moved-from string has no specified content; clearing it makes a second call do nothing.
    storedName.clear();
}

void FileName::Clear()
{
    name.clear();
    directory.clear();
    storedName.clear();
}

void FileName::Assign(const FileName& other)
{
    if (&other == this)
        return;
    Guarded([&] {
        directory = other.directory;
        name = other.name;
        storedName = other.storedName;
    });
}
