#pragma once
// The serving end of the open-request channel: a local socket, reachable by this user only, on
// which a program takes execute strings (OpenRequest.h) for its service and topic. A request is
// the execute string's bytes and a terminating zero byte; the server answers one byte 1 when the
// handler accepted the commands and closes the connection, and closes without an answer when the
// request was not a well-formed execute string, too long, or refused by the handler. Connections
// of other users are closed at once (peer credentials), the socket itself is mode 0600 in the
// user's private runtime directory.
//
// Clients cannot wear the server out: at most MaxConnections are open at once (a new one closes
// the oldest), and one that has not sent its whole request within the request limit is closed.
// A request whose client closed its end before the request was carried out (it gave up waiting
// and went on alone) is dropped unseen.
#include <QLocalServer>
#include <QObject>
#include <chrono>
#include <functional>
#include <list>
#include <string_view>
#include <vector>

#include "platform/OpenRequest.h"

class OpenRequestServer : public QObject {
public:
    // Called on the Qt event loop with the commands of one well-formed request; true when they
    // were accepted. It must not throw and should leave long work (opening a file, asking a
    // question) to a later turn of the event loop, so the client is answered at once.
    using Handler = std::function<bool(const std::vector<ExecuteCommand>&)>;

    // The longest request taken, in bytes without its terminating zero.
    static constexpr qint64 MaxRequestBytes = 65536;
    // The most connections open at once: far more than programs started at the same moment.
    static constexpr size_t MaxConnections = 16;
    // How long a client may take from connecting to its request's end: a request takes well under
    // a millisecond, and the client waits at most three seconds for each stage.
    static constexpr std::chrono::milliseconds DefaultRequestLimit{5000};

    explicit OpenRequestServer(Handler handler, std::chrono::milliseconds requestLimit = DefaultRequestLimit,
                               QObject* parent = nullptr);

    // The connections open now.
    size_t OpenConnections() const { return connections.size(); }

    // Starts serving service and topic. False when another program serves them already (it
    // answers a connection); a socket left behind by a program that ended is replaced. Raises
    // Failure(File, Generic) with the reason when the socket cannot be made.
    bool Listen(std::string_view service, std::string_view topic);

private:
    void Accept();
    void Take(QLocalSocket* socket);

    Handler handler;
    std::chrono::milliseconds requestLimit;
    // Oldest first; each removed when destroyed. Before the server, whose connections are its
    // children and die with it.
    std::list<QLocalSocket*> connections;
    QLocalServer server;
};
