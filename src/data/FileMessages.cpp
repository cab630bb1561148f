/*
 * Turns message numbers into boxes on the host and picks the box that fits a failed read of a data
 * file. A caller asks IsDataFileFailure first and hands over only the failures it accepts.
 * ReportDataFileFailure then sorts by failure kind and, for file failures, by cause and stop line.
 * Its result tells the caller whether to go on with the rows already read.
 */
#include "data/FileMessages.h"

#include <cassert>

#include "base/Failure.h"
#include "data/ColumnFile.h"
#include "platform/Host.h"

void ShowFileMessage(Host& host, MessageId text, const std::optional<std::string>& argument,
                     const std::string& caption, const std::string& detail)
{
    const std::string shown = argument ? FormatMessage(text, *argument) : LoadString(text);
    host.Message(shown, caption, MessageButtons::Ok, MessageIcon::Warning, detail);
}

void ShowFileNotice(Host& host, MessageId text, long value, const std::string& caption)
{
    host.Message(FormatMessage(text, std::to_string(value)), caption, MessageButtons::Ok,
                 MessageIcon::Information);
}

bool IsDataFileFailure(const Failure& failure)
{
    const FailureKind kind = failure.Kind();
    return kind == FailureKind::Memory || kind == FailureKind::Resource || kind == FailureKind::File;
}

bool ReportDataFileFailure(Host& host, const Failure& failure, const ColumnFile& file)
{
    const std::string path = file.GetFileName().GetPathName();
    switch (failure.Kind()) {
    case FailureKind::Memory:
        ShowFileMessage(host, MessageId::MemoryError, std::nullopt, {}, failure.Detail());
        return false;
    case FailureKind::Resource:
        ShowFileMessage(host, MessageId::ResourceError, std::nullopt, {}, failure.Detail());
        return false;
    // Only a File failure is meant to get here; with assertions compiled out, another kind would
    // go on and be shown by its file cause.
    default: assert(IsDataFileFailure(failure) && "ReportDataFileFailure: pass other failures on"); break;
    }
    const FileCause cause = failure.GetFileCause();
    if (cause == FileCause::InvalidFile && file.GetStopLine() > 0) {
        ShowFileMessage(host, MessageId::ParseErrorAtLine, std::to_string(file.GetStopLine()), path,
                        failure.Detail());
        return true;
    }
    ShowFileMessage(host, cause == FileCause::Generic ? MessageId::FileError : MessageId::NotADataFile, std::nullopt,
                    path, failure.Detail());
    return false;
}
