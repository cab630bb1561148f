#include "base/Failure.h"

namespace {
const char* KindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Archive: return "archive";
    case FailureKind::File: return "file";
    case FailureKind::Memory: return "memory";
    case FailureKind::Resource: return "resource";
    case FailureKind::NotSupported: return "not supported";
    }
    return "unknown";
}

std::string Describe(FailureKind kind, int cause, const std::string& detail)
{
    std::string text = std::string(KindName(kind)) + " failure, cause " + std::to_string(cause);
    if (!detail.empty())
        text += ": " + detail;
    return text;
}
}

Failure::Failure(FailureKind kind, int cause, const std::string& detail)
    : std::runtime_error(Describe(kind, cause, detail)), kind(kind), cause(cause), detail(detail)
{
}

void ThrowArchive(int cause, const std::string& detail) { throw Failure(FailureKind::Archive, cause, detail); }
void ThrowFile(int cause, const std::string& detail) { throw Failure(FailureKind::File, cause, detail); }
void ThrowMemory(const std::string& detail) { throw Failure(FailureKind::Memory, 0, detail); }
void ThrowNotSupported(const std::string& detail) { throw Failure(FailureKind::NotSupported, 0, detail); }
