/*
 * Turns a class name into a conversation with a server process: the injected lookup finds the
 * program, and Start wraps its path in a ServerProcess with the time limit. A Failure from the
 * lookup and a missing registration both reach the caller as EmbeddingFailure with cause
 * NotStarted.
 */
#include "platform/qt/ProcessLauncher.h"

#include <QCoreApplication>

#include "platform/EmbeddingRegistration.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/PathText.h"
#include "platform/qt/ServerProcess.h"

ProcessLauncher::ProcessLauncher(ServerLookup lookup, std::chrono::milliseconds limit)
    : lookup(std::move(lookup)), limit(limit)
{
}

std::unique_ptr<EmbeddingConversation> ProcessLauncher::Start(const std::string& className, EmbeddingEvents& events)
{
    std::optional<std::filesystem::path> program;
    try {
        program = lookup(className);
    } catch (const Failure& failure) {
        throw EmbeddingFailure(EmbeddingCause::NotStarted, failure.Detail());
    }
    if (!program)
        throw EmbeddingFailure(EmbeddingCause::NotStarted, "no server is registered for " + className);
    return std::make_unique<ServerProcess>(PathToQString(program->string()), events, limit);
}

ProcessLauncher::ServerLookup ProcessLauncher::Registered()
{
    // The store is constructed at each lookup, not once when the function is made.
    return [](const std::string& className) {
        RegistrationStore store(RegistrationStorePath());
        // Only the label class has a default program; for the others the store alone decides.
        if (className != LabelClassName)
            return RegisteredServer(store, className);
        const std::filesystem::path beside =
            std::filesystem::path(PathFromQString(QCoreApplication::applicationDirPath())) / "glyphora";
        return RegisteredServerOr(store, className, LabelReadableName, beside);
    };
}
