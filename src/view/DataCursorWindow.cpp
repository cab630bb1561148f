/*
 * Builds the Data Cursor window and passes mouse moves and list choices from the user to a
 * DataReadout, whose answers fill four read-only fields. Readout calls that draw run inside the
 * view's WithClientDC after PrepareDC, so they use the view's current scale and scroll. Each entry
 * from outside first checks that the chosen trace still exists. All ways of closing meet in
 * closeEvent, where the closed flag lets the clean-up run once.
 */
#include "view/DataCursorWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/AnzaDoc.h"
#include "platform/qt/CodePage.h"
#include "view/AnzaWindow.h"
#include "platform/qt/HelpWindow.h"

namespace {
// QLineEdit cuts text set by the program to the maximum length too, so a number longer than 19
// characters loses its end.
QLineEdit* Field(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setMaxLength(19);
    return field;
}

QGroupBox* Group(const QString& title, QLineEdit* x, QLineEdit* y, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("X"), x);
    form->addRow(QStringLiteral("Y"), y);
    return group;
}
}

DataCursorWindow::DataCursorWindow(AnzaWindow& view)
    : QDialog(&view, Qt::Tool), view(view), readout(std::make_unique<DataReadout>(view.Document())),
      dataSets(new QComboBox(this)), cursorX(Field(this)), cursorY(Field(this)), dataX(Field(this)),
      dataY(Field(this))
{
    setWindowTitle(QStringLiteral("Data Cursor"));
    SetHelpTopic(*this, QStringLiteral("dlg-data-cursor"));
    setModal(false);
    // The object names are the control numbers FieldText searches for, so a renamed field would
    // read as empty there.
    dataSets->setObjectName(QStringLiteral("115"));
    cursorX->setObjectName(QStringLiteral("111"));
    cursorY->setObjectName(QStringLiteral("112"));
    dataX->setObjectName(QStringLiteral("113"));
    dataY->setObjectName(QStringLiteral("114"));
    for (const std::string& name : readout->Traces().Names())
        dataSets->addItem(ToQString(name));
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Data Set:"), this);
    label->setBuddy(dataSets);
    top->addWidget(label);
    top->addWidget(dataSets, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(Group(QStringLiteral("Cursor"), cursorX, cursorY, this));
    groups->addWidget(Group(QStringLiteral("Data"), dataX, dataY, this));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter would
    // then close the window.
    close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &DataCursorWindow::CloseReadout);
    // textActivated comes only from a choice by the user; filling the list or setting its index in
    // code does not reach Choose.
    connect(dataSets, &QComboBox::textActivated, this, &DataCursorWindow::Choose);
    setAttribute(Qt::WA_DeleteOnClose);
}

DataCursorWindow::~DataCursorWindow() = default;

QString DataCursorWindow::FieldText(int control) const
{
    const auto* field = findChild<QLineEdit*>(QString::number(control));
    return field ? field->text() : QString();
}

// A trace deleted since the window opened (its mark went with it) closes the window before the
// mouse or the list reaches it.
bool DataCursorWindow::CloseIfTraceGone()
{
    // closed is tested first so that a window already closing does not ask the readout or close
    // again.
    if (!closed && readout->Traces().ChosenGone())
        close();
    // Still valid after close(): WA_DeleteOnClose deletes the window later, from the event loop.
    return closed;
}

void DataCursorWindow::MouseMove(Point mouse)
{
    if (CloseIfTraceGone())
        return;
    std::optional<ReadoutFields> fields;
    view.WithClientDC([&](DeviceContext& dc) {
        view.PrepareDC(dc);
        fields = readout->MouseMove(dc, mouse);
    });
    // Without a result the fields keep the texts of the last successful move.
    if (!fields)
        return;
    cursorX->setText(QString::fromStdString(fields->cursorX));
    cursorY->setText(QString::fromStdString(fields->cursorY));
    dataX->setText(QString::fromStdString(fields->dataX));
    dataY->setText(QString::fromStdString(fields->dataY));
}

void DataCursorWindow::Choose(const QString& name)
{
    if (CloseIfTraceGone())
        return;
    view.WithClientDC([&](DeviceContext& dc) {
        view.PrepareDC(dc);
        readout->Choose(dc, FromQString(name));
    });
}

void DataCursorWindow::CloseReadout() { close(); }

void DataCursorWindow::closeEvent(QCloseEvent* event)
{
    if (!closed) {
        // Set before the clean-up, so that a close arriving during it skips this block.
        closed = true;
        // A deleted trace took its mark along, so there is nothing to erase from it.
        if (!readout->Traces().ChosenGone())
            view.WithClientDC([&](DeviceContext& dc) {
                view.PrepareDC(dc);
                readout->Close(dc);
            });
        view.ReadoutClosed(this);
    }
    // Not QDialog's: it would reject again and keep the window open.
    event->accept();
}

// QDialog's own reject only hides the dialog; going through close() makes Escape run the clean-up
// in closeEvent.
void DataCursorWindow::reject() { close(); }
