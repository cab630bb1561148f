#pragma once
// The sending end of the open-request channel (OpenRequestServer.h).
#include <chrono>
#include <string_view>

enum class ExecuteReply {
    NoServer,  // nobody serves the service and topic, or it did not take the connection in time
    Refused,   // the server took the request and did not accept it, or did not answer in time
    Accepted,  // the server accepted the commands
};

// Sends the execute string command (no zero bytes) to the program serving service and topic and
// waits for its answer, each stage (connect, send, answer) up to timeout. Blocks the calling
// thread; needs no event loop. Raises as OpenRequestSocketPath does.
ExecuteReply SendExecuteString(std::string_view service, std::string_view topic, std::string_view command,
                               std::chrono::milliseconds timeout);
