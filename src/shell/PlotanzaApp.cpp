/*
 * Brings the program up in a fixed order, then answers its application-wide commands. The
 * constructor only fills the command table; its entries use the main frame, which InitInstance
 * creates, so no command may run before that. Settings travel from the profile into the shared
 * program state at start-up, and back when the defaults dialog is confirmed. Registration and the
 * open requests run behind RunCommand, apart from the opening of documents.
 */
#include "shell/PlotanzaApp.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <cstdio>

#include "model/ProgramState.h"
#include "model/CommandBoundary.h"
#include "model/CommandIds.h"
#include "platform/Host.h"
#include "platform/ProfileStore.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/OpenRequestServer.h"
#include "platform/qt/PathText.h"
#include "shell/CMainFrame.h"
#include "shell/DefaultsDialog.h"
#include "shell/ShellIntegration.h"
#include "shell/ToolIcons.h"
#include "view/PrinterSetup.h"
#include "platform/qt/HelpWindow.h"

namespace {
// Gives every dialog the light grey background (RGB 192, 192, 192) and black text.
class DialogColours : public QObject {
public:
    // Installed on the application, so it sees the events of other objects before they do. Polish
    // reaches a widget before it is first shown, which is early enough for the colours to apply to
    // the first painting.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                QPalette palette = dialog->palette();
                palette.setColor(QPalette::Window, QColor(192, 192, 192));
                palette.setColor(QPalette::WindowText, Qt::black);
                palette.setColor(QPalette::Text, Qt::black);
                palette.setColor(QPalette::ButtonText, Qt::black);
                dialog->setPalette(palette);
            }
        // False lets the event go on, so the dialog still does its own polishing.
        return false;
    }
};
}

bool IsRequestSwitch(const std::string& argument)
{
    // The length is tested first, so an empty argument or a lone "-" gives false without reading
    // past its end. "-E" passes all three tests; "plot.pnz" fails at its first character.
    return argument.size() >= 2 && (argument[0] == '-' || argument[0] == '/') && (argument[1] == 'e' || argument[1] == 'E');
}

PlotanzaApp::PlotanzaApp(const Dialogs& dialogs, ProgramState& program, ProfileStore& profile, PrinterSetup& printers,
                         GraphViewFactory viewFactory)
    : dialogs(dialogs), program(program), host(dialogs.host), profile(profile), printers(printers), viewFactory(std::move(viewFactory))
{
    using namespace CommandId;
    commands.Add(FileNew, [this] { frame->NewDocument(); });
    commands.Add(FileOpen, [this] { OnFileOpen(); });
    commands.Add(Defaults, [this] { OnDefaults(); });
    commands.Add(About, [this] { OnAbout(); });
    // this-> is needed: the plain name would mean the constructor's parameter, which the lambda
    // does not capture. The page change is announced only when the setup dialog returns true.
    commands.Add(PrintSetup, [this] {
        if (this->printers.RunSetupDialog(frame.get()))
            this->printers.NotifyPageChanged();
    });
}

PlotanzaApp::~PlotanzaApp()
{
    // The server goes first because its handler holds a reference to the frame. The frame goes
    // next, while the command table it points to still exists as a member.
    openRequests.reset();
    frame.reset();
    // Null when InitInstance never ran. Otherwise the QApplication must still exist at this point.
    if (dialogColours)
        qApp->removeEventFilter(dialogColours.get());
}

void PlotanzaApp::InitInstance(const std::vector<std::string>& arguments)
{
    // 1. Dialogs: light grey with black text.
    dialogColours = std::make_unique<DialogColours>();
    qApp->installEventFilter(dialogColours.get());
    // 2-7. The main frame with its recent files, shown where it was left.
    frame = std::make_unique<CMainFrame>(dialogs, program, profile, printers, viewFactory);
    frame->SetApplicationCommands(&commands);
    // Shown before any document is opened, so graph windows are created inside a frame that
    // already has its placement.
    frame->ShowAtSavedPlacement();
    // 8. The settings new objects take.
    program.settings.ReadSettings(profile);
    // 10. The graph file type in the registration store and on the desktop; open requests.
    RegisterShellFileTypes();
    // 11. The command line.
    if (arguments.empty())
        frame->NewDocument();
    else if (!IsRequestSwitch(arguments.front()))
        frame->OpenDocumentFile(arguments.front());
    // 12. The log, then the graph's window active again and maximised.
    QMdiSubWindow* active = frame->MdiArea().activeSubWindow();
    frame->CreateLogDocument();
    // Remembered before the log was created, since a new window can take the activation. It can be
    // null, as when a request switch opened no document; the log's window then stays as it was
    // created.
    if (active) {
        frame->MdiArea().setActiveSubWindow(active);
        active->showMaximized();
    }
}

void PlotanzaApp::RegisterShellFileTypes()
{
    // This local hides the member of the same name; below, program is the executable's path, which
    // goes into the registration keys and the desktop entry.
    const std::string program = PathFromQString(QCoreApplication::applicationFilePath());
    // Each of the three steps has its own RunCommand, so a failure in one does not keep the next
    // from being tried.
    RunCommand(host, [&] {
        RegistrationStore store(RegistrationStorePath());
        // A damaged store is said and gone on without: what it holds that can be used is used.
        for (const std::string& problem : store.Problems())
            std::fprintf(stderr, "plotanza: %s\n", problem.c_str());
        RegisterFileType(store, program);
    });
    // Stays empty when the installation raises a failure, so the warning below is printed only for
    // a reason that was actually returned.
    std::string notRefreshed;
    RunCommand(host, [&] { notRefreshed = InstallDesktopIntegration(program); });
    if (!notRefreshed.empty())
        std::fprintf(stderr, "plotanza: %s\n", notRefreshed.c_str());
    // Null when another running program already serves the requests or the channel cannot be used.
    // Kept in a member because requests are served only as long as the server exists.
    RunCommand(host, [&] { openRequests = ServeOpenRequests(*frame); });
}

void PlotanzaApp::OnFileOpen()
{
    FileDialogRequest request;
    request.filter = GraphFileFilter;
    request.defaultExtension = "pnz";
    request.options = FileDialogOption::FileMustExist | FileDialogOption::PathMustExist | FileDialogOption::HideReadOnly;
    // Nothing is returned when the person cancels, and the open documents are then left alone.
    if (const std::optional<std::string> path = host.ChooseFile(request))
        frame->OpenDocumentFile(*path);
}

void PlotanzaApp::OnDefaults()
{
    DefaultsDialog dialog(program.settings, frame.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new settings take effect in memory before they are written, so they hold for this run
    // whatever becomes of the write.
    program.settings = dialog.Result();
    program.settings.WriteSettings(profile);
}

void PlotanzaApp::OnAbout()
{
    QDialog about(frame.get());
    about.setObjectName("AboutBox");
    about.setWindowTitle("About PLOTANZA");
    SetHelpTopic(about, QStringLiteral("dlg-about"));
    auto* icon = new QLabel(&about);
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* text = new QLabel("Plotanza Version 1.0", &about);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    // Has no parent until addLayout below hands it to the dialog's layout. The dialog then owns
    // all its parts and deletes them when it leaves scope.
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(&about);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Wide enough for its caption in the title bar.
    about.setMinimumWidth(about.fontMetrics().horizontalAdvance(about.windowTitle()) * 2 + 120);
    about.exec();
}
