#pragma once
// Starts embedding servers as child processes (ServerProcess): the program registered for the
// class, found through lookup, with the embedding switch.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/Embedding.h"

class ProcessLauncher : public EmbeddingLauncher {
public:
    // The server program of a class, or nothing when none is registered; may raise Failure.
    using ServerLookup = std::function<std::optional<std::filesystem::path>(const std::string& className)>;

    // limit: how long a start and each request may take.
    ProcessLauncher(ServerLookup lookup, std::chrono::milliseconds limit);

    std::unique_ptr<EmbeddingConversation> Start(const std::string& className, EmbeddingEvents& events) override;

    // Five seconds: a server starts and draws a label in well under a second.
    static constexpr std::chrono::milliseconds DefaultLimit{5000};

    // The servers the shared registration store names (RegistrationStorePath()); for glyphora's
    // labels, when none is registered, the glyphora next to the running program, registered
    // first (RegisteredServerOr).
    static ServerLookup Registered();

private:
    ServerLookup lookup;
    std::chrono::milliseconds limit;
};
