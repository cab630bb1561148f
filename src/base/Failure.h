#pragma once
// Failures raised where they are detected and caught at the command boundary, which shows the
// system's message text for them. Cause values are those stored and displayed by the program.
#include <stdexcept>
#include <string>

enum class FailureKind {
    Archive,       // malformed or truncated archive stream
    File,          // opening, reading or writing a file
    Memory,        // an allocation failed
    Resource,      // a drawing or window resource could not be made
    NotSupported,  // an operation the object cannot do (storing a non-storable object)
};

// Causes of FailureKind::Archive.
namespace ArchiveCause {
inline constexpr int Generic = 1;  // a structural fault without a cause of its own (nesting too deep)
inline constexpr int EndOfFile = 3;
inline constexpr int BadIndex = 5;
inline constexpr int BadClass = 6;
inline constexpr int BadSchema = 7;
}

// Causes of FailureKind::File.
namespace FileCause {
inline constexpr int Generic = 1;
inline constexpr int NotFound = 5;
inline constexpr int InvalidFile = 6;
}

class Failure : public std::runtime_error {
public:
    // detail is for diagnostics (a path, the item being read); it is never the user's message.
    Failure(FailureKind kind, int cause, const std::string& detail = {});

    FailureKind Kind() const { return kind; }
    int Cause() const { return cause; }
    const std::string& Detail() const { return detail; }

private:
    FailureKind kind;
    int cause;
    std::string detail;
};

[[noreturn]] void ThrowArchive(int cause, const std::string& detail = {});
[[noreturn]] void ThrowFile(int cause, const std::string& detail = {});
[[noreturn]] void ThrowMemory(const std::string& detail = {});
[[noreturn]] void ThrowNotSupported(const std::string& detail = {});
