#include "model/CommandBoundary.h"

#include <new>

#include "base/Failure.h"
#include "platform/Host.h"

void ReportFailure(Host& host, const Failure& failure, const std::string& caption, int archiveMessage)
{
    int text = MessageId::FileError;
    std::string shownCaption = caption;
    switch (failure.Kind()) {
    case FailureKind::Memory:
        text = MessageId::MemoryError;
        shownCaption.clear();
        break;
    case FailureKind::Resource:
        text = MessageId::ResourceError;
        shownCaption.clear();
        break;
    case FailureKind::Archive: text = archiveMessage; break;
    case FailureKind::File:
    case FailureKind::NotSupported: text = MessageId::FileError; break;
    }
    host.Message(LoadString(text), shownCaption, MessageButtons::Ok, MessageIcon::Warning);
}

bool RunCommand(Host& host, const std::function<void()>& command, const std::string& caption, int archiveMessage)
{
    try {
        command();
        return true;
    } catch (const Failure& failure) {
        ReportFailure(host, failure, caption, archiveMessage);
    } catch (const std::bad_alloc&) {
        ReportFailure(host, Failure(FailureKind::Memory, 0), caption, archiveMessage);
    }
    return false;
}
