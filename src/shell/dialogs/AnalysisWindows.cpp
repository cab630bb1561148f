/*
 * Runs the modeless interpolation and integration windows on top of a shared base. The base builds
 * the trace list from its snapshot, and each derived constructor adds its fields to the same grid
 * and then calls AddButtons. A press of the compute button goes through RunCommand to Compute(),
 * which first asks StillChosen() for a live trace, then reads the fields, and finally shows the
 * result. The windows delete themselves on closing, so they must be created with new.
 */
#include "shell/dialogs/AnalysisWindows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/Integrate.h"
#include "analysis/Interpolate.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/CommandBoundary.h"
#include "platform/qt/CodePage.h"
#include "shell/dialogs/AnalysisDialogs.h"
#include "shell/dialogs/FormFields.h"
#include "view/AnzaWindow.h"
#include "platform/qt/HelpWindow.h"

AnalysisWindow::AnalysisWindow(AnzaWindow& view, LogSink& log, const char* caption, const char* helpTopic,
                               int listControl, const char* listLabel)
    : QDialog(&view, Qt::Tool), view(view), log(log), traces(view.Document())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    SetHelpTopic(*this, QString::fromLatin1(helpTopic));
    dataSets = new QComboBox(this);
    dataSets->setObjectName(QString::number(listControl));
    dataSets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::string& name : traces.Names())
        dataSets->addItem(ToQString(name));
    // findText gives -1 for a name that is not in the list, which leaves nothing selected.
    dataSets->setCurrentIndex(dataSets->findText(ToQString(traces.ChosenName())));
    // activated fires only when the person picks an entry, so filling the list or setting its
    // index from code never calls Choose.
    connect(dataSets, &QComboBox::activated, this, [this] { traces.Choose(FromQString(dataSets->currentText())); });
    fields = new QGridLayout;
    auto* label = new QLabel(listLabel, this);
    label->setBuddy(dataSets);
    fields->addWidget(label, 0, 0);
    fields->addWidget(dataSets, 0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
}

// Call it after the base constructor has installed the layout, which the cast below takes to be a
// QVBoxLayout.
void AnalysisWindow::AddButtons(const char* computeText, int computeControl, const std::function<void()>& compute)
{
    auto* computeButton = new QPushButton(computeText, this);
    computeButton->setObjectName(QString::number(computeControl));
    computeButton->setDefault(true);
    auto* closeButton = new QPushButton("&Close", this);
    closeButton->setObjectName("2");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(computeButton);
    row->addWidget(closeButton);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // compute is captured by value because the reference passed in ends with this call, while the
    // button may be pressed much later.
    connect(computeButton, &QPushButton::clicked, this, [this, compute] { RunCommand(view.Document().GetHost(), compute); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

// Must come first in each Compute(), since the graph may have changed while the window stood open.
// A caller that gets null has to return at once.
Trace* AnalysisWindow::StillChosen()
{
    Trace* trace = traces.Revalidate();
    if (!trace) {
        // With WA_DeleteOnClose the deletion is deferred to the event loop, so this object still
        // exists while the callers return.
        close();
        return nullptr;
    }
    // The list is refilled only when the chosen name is no longer the one it shows.
    if (ToQString(traces.ChosenName()) != dataSets->currentText()) {
        dataSets->clear();
        for (const std::string& name : traces.Names())
            dataSets->addItem(ToQString(name));
        dataSets->setCurrentIndex(dataSets->findText(ToQString(traces.ChosenName())));
    }
    return trace;
}

InterpolateWindow::InterpolateWindow(AnzaWindow& view, LogSink& log)
    : AnalysisWindow(view, log, "Interpolate Data", "dlg-interpolate", 105, "&Data to Interpolate:")
{
    x = AddEdit(*this, *fields, 106, "&X:", 1, 0);
    order = AddEdit(*this, *fields, 107, "&Order:", 2, 0);
    fields->addWidget(new QLabel("Y: ", this), 3, 0);
    result = AddStatic(*this, 108);
    fields->addWidget(result, 3, 1);
    x->setText("0");
    order->setText("2");
    AddButtons("&Interp", 109, [this] { Compute(); });
}

void InterpolateWindow::Compute()
{
    Trace* trace = StillChosen();
    if (!trace)
        return;
    const std::optional<double> at = CheckedNumber(*this, *x, -XLimit, XLimit);
    if (!at)
        return;
    // The order limit depends on the trace. Raising it to at least 1 keeps the range from turning
    // round: a limit of 0 gives 1 .. 1 instead of 1 .. 0.
    const std::optional<int> typedOrder =
        CheckedInteger(*this, *order, 1, std::max(1, InterpolationOrderLimit(*trace)));
    if (!typedOrder)
        return;
    std::optional<InterpolationResult> computed;
    // The device context is prepared by the view before the command receives it. computed lives
    // outside the lambda so that the result outlasts the context.
    view.WithClientDC([&](DeviceContext& dc) {
        view.PrepareDC(dc);
        computed = InterpolateCommand(*trace, *at, *typedOrder, dc, log);
    });
    // Without a result the label is emptied, so an earlier Y is not mistaken for the answer to the
    // present X.
    result->setText(computed ? ToQString(computed->text) : QString());
}

IntegrateWindow::IntegrateWindow(AnzaWindow& view, LogSink& log, const Rect& focusRect)
    : AnalysisWindow(view, log, "Integrate Data", "dlg-integrate", 130, "&Data to Integrate:")
{
    start = AddEdit(*this, *fields, 132, "&Start X:", 1, 0);
    end = AddEdit(*this, *fields, 133, "&End X:", 2, 0);
    fields->addWidget(new QLabel("Integration:", this), 3, 0);
    result = AddStatic(*this, 134);
    fields->addWidget(result, 3, 1);
    start->setText("0");
    end->setText("0");
    // Both limits stay 0 unless there is a chosen trace and the focus rectangle yields limits on
    // it.
    if (const Trace* first = traces.Chosen())
        if (const std::optional<IntegrationLimits> limits = LimitsFromFocusRect(*first, focusRect)) {
            ShowNumberIn(*start, limits->start);
            ShowNumberIn(*end, limits->end);
        }
    AddButtons("&Integrate", 131, [this] { Compute(); });
}

void IntegrateWindow::Compute()
{
    Trace* trace = StillChosen();
    if (!trace)
        return;
    // A refused field leaves the previous integral on display.
    const std::optional<XRange> range = CheckedXRange(*this, *start, *end);
    if (!range)
        return;
    result->setText(ToQString(IntegrateCommand(*trace, range->start, range->end, log).text));
}
