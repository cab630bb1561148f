#pragma once
// Failures raised where they are detected and caught at the command boundary, which shows the
// system's message text for them and the failure's detail. Cause values are those stored and
// displayed by the program; they are typed so that one kind cannot be passed for another.
#include <stdexcept>
#include <string>

enum class FailureKind {
    Archive,       // malformed or truncated archive stream
    File,          // opening, reading or writing a file
    Memory,        // an allocation failed
    Resource,      // a drawing or window resource could not be made
    NotSupported,  // an operation the object cannot do (storing a non-storable object)
    Usage,         // a batch step that cannot be run as given (a trace that does not exist)
};

// Causes of FailureKind::Archive.
enum class ArchiveCause : int {
    Generic = 1,  // a structural fault without a cause of its own (nesting too deep)
    EndOfFile = 3,
    BadIndex = 5,
    BadClass = 6,
    BadSchema = 7,
};

// Causes of FailureKind::File.
enum class FileCause : int {
    Generic = 1,
    NotFound = 5,
    InvalidFile = 6,
};

class Failure : public std::runtime_error {
public:
    // detail is the failure's own account for the person (a path, the system's error text, the
    // item being read); it is shown after the system's message, never instead of it.
    Failure(ArchiveCause cause, const std::string& detail = {});
    Failure(FileCause cause, const std::string& detail = {});
    // A failure without a cause: kind is Memory, Resource, NotSupported or Usage.
    Failure(FailureKind kind, const std::string& detail = {});

    FailureKind Kind() const { return kind; }
    // The cause of an archive or a file failure; asking another kind is a programmer error.
    ArchiveCause GetArchiveCause() const;
    FileCause GetFileCause() const;
    // The numeric cause as stored and displayed; 0 for kinds without a cause.
    int CauseCode() const { return cause; }
    const std::string& Detail() const { return detail; }

private:
    FailureKind kind;
    int cause;
    std::string detail;
};

[[noreturn]] void ThrowArchive(ArchiveCause cause, const std::string& detail = {});
[[noreturn]] void ThrowFile(FileCause cause, const std::string& detail = {});
[[noreturn]] void ThrowMemory(const std::string& detail = {});
[[noreturn]] void ThrowNotSupported(const std::string& detail = {});
[[noreturn]] void ThrowUsage(const std::string& detail);
