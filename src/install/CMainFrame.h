#pragma once
// The installer's one window: the form, no menu bar, captioned "Plotanza Install"; it owns the
// document. Closing it ends the program.
#include <QMainWindow>

#include "install/CInstallDoc.h"

class InstallServices;
class installview;

class CMainFrame : public QMainWindow {
public:
    CMainFrame(InstallServices& services, const QString& sourceDirectory, const QString& defaultDestination);

    installview& View() const { return *view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CInstallDoc document;
    installview* view;
};
