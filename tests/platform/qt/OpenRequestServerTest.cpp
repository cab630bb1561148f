/*
 * Exercises a local socket channel: a client sends a bracketed command string ended by a zero
 * byte, the server parses it, hands the commands to a handler and answers with one byte. The
 * server lives on the test's thread and makes progress only while that thread runs the event loop,
 * so blocking clients work on a second thread through WhileServing. The socket lies in a scratch
 * runtime directory that is set up before a server listens.
 */
#include "platform/qt/OpenRequestServer.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <future>

#include "platform/qt/OpenRequestClient.h"
#include "support/GuiApplication.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"

namespace {
using namespace std::chrono_literals;

// The server is declared last, so it is destroyed first, while the handler's received and accept,
// the environment and the scratch directory still exist.
class OpenRequestChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        chmod(scratch.Path().c_str(), 0700);
        // The server object already exists at this point, so the socket's path has to be worked
        // out in Listen and not in its constructor.
        environment.Set("XDG_RUNTIME_DIR", scratch.Path().c_str());
    }

    // Runs work on another thread while this one serves the event loop, as two programs would.
    template <typename Work>
    static auto WhileServing(Work work)
    {
        // The async policy is needed: a deferred task would never become ready, and the loop below
        // would not end.
        auto result = std::async(std::launch::async, work);
        while (result.wait_for(0ms) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Also rethrows here whatever the work threw on its thread.
        return result.get();
    }

    static ExecuteReply Send(std::string_view command)
    {
        // The lambda copies the view and not its characters. They stay valid because WhileServing
        // returns only after the work has ended.
        return WhileServing([command] { return SendExecuteString("PLOTANZA", "system", command, 2000ms); });
    }

    // Sends raw bytes over a connection of our own and returns what came back before the server
    // closed it.
    static QByteArray Exchange(const QByteArray& bytes)
    {
        const QString name = QString::fromStdString(OpenRequestSocketPath("PLOTANZA", "system").string());
        // The socket is created inside the work because a Qt socket belongs to the thread that
        // creates it. Its waitFor calls need no event loop there.
        return WhileServing([name, bytes] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(2000))
                return QByteArray("no connection");
            socket.write(bytes);
            // Ends early when the server closes the connection before taking all the bytes, as it
            // may with a request that is too long.
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
            }
            QByteArray answer;
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(2000))
                answer += socket.readAll();
            // Takes the bytes that arrived together with the disconnection, which ends the loop
            // before they are read.
            answer += socket.readAll();
            // Marks a server that merely stayed silent for two seconds, so an empty result means
            // that it closed the connection without an answer.
            if (socket.state() == QLocalSocket::ConnectedState)
                answer += "still connected";
            return answer;
        });
    }

    ScratchDirectory scratch;
    ScopedEnvironment environment;
    std::vector<std::vector<ExecuteCommand>> received;
    // What the handler returns: true reaches the client as Accepted, false as Refused. The
    // commands are recorded in both cases.
    bool accept = true;
    OpenRequestServer server{[this](const std::vector<ExecuteCommand>& commands) {
        received.push_back(commands);
        return accept;
    }};
};

TEST_F(OpenRequestChannel, ARequestReachesTheHandlerAndIsAnswered)
{
    EXPECT_EQ(Send("[open(\"/tmp/a.pnz\")]"), ExecuteReply::NoServer) << "nobody serves yet";
    ASSERT_TRUE(server.Listen("PLOTANZA", "system"));
    EXPECT_EQ(Send("[open(\"/tmp/a.pnz\")]"), ExecuteReply::Accepted);
    // Both commands of one request arrive in a single handler call. Quotes let an argument contain
    // a space and are removed; "x" needs none.
    EXPECT_EQ(Send("[open(\"/tmp/b c.pnz\")][open(x)]"), ExecuteReply::Accepted);
    accept = false;
    EXPECT_EQ(Send("[print(\"/tmp/a.pnz\")]"), ExecuteReply::Refused);
    EXPECT_EQ(received, (std::vector<std::vector<ExecuteCommand>>{{{"open", {"/tmp/a.pnz"}}},
                                                                  {{"open", {"/tmp/b c.pnz"}}, {"open", {"x"}}},
                                                                  {{"print", {"/tmp/a.pnz"}}}}));
    EXPECT_EQ(WhileServing([] { return SendExecuteString("PROGMAN", "PROGMAN", "[CreateGroup(Plotanza)]", 500ms); }),
              ExecuteReply::NoServer) << "another service";
}

TEST_F(OpenRequestChannel, MalformedRequestsAreIgnored)
{
    ASSERT_TRUE(server.Listen("PLOTANZA", "system"));
    // The first request lacks both brackets and the second its closing one. The explicit length
    // leaves out the literal's own zero, and append adds the one that ends the request.
    EXPECT_EQ(Exchange(QByteArray("open(\"/tmp/a.pnz\")", 18).append('\0')), "");
    EXPECT_EQ(Exchange(QByteArray("[open(\"/tmp/a.pnz\")", 19).append('\0')), "");
    EXPECT_EQ(Exchange(QByteArray(1, '\0')), "");
    EXPECT_EQ(Exchange(QByteArray(OpenRequestServer::MaxRequestBytes + 10, 'x')), "") << "too long, no end needed";
    EXPECT_EQ(Send("[open(\"\xFF\xFE\")]"), ExecuteReply::Accepted) << "any bytes of a path";
    EXPECT_EQ(received.size(), 1u);
    // The reply is the single byte 1, so "[more]" neither spoils the request before the zero nor
    // gets an answer of its own.
    EXPECT_EQ(Exchange(QByteArray("[open(x)]", 9).append('\0').append("[more]")), QByteArray(1, '\x01'))
        << "bytes after the end are not part of the request";
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(OpenRequestChannel, OneProgramServesAServiceAndReplacesALeftOverSocket)
{
    const std::filesystem::path path = OpenRequestSocketPath("PLOTANZA", "system");
    {
        // A socket file whose program ended: nobody accepts on it.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // bind creates the file and close does not remove it, so the path exists but connecting to
        // it is refused.
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    ASSERT_TRUE(server.Listen("PLOTANZA", "system"));
    OpenRequestServer second([](const std::vector<ExecuteCommand>&) { return true; });
    // The first server's event loop keeps running during this call, so the second meets a live
    // service and not a left-over file.
    EXPECT_FALSE(WhileServing([&second] { return second.Listen("PLOTANZA", "system"); })) << "served already";
    EXPECT_EQ(Send("[open(x)]"), ExecuteReply::Accepted);
    EXPECT_EQ(received.size(), 1u) << "the first server still answers";

    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0077, 0u) << "the socket is the user's only";
}

// A raw connection to the PLOTANZA socket, or -1.
int Connect()
{
    const std::string path = OpenRequestSocketPath("PLOTANZA", "system").string();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the field into a zeroed structure keeps the path
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Idle connections, far more than the program has descriptors to spare, neither exhaust it nor
// stop it serving: the oldest are closed as new ones come.
TEST_F(OpenRequestChannel, IdleConnectionsCannotWearTheServerOut)
{
    ASSERT_TRUE(server.Listen("PLOTANZA", "system"));
    // Connecting can block once the queue of pending connections is full, so it has to happen
    // while the server accepts.
    const std::vector<int> idle = WhileServing([] {
        std::vector<int> fds;
        for (int i = 0; i < 300; ++i)
            fds.push_back(Connect());
        return fds;
    });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_LE(server.OpenConnections(), OpenRequestServer::MaxConnections);
    EXPECT_EQ(Send("[open(x)]"), ExecuteReply::Accepted);
    EXPECT_EQ(received.size(), 1u);
    // The descriptors on this side stay open even where the server has closed its end.
    for (const int fd : idle)
        close(fd);
}

// A connection that does not finish its request in time is closed, and what it sent is dropped.
TEST_F(OpenRequestChannel, AConnectionIdleTooLongIsClosed)
{
    // The 200 ms limit is well below the two seconds that Exchange waits, so a timely close is
    // seen before "still connected" would be added.
    OpenRequestServer quick([this](const std::vector<ExecuteCommand>& commands) {
        received.push_back(commands);
        return true;
    }, 200ms);
    ASSERT_TRUE(quick.Listen("PLOTANZA", "system"));
    EXPECT_EQ(Exchange(QByteArray()), "") << "closed, not still connected";
    EXPECT_EQ(Exchange(QByteArray("[open(x)]")), "") << "a request without its end";
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(quick.OpenConnections(), 0u);
}

// A client that gave up waiting before its request was read (the program was busy) and went on
// alone: the request is not carried out later.
TEST_F(OpenRequestChannel, ARequestWhoseClientGaveUpIsDropped)
{
    ASSERT_TRUE(server.Listen("PLOTANZA", "system"));
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    const char request[] = "[open(x)]";
    // sizeof counts the literal's zero, so these 10 bytes are a complete request. They wait in the
    // socket's buffer, since no events run before the close.
    ASSERT_EQ(write(fd, request, sizeof request), static_cast<ssize_t>(sizeof request));
    close(fd);
    // Gives the server the chance to accept and read; without these turns an empty received would
    // prove nothing.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(Send("[open(y)]"), ExecuteReply::Accepted) << "a client that waits is served";
    EXPECT_EQ(received, (std::vector<std::vector<ExecuteCommand>>{{{"open", {"y"}}}}));
}

// Another user reaches neither the runtime directory nor, when it is opened to them, the server.
TEST_F(OpenRequestChannel, OtherUsersCannotSendRequests)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_TRUE(server.Listen("PLOTANZA", "system"));
    const std::string path = OpenRequestSocketPath("PLOTANZA", "system").string();
    // With 0700 the directory stops the other user, so connect fails with outcome 1. With 0777 the
    // directory and the socket are both open, and the server itself must turn the client away.
    for (const mode_t directoryMode : {0700, 0777}) {
        chmod(scratch.Path().c_str(), directoryMode);
        chmod(path.c_str(), 0777);
        const int outcome = WhileServing([&path] {
            const pid_t child = fork();
            if (child == 0) {
                // The group has to change first, because after setuid the process may no longer
                // change it.
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(9);
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
                if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                    _exit(1);
                const char request[] = "[open(x)]";
                if (write(fd, request, sizeof request) != static_cast<ssize_t>(sizeof request))
                    _exit(2);
                char answer = 0;
                // An answer byte gives 3, which fails the test; a connection closed without one
                // gives 2. _exit ends the child without running the test program's exit handlers.
                _exit(read(fd, &answer, 1) == 1 ? 3 : 2);
            }
            int status = 0;
            waitpid(child, &status, 0);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        });
        EXPECT_TRUE(outcome == 1 || outcome == 2) << "mode " << std::oct << directoryMode << ": " << outcome;
    }
    EXPECT_TRUE(received.empty());
}
}  // namespace
