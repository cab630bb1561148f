// install: copies the suite from the directory it runs from into a destination directory, creates
// its program group and runs glyphora once so that it registers its class.
//   install                 the form
//   install --prefix DIR    the same without a window, also where there is no display: progress
//                           on standard output, the result on standard error
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <cstdio>
#include <optional>
#include <cstring>
#include <string>

#include "install/CMainFrame.h"
#include "install/DesktopInstallServices.h"
#include "install/Installation.h"
#include "platform/qt/PathText.h"

namespace {
int InstallWithoutForm(int argc, char** argv, const char* destination)
{
    QCoreApplication application(argc, argv);
    // Nobody may be there to see a window: glyphora registers without one, in bounded time.
    DesktopInstallServices services(DesktopInstallServices::Windows::Unseen, DesktopInstallServices::UnseenLimit);
    const InstallResult result =
        Install(PathFromQString(QCoreApplication::applicationDirPath()), destination, services,
                [](const std::string& text) { std::printf("%s\n", text.c_str()); });
    std::fprintf(stderr, "%s: %s\n", InstallText::Caption, InstallMessage(result.outcome));
    if (!result.detail.empty())
        std::fprintf(stderr, "%s\n", result.detail.c_str());
    return result.outcome == InstallOutcome::Succeeded ? 0 : 1;
}

int InstallWithForm(int argc, char** argv)
{
    QApplication application(argc, argv);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    QApplication::setPalette(palette);
    // glyphora says in its own message box that it registered, and the form waits for it.
    DesktopInstallServices services(DesktopInstallServices::Windows::Seen, std::nullopt);
    CMainFrame frame(services, QCoreApplication::applicationDirPath(), QDir::homePath() + "/plotanza");
    frame.show();
    return application.exec();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--prefix") == 0)
        return InstallWithoutForm(argc, argv, argv[2]);
    if (argc == 1)
        return InstallWithForm(argc, argv);
    std::fprintf(stderr, "usage: install [--prefix DIR]\n");
    return 2;
}
