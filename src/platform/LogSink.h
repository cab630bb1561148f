#pragma once
// Where analyses write their result lines: the log window, a batch run's log file, a test.
#include <string>

class LogSink {
public:
    virtual ~LogSink() = default;
    // Appends one line (without its line end).
    virtual void AppendToLog(const std::string& line) = 0;

    // Significant digits of the numbers in the lines: 6, as "%g" writes them, unless a batch
    // run asks for more (up to 17, every double written exactly).
    int digits = 6;
};
