#include "platform/qt/ProcessLauncher.h"

#include "platform/qt/ServerProcess.h"

ProcessLauncher::ProcessLauncher(ServerLookup lookup, std::chrono::milliseconds limit)
    : lookup(std::move(lookup)), limit(limit)
{
}

std::unique_ptr<EmbeddingConversation> ProcessLauncher::Start(const std::string& className, EmbeddingEvents& events)
{
    const std::optional<std::filesystem::path> program = lookup(className);
    if (!program)
        throw EmbeddingFailure(EmbeddingCause::NotStarted, "no server is registered for " + className);
    return std::make_unique<ServerProcess>(QString::fromUtf8(program->string()), events, limit);
}
