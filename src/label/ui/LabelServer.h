#pragma once
// glyphora as the embedding server of the class glyphlabel: one process serves one label to the
// client that started it with the embedding switch, over standard input and output. The label's
// native data are its stored form, its picture is what DrawItemPicture records, its text every
// line followed by a line feed.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Embedding.h"

class EmbedServerSession;
class QApplication;
class RegistrationStore;

namespace label {

class CMainFrame;
class LabelHost;

// True when the command line (the arguments joined by blanks), after leading blanks, starts with
// "-" or "/" immediately followed by "Embedding", case-sensitive; what follows is ignored.
bool HasEmbeddingSwitch(const std::vector<std::string>& args);

// True for one argument naming a label file (extension ".gly"): the editor opens it on its own.
bool OpensLabelFile(const std::vector<std::string>& args);

// Writes the registration entries of glyphlabel naming program as its server, then tells host
// "Server registered.  Run from OLE Client", or "Error registering server!" with the failure's
// detail. True when they were written.
bool RegisterLabelServer(LabelHost& host, RegistrationStore& store, const std::filesystem::path& program);

// The label of frame as the client's object.
class LabelServer : public EmbeddingServerItem {
public:
    // frame must outlive the server; the session is attached before the first request.
    explicit LabelServer(CMainFrame& frame);
    void Attach(EmbedServerSession& session) { this->session = &session; }

    // "Update client application" (32768): the item's extent from the label as it is now, then the
    // native data, picture and bounds to the client, and the modified mark cleared. A failure (the
    // client has gone) shows "Error updateing client application" and leaves the label modified.
    // True when the client was updated.
    bool UpdateClient();
    // Save (Ctrl+S) while embedded without a file: the client gets the label without the extent
    // step. True when it did.
    bool SaveToClient();
    // The question before an embedded label without a file closes ("Update %1 before
    // proceeding?"); with a file, the framework's save question. True lets the label close.
    bool AskBeforeClosing();

    void Create(const std::string& className) override;
    void Edit(const std::string& className, const std::vector<uint8_t>& nativeData) override;
    void SetBounds(const Rect& bounds) override;
    std::vector<uint8_t> GetNativeData() override;
    Picture GetPicture() override;
    std::string GetText() override;
    Rect GetBounds() override;
    void Show() override;
    void Close() override;

private:
    void RequireClass(const std::string& className) const;
    void UpdateItemExtent();
    // Gives the client the label (after the extent step when extentFirst); true when it did.
    bool SendToClient(bool extentFirst);

    CMainFrame& frame;
    EmbedServerSession* session = nullptr;
};

// True when a window shown now is seen by a person: Qt's platform is chosen by the desktop's
// DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM names one other than "offscreen" and "minimal".
bool WindowsAreSeen();

// Start-up without the embedding switch: registers this program as the server of glyphlabel in
// the shared registration store, says so (or that it failed) and ends. Says it in a message box
// when WindowsAreSeen(), otherwise on standard error ("glyphora: Server registered.  Run from OLE
// Client"), so that a start without a display never waits. Returns the exit code: 0 when
// registered.
int RegisterAndEnd(int& argc, char** argv);

// Serves one label until the client closes it, the client goes or the window is closed (the
// client then hears that the server closed). Returns the program's exit code.
int RunLabelServer(QApplication& app);

}  // namespace label
