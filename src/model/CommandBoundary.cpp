/*
 * Turns exceptions thrown by a command into a message box and a bool. RunCommand catches,
 * ReportFailure picks caption and text, and FailureMessage maps the failure's kind to a message.
 */
#include "model/CommandBoundary.h"

#include <new>

#include "base/Failure.h"
#include "base/Progress.h"
#include "platform/Host.h"

MessageId FailureMessage(const Failure& failure, MessageId archiveMessage)
{
    switch (failure.Kind()) {
    case FailureKind::Memory: return MessageId::MemoryError;
    case FailureKind::Resource: return MessageId::ResourceError;
    case FailureKind::Archive: return archiveMessage;
    case FailureKind::File:
    case FailureKind::NotSupported:
    case FailureKind::Usage: break;
    }
    return MessageId::FileError;
}

void ReportFailure(Host& host, const Failure& failure, const std::string& caption, MessageId archiveMessage)
{
    // Handled before FailureMessage, which would give a usage failure the general file error text.
    if (failure.Kind() == FailureKind::Usage) {
        host.Message(failure.Detail(), caption, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // An empty caption stands for the application title.
    const bool titled = failure.Kind() == FailureKind::Memory || failure.Kind() == FailureKind::Resource;
    host.Message(LoadString(FailureMessage(failure, archiveMessage)), titled ? std::string() : caption,
                 MessageButtons::Ok, MessageIcon::Warning, failure.Detail());
}

// Exceptions other than the three caught here pass on to the caller. Whatever the command changed
// before it threw stays changed, since nothing is rolled back.
bool RunCommand(Host& host, const std::function<void()>& command, const std::string& caption,
                MessageId archiveMessage)
{
    try {
        command();
        return true;
    } catch (const Failure& failure) {
        ReportFailure(host, failure, caption, archiveMessage);
    } catch (const std::bad_alloc&) {
        ReportFailure(host, Failure(FailureKind::Memory), caption, archiveMessage);
    } catch (const WorkStopped&) {
        // The person stopped it: nothing to tell.
    }
    return false;
}
