/*
 * Turns a typed cause into one exception class that carries the kind, the numeric cause and the
 * detail, with a what() text composed at construction. The two cause constructors fix the kind by
 * overload, so a cause arrives with its own kind; GetArchiveCause and GetFileCause depend on that
 * when they cast the number back. The Throw functions wrap these constructors.
 */
#include "base/Failure.h"

#include <cassert>

namespace {
const char* KindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Archive: return "archive";
    case FailureKind::File: return "file";
    case FailureKind::Memory: return "memory";
    case FailureKind::Resource: return "resource";
    case FailureKind::NotSupported: return "not supported";
    case FailureKind::Usage: return "usage";
    }
    // Reached only by a value outside the cases above; as the switch has no default, compilers can
    // warn about an enumerator left out.
    assert(false && "Failure: give the new kind a name");
    return "";
}

std::string Describe(FailureKind kind, int cause, const std::string& detail)
{
    // FileCause::NotFound with detail "a.txt" gives "file failure, cause 5: a.txt".
    std::string text = std::string(KindName(kind)) + " failure";
    if (cause != 0)
        text += ", cause " + std::to_string(cause);
    if (!detail.empty())
        text += ": " + detail;
    return text;
}
}

Failure::Failure(ArchiveCause cause, const std::string& detail)
    : std::runtime_error(Describe(FailureKind::Archive, int(cause), detail)),
      kind(FailureKind::Archive),
      cause(int(cause)),
      detail(detail)
{
}

Failure::Failure(FileCause cause, const std::string& detail)
    : std::runtime_error(Describe(FailureKind::File, int(cause), detail)),
      kind(FailureKind::File),
      cause(int(cause)),
      detail(detail)
{
}

Failure::Failure(FailureKind kind, const std::string& detail)
    : std::runtime_error(Describe(kind, 0, detail)), kind(kind), cause(0), detail(detail)
{
    assert(kind != FailureKind::Archive && kind != FailureKind::File &&
           "Failure: give archive and file failures their cause");
}

ArchiveCause Failure::GetArchiveCause() const
{
    // Both cause enums use 1, 5 and 6, so the number alone does not tell which of them it belongs
    // to.
    assert(kind == FailureKind::Archive && "Failure::GetArchiveCause: only an archive failure has one");
    return ArchiveCause(cause);
}

FileCause Failure::GetFileCause() const
{
    assert(kind == FailureKind::File && "Failure::GetFileCause: only a file failure has one");
    return FileCause(cause);
}

void ThrowArchive(ArchiveCause cause, const std::string& detail) { throw Failure(cause, detail); }
void ThrowFile(FileCause cause, const std::string& detail) { throw Failure(cause, detail); }
void ThrowMemory(const std::string& detail) { throw Failure(FailureKind::Memory, detail); }
void ThrowNotSupported(const std::string& detail) { throw Failure(FailureKind::NotSupported, detail); }
void ThrowUsage(const std::string& detail) { throw Failure(FailureKind::Usage, detail); }
