#pragma once
// Progress of long work as one line on a terminal: "caption NN %", rewritten in place as the
// percentage grows, shown only once the work has lasted showAfter, and erased (blanks, then the
// line's start) when the sink is destroyed, so that what the program prints next starts on a
// clean line. It never stops the work. Nothing at all is written to a stream that is not a
// terminal, so redirected error output holds only the program's messages.
#include <chrono>
#include <cstdio>
#include <string>

#include "base/Progress.h"

class TerminalProgress final : public Progress {
public:
    TerminalProgress(std::FILE* stream, std::string caption,
                     std::chrono::milliseconds showAfter = ProgressShowAfter);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool Advance(int64_t done, int64_t total) override;

private:
    std::FILE* stream;  // null when it is no terminal
    std::string caption;
    std::chrono::steady_clock::time_point showFrom;
    int percentShown = -1;  // -1: nothing written yet
    size_t lineLength = 0;
};
