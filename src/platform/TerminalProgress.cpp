/*
 * Keeps one percentage line current on a terminal: Advance writes it and records its length, which
 * the destructor uses to blank it.
 */
#include "platform/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

TerminalProgress::TerminalProgress(std::FILE* stream, std::string caption, std::chrono::milliseconds showAfter)
    : stream(stream && isatty(fileno(stream)) ? stream : nullptr), caption(std::move(caption)),
      showFrom(std::chrono::steady_clock::now() + showAfter)
{
}

TerminalProgress::~TerminalProgress()
{
    // Also covers a null stream, since percentShown leaves -1 only after a write.
    if (percentShown < 0)
        return;
    std::fprintf(stream, "\r%*s\r", int(lineLength), "");
    std::fflush(stream);
}

bool TerminalProgress::Advance(int64_t done, int64_t total)
{
    const int percent = int(done * 100 / total);
    if (!stream || percent == percentShown || std::chrono::steady_clock::now() < showFrom)
        return true;
    const int written = std::fprintf(stream, "\r%s %3d %%", caption.c_str(), percent);
    std::fflush(stream);
    // The count includes the "\r", which takes no column: caption "Load" at 5 gives 11 characters,
    // so 10 to blank.
    if (written > 1)
        lineLength = std::max(lineLength, size_t(written - 1));
    percentShown = percent;
    return true;
}
