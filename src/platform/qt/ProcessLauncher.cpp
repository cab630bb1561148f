/*
 * Turns a class name into a server conversation: Start asks the lookup for the program and hands
 * it to a new ServerProcess; a Failure from the lookup and an unregistered class both surface as
 * NotStarted.
 */
#include "platform/qt/ProcessLauncher.h"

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
    // Path and store are made on each call, so a Failure from RegistrationStorePath arises inside
    // Start's try rather than in Registered.
    return [](const std::string& className) {
        const RegistrationStore store(RegistrationStorePath());
        return RegisteredServer(store, className);
    };
}
