#include "label/ui/LabelServer.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "label/doc/GlyphDoc.h"
#include "label/doc/LabelPicture.h"
#include "label/ui/CMainFrame.h"
#include "label/ui/LabelApplication.h"
#include "label/ui/QtLabelHost.h"
#include "platform/EmbedProtocol.h"
#include "platform/EmbedServerSession.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/FileBytes.h"
#include "platform/MetafileDC.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/PathText.h"
#include "platform/qt/StdioServer.h"

namespace label {

bool HasEmbeddingSwitch(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args)
        line += (line.empty() ? "" : " ") + arg;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    return (line[start] == '-' || line[start] == '/') && line.compare(start + 1, 9, "Embedding") == 0;
}

bool OpensLabelFile(const std::vector<std::string>& args)
{
    return args.size() == 1 && LowercaseExtension(args.front()) == ".gly";
}

bool RegisterLabelServer(LabelHost& host, RegistrationStore& store, const std::filesystem::path& program)
{
    try {
        RegisterEmbeddingServer(store, LabelClassName, LabelReadableName, program);
    } catch (const Failure& failure) {
        host.Message(LoadLabelString(LabelString::ErrorRegisteringServer), {}, MessageButtons::Ok,
                     MessageIcon::Exclamation, failure.Detail());
        return false;
    }
    host.Message(LoadLabelString(LabelString::ServerRegistered), {}, MessageButtons::Ok, MessageIcon::Exclamation, {});
    return true;
}

namespace {
// Messages on standard error as "glyphora: text", the detail on a line of its own; questions
// are answered No or Cancel, as in batch mode.
class ConsoleLabelHost : public LabelHost {
public:
    MessageAnswer Message(const std::string& text, const std::string&, MessageButtons buttons, MessageIcon,
                          const std::string& detail) override
    {
        std::fprintf(stderr, "glyphora: %s\n", text.c_str());
        if (!detail.empty())
            std::fprintf(stderr, "%s\n", detail.c_str());
        switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo: return MessageAnswer::No;
        }
        return MessageAnswer::Cancel;
    }
    std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }
    std::optional<int> ChooseAngle(int) override { return std::nullopt; }
    std::optional<double> ChooseShift(double) override { return std::nullopt; }
    std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return std::nullopt; }
};

int Register(LabelHost& host)
{
    const std::string program = PathFromQString(QCoreApplication::applicationFilePath());
    // Label files open in the editor from the desktop's file managers too.
    std::string notRefreshed;
    if (!RunLabelCommand(host, LabelString::ErrorRegisteringServer,
                         [&] { notRefreshed = InstallLabelDesktopIntegration(program); }))
        return 1;
    if (!notRefreshed.empty())
        std::fprintf(stderr, "glyphora: %s\n", notRefreshed.c_str());
    RegistrationStore store(RegistrationStorePath());
    for (const std::string& problem : store.Problems())
        std::fprintf(stderr, "glyphora: %s\n", problem.c_str());
    return RegisterLabelServer(host, store, program) ? 0 : 1;
}
}  // namespace

bool WindowsAreSeen()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("QT_QPA_PLATFORM")) {
        const std::string platform = std::getenv("QT_QPA_PLATFORM");
        return !platform.starts_with("offscreen") && !platform.starts_with("minimal");
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RegisterAndEnd(int& argc, char** argv)
{
    if (!WindowsAreSeen()) {
        QCoreApplication application(argc, argv);
        ConsoleLabelHost host;
        return Register(host);
    }
    QApplication application(argc, argv);
    // The editor's set-up (fonts, the dialogs' grey); its frame is not needed.
    CreateLabelEditor(application);
    QtLabelHost host(nullptr);
    return Register(host);
}

LabelServer::LabelServer(CMainFrame& frame) : frame(frame) {}

void LabelServer::RequireClass(const std::string& className) const
{
    if (className != LabelClassName)
        ThrowNotSupported("glyphora serves " + std::string(LabelClassName) + ", not " + className);
}

void LabelServer::Create(const std::string& className)
{
    RequireClass(className);
    frame.InitialUpdate();
    frame.Window().NewLabel();
    frame.Document().pathName.clear();
    frame.Document().MarkFresh();
}

// A label that does not read is refused; the label shown stays as it was.
void LabelServer::Edit(const std::string& className, const std::vector<uint8_t>& nativeData)
{
    RequireClass(className);
    frame.InitialUpdate();
    frame.Window().Load(nativeData);
    frame.Document().pathName.clear();
    frame.Document().MarkFresh();
}

void LabelServer::SetBounds(const Rect& bounds) { frame.Document().itemBounds = bounds; }

std::vector<uint8_t> LabelServer::GetNativeData()
{
    std::vector<uint8_t> stored = frame.Window().NativeData();
    RequireEmbeddable("label", stored.size());
    return stored;
}

// The picture's window is the item's bounds; a label whose bounds nobody has set yet gets them
// from its extent first, since a picture without a window cannot be played.
Picture LabelServer::GetPicture()
{
    if (frame.Document().itemBounds.IsEmpty())
        UpdateItemExtent();
    MetafileDC picture(frame.Window().ScreenContext());
    DrawItemPicture(frame.Window(), picture);
    return picture.GetPicture();
}

std::string LabelServer::GetText() { return ItemText(frame.Document()); }

Rect LabelServer::GetBounds() { return frame.Document().itemBounds; }

void LabelServer::Show()
{
    frame.ShowOnPointerScreen();
    frame.raise();
    frame.activateWindow();
}

// The client closes the label: nothing is asked, the program ends.
void LabelServer::Close() { QCoreApplication::exit(0); }

void LabelServer::UpdateItemExtent()
{
    GlyphWindow& view = frame.Window();
    frame.Document().objects.RecalculateAll(view);
    // The picture places its text by the same extent as its size.
    view.objectsExtent = frame.Document().objects.PageExtent(view);
    view.UpdateItemExtent(view.objectsExtent);
}

// A label that cannot be stored or drawn (too many objects, fonts or bytes, no memory) or a
// client that cannot be told stays open and modified, with the reason.
bool LabelServer::SendToClient(bool extentFirst)
{
    const bool sent = RunLabelCommand(
        frame.Host(), LabelString::ErrorUpdatingClient,
        [this, extentFirst] {
            if (extentFirst)
                UpdateItemExtent();
            const std::vector<uint8_t> nativeData = GetNativeData();
            const Picture picture = GetPicture();
            if (!session)
                ThrowNotSupported("no client is connected");
            if (!session->SendSaved(nativeData, picture, frame.Document().itemBounds))
                ThrowNotSupported(session->LastProblem());
        },
        MessageIcon::Stop);
    if (sent)
        frame.Document().MarkStored();
    return sent;
}

bool LabelServer::UpdateClient() { return SendToClient(true); }

bool LabelServer::SaveToClient() { return SendToClient(false); }

// Yes updates the client and closes; when the update failed (and said so) the label stays open,
// so that the edits are not lost unasked.
bool LabelServer::AskBeforeClosing()
{
    if (!frame.Document().pathName.empty())
        return frame.AskToSave();
    if (!frame.Document().modified)
        return true;
    const MessageAnswer answer =
        frame.Host().Message(FormatLabelString(LabelString::UpdateBeforeProceeding, frame.DocumentTitle()), {},
                             MessageButtons::YesNoCancel, MessageIcon::Exclamation, {});
    if (answer == MessageAnswer::Cancel)
        return false;
    if (answer == MessageAnswer::Yes)
        return UpdateClient();
    return true;
}

int RunLabelServer(QApplication& app)
{
    std::unique_ptr<CMainFrame> frame = CreateLabelEditor(app);
    LabelServer server(*frame);
    int status = 0;
    StdioServer channel(server, [&status](const std::string& problem) {
        if (!problem.empty()) {
            std::fprintf(stderr, "glyphora: %s\n", problem.c_str());
            status = 1;
        }
        QCoreApplication::exit(status);
    });
    server.Attach(channel.Session());
    frame->SetEmbedded([&server] { server.UpdateClient(); });
    frame->SetSaveToClient([&server] { return server.SaveToClient(); });
    frame->SetSaveModified([&server] { return server.AskBeforeClosing(); });
    const int result = app.exec();
    // The window was closed by its user: the client hears it (nothing is sent once the client
    // closed the conversation or went).
    channel.Session().SendClosed();
    return result != 0 ? result : status;
}

}  // namespace label
