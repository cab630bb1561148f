// A small embedding server for the channel tests. Its object is a text: native data are its
// bytes, the picture draws it, the bounds are what the client set. PLOTANZA_TEST_SERVER_MODE
// makes it misbehave at one point:
//   garbage  writes bytes that are no message when asked to create
//   hang     never answers GetPicture
//   die      ends with exit code 3 when asked for the picture
//   closes   after Show, sends Saved and Closed and ends, as when the user closes the window
//   killed   after answering Show, is killed by a signal while the client waits for nothing
// Without a mode, Show sends Changed and then Saved with the text followed by "!".
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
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
        return Draw();
    }
    std::string GetText() override { return text + "\n"; }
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
