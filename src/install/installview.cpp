/*
 * Builds the installer's form and runs an installation from its OK button. The constructor lays
 * out the widgets and connects the buttons and the Enter key. OnOK passes the two paths to
 * Install, which reports progress through ShowStatus, and then shows the outcome in a message box.
 * If the destination could not be created the form stays open for another try; after any other
 * outcome the document is closed, as on Cancel.
 */
#include "install/installview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/PathText.h"

// The document and the services are kept as references, so both must outlive the form.
installview::installview(CInstallDoc& document, InstallServices& services, const QString& sourceDirectory,
                         const QString& defaultDestination, QWidget* parent)
    : QWidget(parent), document(document), services(services)
{
    auto* welcome = new QLabel(InstallText::Welcome, this);
    welcome->setWordWrap(true);
    sourcePath = new QLineEdit(sourceDirectory, this);
    destinationPath = new QLineEdit(defaultDestination, this);
    statusText = new QLabel(" ", this);
    okButton = new QPushButton("OK", this);
    cancelButton = new QPushButton("Cancel", this);
    auto* sourceLabel = new QLabel("Source Path:", this);
    sourceLabel->setBuddy(sourcePath);
    auto* destinationLabel = new QLabel("Destination Path:", this);
    destinationLabel->setBuddy(destinationPath);

    auto* layout = new QGridLayout(this);
    layout->addWidget(welcome, 0, 0, 1, 2);
    layout->addWidget(sourceLabel, 1, 0, 1, 2);
    layout->addWidget(sourcePath, 2, 0, 1, 2);
    layout->addWidget(destinationLabel, 3, 0, 1, 2);
    layout->addWidget(destinationPath, 4, 0, 1, 2);
    layout->addWidget(statusText, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 6, 0, 1, 2);
    // Wide enough for a path of about 60 characters.
    sourcePath->setMinimumWidth(sourcePath->fontMetrics().averageCharWidth() * 60);

    // Enter in either path is the default button, OK.
    connect(okButton, &QPushButton::clicked, this, &installview::OnOK);
    // Going through click instead of calling OnOK directly means that Enter does nothing while the
    // button is disabled.
    connect(sourcePath, &QLineEdit::returnPressed, okButton, &QPushButton::click);
    connect(destinationPath, &QLineEdit::returnPressed, okButton, &QPushButton::click);
    connect(cancelButton, &QPushButton::clicked, this, &installview::OnCancel);
}

void installview::OnOK()
{
    // The form repaints while glyphora shows its message, and takes no second OK meanwhile.
    setEnabled(false);
    const InstallResult result =
        Install(PathFromQString(sourcePath->text()), PathFromQString(destinationPath->text()), services,
                [this](const std::string& text) { ShowStatus(text); });
    // Enabled again before the focus is set below, because a disabled field cannot take it.
    setEnabled(true);
    QMessageBox box(QMessageBox::Warning, InstallText::Caption, InstallMessage(result.outcome), QMessageBox::Ok, this);
    if (!result.detail.empty())
        box.setInformativeText(PathToQString(result.detail));
    box.exec();
    if (result.outcome == InstallOutcome::DirectoryFailed) {
        destinationPath->setFocus();
        return;
    }
    document.OnCloseDocument();
}

void installview::OnCancel() { document.OnCloseDocument(); }

void installview::ShowStatus(const std::string& text)
{
    statusText->setText(PathToQString(text));
    // setText only schedules a repaint, and the event loop does not run between the files of a
    // copy, so the line is painted at once.
    statusText->repaint();
}
