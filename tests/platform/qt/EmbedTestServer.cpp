// A small embedding server for the channel tests. Its object is a text: native data are its
// bytes, the picture draws it, the bounds are what the client set. PLOTANZA_TEST_SERVER_MODE
// makes it misbehave at one point:
//   garbage  writes bytes that are no message when asked to create
//   hang     never answers GetPicture
//   die      ends with exit code 3 when asked for the picture
//   closes   after Show, sends Saved and Closed and ends, as when the user closes the window
//   killed   after answering Show, is killed by a signal while the client waits for nothing
//   floods   sends 100000 Changed and 100000 Saved events before it answers GetPicture
//   chatters sends 100000 Changed events before it answers GetPicture
//   closes-then-answers  answers GetText with Closed and the answer in one write, then waits
//            for its input to end
// Without a mode, Show sends Changed and then Saved with the text followed by "!".
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/qt/StdioServer.h"

namespace {

class TextItem : public EmbeddingServerItem {
public:
    TextItem(std::string mode, int rawOutput) : mode(std::move(mode)), rawOutput(rawOutput) {}

    void Attach(StdioServer& server) { this->server = &server; }

    void Create(const std::string& className) override
    {
        if (className != "testtext")
            ThrowNotSupported("no class " + className);
        if (mode == "garbage") {
            const char junk[] = "\x05\x00\x00\x00\x63this is no message";
            [[maybe_unused]] const ssize_t n = ::write(rawOutput, junk, sizeof junk - 1);
        }
        text = "new";
    }
    void Edit(const std::string&, const std::vector<uint8_t>& nativeData) override
    {
        text.assign(nativeData.begin(), nativeData.end());
    }
    void SetBounds(const Rect& b) override { bounds = b; }
    std::vector<uint8_t> GetNativeData() override { return {text.begin(), text.end()}; }
    Picture GetPicture() override
    {
        if (mode == "hang")
            std::this_thread::sleep_for(std::chrono::hours(1));
        if (mode == "die")
            std::_Exit(3);
        for (int i = 0; mode == "chatters" && i < 100000 && server->Session().SendChanged(); ++i) {
        }
        for (int i = 0; mode == "floods" && i < 100000 && server->Session().SendChanged() &&
                        server->Session().SendSaved(GetNativeData(), Draw(), bounds);
             ++i) {
        }
        return Draw();
    }
    std::string GetText() override
    {
        if (mode == "closes-then-answers") {
            EmbedMessage closed;
            closed.kind = EmbedMessageKind::Closed;
            EmbedMessage answer;
            answer.kind = EmbedMessageKind::Text;
            answer.data = {'b', 'y', 'e'};
            std::vector<uint8_t> frames = EncodeFrame(closed);
            const std::vector<uint8_t> second = EncodeFrame(answer);
            frames.insert(frames.end(), second.begin(), second.end());
            [[maybe_unused]] const ssize_t n = ::write(rawOutput, frames.data(), frames.size());
            // The input may be non-blocking: wait for each byte until it ends.
            for (;;) {
                pollfd input{STDIN_FILENO, POLLIN, 0};
                ::poll(&input, 1, -1);
                char c = 0;
                const ssize_t got = ::read(STDIN_FILENO, &c, 1);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                    std::_Exit(0);
            }
        }
        return text + "\n";
    }
    Rect GetBounds() override { return bounds; }
    void Show() override
    {
        QTimer::singleShot(0, [this] {
            if (mode == "killed")
                std::raise(SIGKILL);
            if (mode.empty())
                server->Session().SendChanged();
            text += "!";
            server->Session().SendSaved(GetNativeData(), Draw(), bounds);
            if (mode == "closes") {
                server->Session().SendClosed();
                QCoreApplication::exit(0);
            }
        });
    }
    void Close() override { QCoreApplication::exit(0); }

private:
    Picture Draw() const
    {
        Picture p;
        p.Append(PictureRecord::MapMode{});
        p.Append(PictureRecord::WindowExt{{1000, -500}});
        p.Append(PictureRecord::TextOut{{100, -400}, text});
        return p;
    }

    std::string mode;
    int rawOutput;
    StdioServer* server = nullptr;
    std::string text;
    Rect bounds;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || std::string(argv[1]) != "-Embedding")
        return 2;
    const char* mode = std::getenv("PLOTANZA_TEST_SERVER_MODE");
    TextItem item(mode ? mode : "", ::dup(STDOUT_FILENO));
    int status = 0;
    StdioServer server(item, [&](const std::string& problem) {
        status = problem.empty() ? 0 : 1;
        QCoreApplication::exit(status);
    });
    item.Attach(server);
    const int result = app.exec();
    return result != 0 ? result : status;
}
