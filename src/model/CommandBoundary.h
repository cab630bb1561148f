#pragma once
// The one place where failures of a command end: every menu command, mouse tool and batch step
// runs through RunCommand, which shows the system's message for a failure through the host,
// with the failure's detail, and leaves the rest of the program running.
#include <functional>
#include <string>

#include "model/Messages.h"

class Failure;
class Host;

// The message text a failure shows: memory 111, resources 116, archive failures archiveMessage
// (the command's own text for a malformed stream it read or wrote), file failures and what is
// not supported 115. A usage failure has no text of its own: its detail is the message.
MessageId FailureMessage(const Failure& failure, MessageId archiveMessage = MessageId::FailedToOpenDocument);

// Shows the message for failure in a warning box with its detail: memory and resources with
// the application title, the others with caption.
void ReportFailure(Host& host, const Failure& failure, const std::string& caption = {},
                   MessageId archiveMessage = MessageId::FailedToOpenDocument);

// Runs command; true when it ended without a failure, false after reporting one. An allocation
// failure (std::bad_alloc) is reported as a memory failure; work the person stopped (WorkStopped)
// ends the command with false and no message.
bool RunCommand(Host& host, const std::function<void()>& command, const std::string& caption = {},
                MessageId archiveMessage = MessageId::FailedToOpenDocument);

// RunCommand for a command that has one message for every failure (Cut's "Error cutting to
// clipboard!"): any failure shows message in a warning box with the reason as its detail (the
// failure's detail, or the text its kind shows when it has none, "Memory error!").
bool RunCommandShowing(Host& host, MessageId message, const std::function<void()>& command);
