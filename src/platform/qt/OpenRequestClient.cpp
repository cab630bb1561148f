/*
 * Performs one blocking exchange on a local socket: connect, send the command with a terminating
 * zero, read a single answer byte.
 */
#include "platform/qt/OpenRequestClient.h"

#include <QLocalSocket>
#include <cassert>

#include "platform/OpenRequest.h"
#include "platform/qt/PathText.h"

ExecuteReply SendExecuteString(std::string_view service, std::string_view topic, std::string_view command,
                               std::chrono::milliseconds timeout)
{
    assert(command.find('\0') == std::string_view::npos && "an execute string carries no zero bytes");
    const int timeoutMs = static_cast<int>(timeout.count());
    QLocalSocket socket;
    socket.connectToServer(PathToQString(OpenRequestSocketPath(service, topic).string()));
    if (!socket.waitForConnected(timeoutMs))
        return ExecuteReply::NoServer;
    QByteArray request(command.data(), static_cast<qsizetype>(command.size()));
    // The server acts on a request only once this zero arrives; a zero inside command would end it
    // early.
    request.append('\0');
    socket.write(request);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return ExecuteReply::Refused;
    // A close or timeout without an answer leaves the loop, and the empty read below then gives
    // Refused.
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(timeoutMs))
            break;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == 1 ? ExecuteReply::Accepted : ExecuteReply::Refused;
}
