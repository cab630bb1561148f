/*
 * Turns exceptions that escape a command into a message box and a false result. RunCommand and
 * RunCommandShowing both hand their command to Run, which holds the catch clauses, and differ in
 * the callback that reports the failure. FailureMessage maps a failure's kind to a text number for
 * both of them.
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
    // These kinds share the return after the switch. A usage failure gets there through
    // RunCommandShowing when it has no detail.
    case FailureKind::Usage: break;
    }
    return MessageId::FileError;
}

void ReportFailure(Host& host, const Failure& failure, const std::string& caption, MessageId archiveMessage)
{
    // Must come before the lookup below, which would show the file error text for a usage failure.
    if (failure.Kind() == FailureKind::Usage) {
        host.Message(failure.Detail(), caption, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const bool titled = failure.Kind() == FailureKind::Memory || failure.Kind() == FailureKind::Resource;
    host.Message(LoadString(FailureMessage(failure, archiveMessage)), titled ? std::string() : caption,
                 MessageButtons::Ok, MessageIcon::Warning, failure.Detail());
}

namespace {
// Runs command; a failure goes to report, an allocation failure as a memory failure; work the
// person stopped ends it without a word.
bool Run(const std::function<void()>& command, const std::function<void(const Failure&)>& report)
{
    // Exceptions of other types are not caught here and pass on to the caller, as does anything
    // report throws.
    try {
        command();
        return true;
    } catch (const Failure& failure) {
        report(failure);
    } catch (const std::bad_alloc&) {
        report(Failure(FailureKind::Memory));
    } catch (const WorkStopped&) {
        // The person stopped it: nothing to tell.
    }
    return false;
}
}

bool RunCommand(Host& host, const std::function<void()>& command, const std::string& caption,
                MessageId archiveMessage)
{
    return Run(command, [&](const Failure& failure) { ReportFailure(host, failure, caption, archiveMessage); });
}

bool RunCommandShowing(Host& host, MessageId message, const std::function<void()>& command)
{
    return Run(command, [&](const Failure& failure) {
        const std::string reason =
            failure.Detail().empty() ? LoadString(FailureMessage(failure)) : failure.Detail();
        host.Message(LoadString(message), {}, MessageButtons::Ok, MessageIcon::Warning, reason);
    });
}
