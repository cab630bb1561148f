#include "platform/qt/OpenRequestServer.h"

#include <QLocalSocket>
#include <QTimer>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/Failure.h"
#include "platform/FileLock.h"
#include "platform/qt/PathText.h"

namespace {
// True when the peer of the connected local socket runs as this user.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
}

// True while the client of socket still waits for the answer: connected, its end not closed.
bool ClientWaits(const QLocalSocket& socket)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    pollfd end{static_cast<int>(socket.socketDescriptor()), POLLRDHUP, 0};
    return end.fd >= 0 && ::poll(&end, 1, 0) == 0;
}

// How long Listen waits for a program that may already serve the socket, in milliseconds.
constexpr int ProbeTimeoutMs = 1000;
}  // namespace

OpenRequestServer::OpenRequestServer(Handler handler, std::chrono::milliseconds requestLimit, QObject* parent)
    : QObject(parent), handler(std::move(handler)), requestLimit(requestLimit)
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &OpenRequestServer::Accept);
}

bool OpenRequestServer::Listen(std::string_view service, std::string_view topic)
{
    const std::filesystem::path path = OpenRequestSocketPath(service, topic);
    const QString name = PathToQString(path.string());
    // Two programs starting at once take turns, so one cannot remove the socket the other made.
    const FileLock lock(path.string() + ".lock");
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ProbeTimeoutMs))
        return false;
    // Reached only when the probe got no connection; a socket file left at this path would make
    // listen fail.
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        ThrowFile(FileCause::Generic, "cannot serve " + path.string() + ": " + server.errorString().toStdString());
    return true;
}

void OpenRequestServer::Accept()
{
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (connections.size() >= MaxConnections) {
            QLocalSocket* oldest = connections.front();
            connections.pop_front();
            disconnect(oldest, &QObject::destroyed, this, nullptr);
            oldest->abort();
            oldest->deleteLater();
        }
        Take(socket);
    }
}

void OpenRequestServer::Take(QLocalSocket* socket)
{
    connections.push_back(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { connections.remove(socket); });
    // A connection that outlives the limit is closed; the timer goes with the socket.
    auto* limit = new QTimer(socket);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, socket, [socket] { socket->abort(); });
    limit->start(requestLimit);
    auto request = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
        const QByteArray bytes = socket->readAll();
        const qsizetype end = bytes.indexOf('\0');
        request->append(bytes.constData(), static_cast<size_t>(end < 0 ? bytes.size() : end));
        if (static_cast<qint64>(request->size()) > MaxRequestBytes) {
            socket->abort();
            return;
        }
        if (end < 0)
            return;
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const std::optional<std::vector<ExecuteCommand>> commands = ParseExecuteString(*request);
        if (commands && ClientWaits(*socket) && handler(*commands)) {
            socket->write("\x01", 1);
            socket->flush();
        }
        socket->disconnectFromServer();
    });
}
