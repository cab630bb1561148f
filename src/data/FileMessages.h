#pragma once
// The message boxes about data files: a message text by number with one argument, captioned with
// the data file's full path (an empty caption shows the application title).
#include <optional>
#include <string>

#include "model/Messages.h"

class ColumnFile;
class Failure;
class Host;

// A warning box with one OK button; argument, when given, takes the place of the text's "%s";
// detail is shown under the text.
void ShowFileMessage(Host& host, MessageId text, const std::optional<std::string>& argument,
                     const std::string& caption, const std::string& detail = {});

// An information box with one OK button; value, as a decimal integer, takes the place of "%d".
void ShowFileNotice(Host& host, MessageId text, long value, const std::string& caption);

// True for the failures ReportDataFileFailure reports: memory, resources and files.
bool IsDataFileFailure(const Failure& failure);

// The one report of a data file whose read failed (Open Data File, Change Error File), with the
// failure's detail: memory (111) and resources (116) without caption; captioned with the file's
// full path, data that stop early (114 with the line of the file that stopped them), a file that
// cannot be read (115) and one that is not a data file (113). True only for data that stop early:
// the file is then used with the rows read. failure must be one IsDataFileFailure accepts; the
// caller passes the others on.
bool ReportDataFileFailure(Host& host, const Failure& failure, const ColumnFile& file);
