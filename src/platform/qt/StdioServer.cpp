/*
 * Carries a server session over private copies of the standard input and output descriptors. A
 * socket notifier calls OnReadable, which feeds the bytes to the session, and the session sends
 * its frames back through Send. Every end of the conversation goes through Over, which reports
 * only the first.
 */
#include "platform/qt/StdioServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

StdioServer::StdioServer(EmbeddingServerItem& item, std::function<void(const std::string&)> over)
    : session(item, [this](const std::vector<uint8_t>& frame) { return Send(frame); }), over(std::move(over))
{
    // A write to a closed pipe then returns an error, which Send passes to Over.
    std::signal(SIGPIPE, SIG_IGN);
    input = ::dup(STDIN_FILENO);
    output = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // Other code that reads standard input now meets end of file instead of taking bytes of a
    // message.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        ::close(devNull);
    }
    notifier = std::make_unique<QSocketNotifier>(input, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &StdioServer::OnReadable);
}

StdioServer::~StdioServer()
{
    notifier.reset();
    if (input >= 0)
        ::close(input);
    if (output >= 0)
        ::close(output);
}

void StdioServer::OnReadable()
{
    uint8_t buffer[1 << 16];
    const ssize_t n = ::read(input, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        Over(n == 0 ? "the client closed the conversation" : std::string("reading from the client: ") + std::strerror(errno));
        return;
    }
    if (!session.Receive(std::span<const uint8_t>(buffer, size_t(n))))
        Over(session.LastProblem());
}

bool StdioServer::Send(const std::vector<uint8_t>& frame)
{
    size_t done = 0;
    while (!ended && done < frame.size()) {
        const ssize_t n = ::write(output, frame.data() + done, frame.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Over(std::string("writing to the client: ") + std::strerror(errno));
            return false;
        }
        done += size_t(n);
    }
    return done == frame.size();
}

void StdioServer::Over(const std::string& problem)
{
    if (ended)
        return;
    ended = true;
    // A closed pipe stays readable, so an enabled notifier would fire again and again.
    notifier->setEnabled(false);
    over(problem);
}
