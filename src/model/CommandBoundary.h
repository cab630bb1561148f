#pragma once
// The one place where failures of a command end: every menu command, mouse tool and batch step
// runs through RunCommand, which shows the system's message for a failure through the host and
// leaves the rest of the program running.
#include <functional>
#include <string>

#include "model/Messages.h"

class Failure;
class Host;

// Shows the message for failure: memory (111) and resources (116) with the application title;
// file failures (115) and what is not supported with caption; archive failures with
// archiveMessage (a malformed stream read by the command).
void ReportFailure(Host& host, const Failure& failure, const std::string& caption = {},
                   int archiveMessage = MessageId::FailedToOpenDocument);

// Runs command; true when it ended without a failure, false after reporting one.
bool RunCommand(Host& host, const std::function<void()>& command, const std::string& caption = {},
                int archiveMessage = MessageId::FailedToOpenDocument);
