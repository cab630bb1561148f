#pragma once
// The installer's form: the welcome text, the source and destination paths, one line of progress,
// OK and Cancel.
#include <QWidget>

#include "install/CInstallDoc.h"
#include "install/Installation.h"

class QLabel;
class QLineEdit;
class QPushButton;

class installview : public QWidget {
public:
    // sourceDirectory: the directory the installer runs from; defaultDestination: the destination
    // shown at first.
    installview(CInstallDoc& document, InstallServices& services, const QString& sourceDirectory,
                const QString& defaultDestination, QWidget* parent = nullptr);

    QLineEdit* SourceEdit() const { return sourcePath; }
    QLineEdit* DestinationEdit() const { return destinationPath; }
    QLabel* StatusLine() const { return statusText; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }

private:
    void OnOK();
    void OnCancel();
    void ShowStatus(const std::string& text);

    CInstallDoc& document;
    InstallServices& services;
    QLabel* statusText;
    QLineEdit* sourcePath;
    QLineEdit* destinationPath;
    QPushButton* okButton;
    QPushButton* cancelButton;
};
