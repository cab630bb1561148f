#pragma once
// The server's transport: requests from standard input, answers and events to standard output
// (EmbedServerSession). Standard output is taken over for the conversation: what else the
// program prints there goes to standard error, so it cannot corrupt a message. A write to a
// client that has gone does not end the program by a signal.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "platform/EmbedServerSession.h"

class StdioServer : public QObject {
public:
    // over is called once when the conversation ends: after Close, when the client closed its end
    // or sent garbage, or when writing failed; problem is empty after a Close.
    StdioServer(EmbeddingServerItem& item, std::function<void(const std::string& problem)> over);
    ~StdioServer() override;

    EmbedServerSession& Session() { return session; }

private:
    void OnReadable();
    bool Send(const std::vector<uint8_t>& frame);
    void Over(const std::string& problem);

    int input = -1;
    int output = -1;
    EmbedServerSession session;
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void(const std::string&)> over;
    bool ended = false;
};
