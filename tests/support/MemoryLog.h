#pragma once
// A log for tests: keeps the lines appended.
#include <string>
#include <vector>

#include "platform/LogSink.h"

class MemoryLog : public LogSink {
public:
    void AppendToLog(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};
