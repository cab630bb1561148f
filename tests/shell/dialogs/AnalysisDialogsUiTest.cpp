// The analysis dialogs on a real graph: the fit, Smooth and Error Bar commands through their
// dialogs, and the modeless Interpolate and Integrate windows over a real page view, with refused
// fields keeping the dialog open, and the results in the log and on the page.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "data/ErrorTrace.h"
#include "data/MemTrace.h"
#include "document/AnalysisCommands.h"
#include "document/EditErrorBars.h"
#include "model/ProgramState.h"
#include "shell/PlotanzaDialogs.h"
#include "shell/dialogs/AnalysisWindows.h"
#include "support/MemoryProfile.h"
#include "support/TraceAnalysisFixture.h"
#include "support/WhenModal.h"
#include "support/WidgetApplication.h"
#include "view/AnzaWindow.h"
#include "view/PrinterSetup.h"

namespace {
// The ASSERT leaves this helper alone, not the test that called it; the caller carries on with the
// failure recorded.
void Type(QWidget& dialog, int id, const QString& text)
{
    // The dialogs' controls carry their number as object name, so 118 is looked up as "118". The
    // other helpers here find buttons, labels and lists in the same way.
    QLineEdit* field = dialog.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(field, nullptr) << id;
    // The old text is selected and deleted before typing, so the new text replaces it. With an
    // empty text nothing is typed after that and the field is left empty, which the refusal tests
    // use.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The id must belong to a button in the dialog. A click on a disabled button does nothing in Qt,
// so a test notices that through the missing result.
void Press(QWidget& dialog, int id) { dialog.findChild<QAbstractButton*>(QString::number(id))->click(); }

// Presses the button id expecting a refusal: the message shown; the dialog must stay open.
QString PressRefused(QDialog& dialog, int id = 1)
{
    QString shown;
    // Set up before the press, because the press does not return while the message box is open. If
    // no box appears, the text stays empty and the caller's comparison fails.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    Press(dialog, id);
    EXPECT_TRUE(dialog.isVisible());
    return shown;
}

// Button 1 is the one that accepts these dialogs; 2 cancels or closes them.
QString PressRefusedOk(QDialog& dialog) { return PressRefused(dialog, 1); }

QString Text(QWidget& dialog, int id)
{
    // An input field is tried first and a label second, so callers need not know which kind shows
    // the value. When neither exists, a failure is recorded and the text is empty.
    if (auto* field = dialog.findChild<QLineEdit*>(QString::number(id)))
        return field->text();
    QLabel* label = dialog.findChild<QLabel*>(QString::number(id));
    EXPECT_NE(label, nullptr) << id;
    return label ? label->text() : QString();
}

QStringList Entries(QComboBox& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

// A document whose dialogs are the program's.
class AnalysisDialogsTest : public TraceAnalysisTest {
protected:
    // A trace of the graph on new axes over the data file name holding text; named name.
    Trace& AddGraphTrace(const std::string& name, const std::string& text)
    {
        ColumnFile& file = graph.files.AddFile(std::make_unique<ColumnFile>(WriteFile(name + ".dat", text)));
        // The rows are read before the trace is made, so that the trace and its new axes start
        // from a file that has its data.
        EXPECT_TRUE(file.ReadData());
        Trace::NewTrace made = Trace::MakeWithNewAxes(&graphView, file);
        // The reference is taken before the owner is moved into the graph. The move hands over
        // ownership but leaves the object where it is, so the reference returned stays valid until
        // the trace is removed.
        Trace& trace = *made.trace;
        trace.name = name;
        graph.objects.AddIfAbsent(std::move(made.trace));
        graph.objects.AddIfAbsent(std::move(made.xAxis));
        graph.objects.AddIfAbsent(std::move(made.yAxis));
        return trace;
    }

    // Writes one row for each x from 0 to count - 1. For x squared and a count of 4 the pairs are
    // (0, 0), (1, 1), (2, 4) and (3, 9). Seventeen significant digits are enough to get the same
    // double back on reading.
    static std::string Rows(int count, const std::function<double(int)>& y)
    {
        std::string text;
        for (int x = 0; x < count; ++x)
            text += std::to_string(x) + " " + FormatRoundTrip(y(x), 17) + "\n";
        return text;
    }

    MemoryProfile profile;
    PlotanzaDialogs program{host, programState.settings, profile};
    AnzaDoc graph{program.With(host), programState};
    // The view new traces and axes of the graph are made for (their names and settings come
    // through its document).
    HeadlessPageView graphView{&graph, measuring, {960, 960}};
};

// The graph shown in a real page view, for the modeless windows over it.
class AnalysisWindowsTest : public AnalysisDialogsTest {
protected:
    AnalysisWindowsTest() { page.resize(600, 500); }

    PrinterSetup printers;
    // Declared after the printers it refers to, and in a class derived from the one holding the
    // graph, so the page is destroyed before either of them.
    AnzaWindow page{graph, printers, 1.0f};
};
}

TEST_F(AnalysisDialogsTest, PolynomialFitRefusesAnOrderAbove200AndAddsTheFittedTraceAndItsLogLines)
{
    // The points lie on y = 2x + 1, so the order 1 entered below fits them exactly.
    ColumnFile& file = graph.files.AddFile(std::make_unique<ColumnFile>(WriteFile("line.dat", "1 3\n2 5\n3 7\n4 9\n")));
    ASSERT_TRUE(file.ReadData());
    Trace::NewTrace made = Trace::MakeWithNewAxes(&graphView, file);
    Trace& trace = *made.trace;
    trace.name = "line";
    graph.objects.AddIfAbsent(std::move(made.trace));
    graph.objects.AddIfAbsent(std::move(made.xAxis));
    graph.objects.AddIfAbsent(std::move(made.yAxis));
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Polynomial Fit");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("123")->text(), "1");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("125")->text(), "4");
        Type(dialog, 118, "201");
        // 201 is the first value past the upper limit. After the refusal the focus is back in the
        // field at fault, so the person can type the correction straight away.
        EXPECT_EQ(PressRefusedOk(dialog), "Please enter a number between 1 and 200.");
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit*>("118"));
        Type(dialog, 118, "1");
        Type(dialog, 121, "4");
        Press(dialog, 1);
    });
    MemTrace* fitted = RunFitCommand(graph, FitModel::Polynomial, Rect{}, log);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->name, "line (fit)");
    EXPECT_EQ(fitted->GetPointCount(), 4);
    EXPECT_FALSE(log.lines.empty());
    EXPECT_NE(graph.GetTraceMap().count("line (fit)"), 0u);
}

// The fit options: off at first, "Weight by error bars" enabled only for a trace with error bars,
// "Least squares on y" only beside the logarithmic models; a confirmed box is remembered in the
// profile, and a profile of boxes never changed is left as it was.
TEST_F(AnalysisDialogsTest, FitOptionsAreCheckBoxesRememberedInTheProfile)
{
    Trace& trace = AddGraphTrace("line", "1 3 1\n2 5 1\n3 7 1\n4 9.5 1\n");
    const auto box = [](QDialog& dialog, const char* name) { return dialog.findChild<QCheckBox*>(name); };
    WhenShown<QDialog>([&](QDialog& dialog) {
        for (const char* name : {"statistics", "weights", "residuals", "bands"}) {
            ASSERT_NE(box(dialog, name), nullptr) << name;
            EXPECT_FALSE(box(dialog, name)->isChecked()) << name;
        }
        EXPECT_EQ(box(dialog, "statistics")->text(), "&Statistics in the log");
        EXPECT_EQ(box(dialog, "weights")->text(), "Weight by &error bars");
        EXPECT_EQ(box(dialog, "bands")->text(), "&Confidence band (95 %)");
        EXPECT_FALSE(box(dialog, "weights")->isEnabled());
        EXPECT_EQ(box(dialog, "leastSquares"), nullptr);
        Press(dialog, 2);
    });
    EXPECT_EQ(RunFitCommand(graph, FitModel::Polynomial, Rect{}, log), nullptr);
    EXPECT_TRUE(profile.entries.empty());

    WhenShown<QDialog>([&](QDialog& dialog) {
        box(dialog, "statistics")->setChecked(true);
        Press(dialog, 1);
    });
    MemTrace* fitted = RunFitCommand(graph, FitModel::Polynomial, Rect{}, log);
    ASSERT_NE(fitted, nullptr);
    graph.objects.Remove(fitted);  // one trace again, so that no chooser opens
    ASSERT_EQ(log.lines.size(), 4u + 6u);
    EXPECT_EQ(log.lines[4].rfind("s(c[0]) = ", 0), 0u) << log.lines[4];
    ASSERT_EQ(profile.entries.size(), 1u);
    EXPECT_EQ(profile.ReadString("Fit", "Statistics", ""), "1");

    // With error bars the weights box is enabled; the Gaussian's dialog has least squares on y.
    WhenShown<QDialog>([&](QDialog& dialog) { Press(dialog, 1); });
    EditErrorBars(trace, graph);
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_TRUE(box(dialog, "statistics")->isChecked());
        EXPECT_TRUE(box(dialog, "weights")->isEnabled());
        ASSERT_NE(box(dialog, "leastSquares"), nullptr);
        EXPECT_EQ(box(dialog, "leastSquares")->text(), "&Least squares on y");
        box(dialog, "statistics")->setChecked(false);
        box(dialog, "weights")->setChecked(true);
        Press(dialog, 2);
    });
    EXPECT_EQ(RunFitCommand(graph, FitModel::Gaussian, Rect{}, log), nullptr);
    EXPECT_EQ(profile.ReadString("Fit", "Statistics", ""), "1");
    EXPECT_EQ(profile.Find("Fit", "Weights"), std::nullopt);
}

TEST_F(AnalysisDialogsTest, TheOtherFitsAreCaptionedByTheirModelAndCancelAddsNothing)
{
    ColumnFile& file = graph.files.AddFile(std::make_unique<ColumnFile>(WriteFile("e.dat", "1 3\n2 5\n3 7\n4 9\n")));
    ASSERT_TRUE(file.ReadData());
    Trace::NewTrace made = Trace::MakeWithNewAxes(&graphView, file);
    graph.objects.AddIfAbsent(std::move(made.trace));
    graph.objects.AddIfAbsent(std::move(made.xAxis));
    graph.objects.AddIfAbsent(std::move(made.yAxis));
    // The first pair is spelt out so that the compiler can deduce the element type; the others are
    // converted to it.
    for (auto [model, caption] : {std::pair{FitModel::Power, "Power Fit"}, {FitModel::Exponential, "Exponential Fit"},
                                  {FitModel::Gaussian, "Gaussian Fit"}}) {
        QString shown;
        WhenShown<QDialog>([&](QDialog& dialog) {
            shown = dialog.windowTitle();
            Press(dialog, 2);
        });
        EXPECT_EQ(RunFitCommand(graph, model, Rect{}, log), nullptr);
        EXPECT_EQ(shown, caption);
    }
    // Checked after all three cancelled fits: none of them may have written a line before the
    // dialog was accepted.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AnalysisDialogsTest, SmoothRefusesWindowsOutsideItsRangeAsksAboutAnEvenOneAndAddsTheSmoothedTrace)
{
    // 20 points of y = x + 1: windows from 3 to 20 / 2 - 1 = 9.
    Trace& trace = AddGraphTrace("ramp", Rows(20, [](int x) { return x + 1.0; }));
    // Cleared after the trace has been added, so that the check for a modified graph further down
    // can be credited to the smoothing.
    graph.SetModifiedFlag(false);
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Smooth ");
        EXPECT_EQ(Text(dialog, 135), "5");
        // 10 and 2 lie just outside the range of 3 to 9. 4.5 and the empty text are no integers,
        // and that is reported with a message of its own.
        for (auto [typed, message] : {std::pair{"10", "Please enter a number between 3 and 9."},
                                      {"2", "Please enter a number between 3 and 9."},
                                      {"4.5", "Please enter an integer."},
                                      {"", "Please enter an integer."}}) {
            Type(dialog, 135, typed);
            EXPECT_EQ(PressRefusedOk(dialog), message) << typed;
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit*>("135")) << typed;
        }
        // 4 is inside the range, so the dialog accepts it and closes. That it is even is raised
        // afterwards as a question through the host, not as a refusal in the dialog.
        Type(dialog, 135, "4");
        Press(dialog, 1);
    });
    host.answers.push_back(MessageAnswer::Ok);  // question 130: smooth with 3 instead
    MemTrace* smoothed = RunSmoothCommand(graph);
    ASSERT_NE(smoothed, nullptr);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, LoadString(MessageId::SmoothOddWindow));
    EXPECT_EQ(host.messages.back().buttons, MessageButtons::OkCancel);
    EXPECT_EQ(smoothed->name, "ramp (sm)");
    EXPECT_EQ(graph.GetTraceMap().count("ramp (sm)"), 1u);
    EXPECT_TRUE(graph.IsModified());
    // A window of 3: the mean of each point and its neighbours, of two at the ends.
    ASSERT_EQ(smoothed->GetPointCount(), 20);
    smoothed->BindColumns();
    // The first point has one neighbour: the mean of 1 and 2 is 1.5. Inside, the mean of i, i + 1
    // and i + 2 is i + 1, so a straight line is left as it is. At the end, 19 and 20 give 19.5.
    EXPECT_DOUBLE_EQ(smoothed->yColumn->GetValue(0), 1.5);
    for (int i = 1; i < 19; ++i)
        EXPECT_DOUBLE_EQ(smoothed->yColumn->GetValue(i), i + 1.0) << i;
    EXPECT_DOUBLE_EQ(smoothed->yColumn->GetValue(19), 19.5);
    EXPECT_EQ(&trace, graph.GetTraceMap().at("ramp"));
}

TEST_F(AnalysisDialogsTest, SmoothCancelledInTheDialogOrAtTheQuestionAddsNothing)
{
    AddGraphTrace("ramp", Rows(20, [](int x) { return x + 1.0; }));
    WhenShown<QDialog>([&](QDialog& dialog) { Press(dialog, 2); });
    EXPECT_EQ(RunSmoothCommand(graph), nullptr);
    EXPECT_TRUE(host.messages.empty()) << "a cancelled dialog asks nothing";

    WhenShown<QDialog>([&](QDialog& dialog) {
        // 6 is even and within the range, so this run gets past the dialog and reaches the
        // question, where it is cancelled.
        Type(dialog, 135, "6");
        Press(dialog, 1);
    });
    host.answers.push_back(MessageAnswer::Cancel);
    EXPECT_EQ(RunSmoothCommand(graph), nullptr);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(graph.GetTraces().size(), 1u);
}

TEST_F(AnalysisDialogsTest, ErrorBarsFromAnotherFileThenRemovedAndCancelKeepsTheDefaultColumn)
{
    Trace& plain = AddGraphTrace("three", "1 10 1\n2 20 2\n3 30 3\n");
    const std::string errors = WriteFile("errors.dat", "1 0.5\n2 0.25\n3 0.125\n");
    const std::string missing = (directory / "missing.dat").string();
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Error Bar");
        // At first the trace's file and the error file are the same. Field 167 follows the file
        // chosen below for the errors.
        EXPECT_EQ(Text(dialog, 169), "three.dat");
        EXPECT_EQ(Text(dialog, 167), "three.dat");
        QComboBox& column = *dialog.findChild<QComboBox*>("166");
        EXPECT_EQ(Entries(column), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(column.currentText(), "3");  // the column after the trace's Y column

        // The button opens a file request, which the host answers from this queue.
        host.files.push_back(errors);
        Press(dialog, 168);
        EXPECT_EQ(Text(dialog, 167), "errors.dat");
        EXPECT_EQ(Entries(column), (QStringList{"1", "2"}));
        EXPECT_EQ(column.currentText(), "2");  // the new file's last column
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QAbstractButton*>("1"));

        // A file that cannot be read is reported with its path and changes nothing.
        host.files.push_back(missing);
        Press(dialog, 168);
        EXPECT_EQ(Text(dialog, 167), "errors.dat");
        EXPECT_EQ(column.count(), 2);
        // List positions count from 0 and columns from 1, so index 1 is column 2, the value found
        // in the trace afterwards.
        column.setCurrentIndex(1);
        Press(dialog, 1);
    });
    // The call returns the trace to use from here on: the plain one gives way to an ErrorTrace, so
    // the old reference is not used again.
    Trace& barred = EditErrorBars(plain, graph);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Not able to open file as data file");
    EXPECT_EQ(host.messages[0].caption, missing);
    auto* withBars = dynamic_cast<ErrorTrace*>(&barred);
    ASSERT_NE(withBars, nullptr);
    ASSERT_NE(withBars->errorFile, nullptr);
    EXPECT_EQ(withBars->errorFile->GetFileName().GetPathName(), errors);
    EXPECT_EQ(withBars->errorColumnNumber, 2);
    // Positions in the object list start at 1, so the count itself is the position of the last
    // object.
    EXPECT_EQ(graph.objects.GetAt(graph.objects.GetCount()), withBars) << "the replacement paints last";
    EXPECT_NE(graph.files.FindFile(errors), nullptr);

    // "Remove Error Bars": a plain trace again, and the error file leaves the graph.
    WhenShown<QDialog>([&](QDialog& dialog) { Press(dialog, 170); });
    Trace& removed = EditErrorBars(barred, graph);
    EXPECT_EQ(dynamic_cast<ErrorTrace*>(&removed), nullptr);
    EXPECT_EQ(removed.name, "three");
    // The error file was in the graph for the sake of the bars alone, so it goes with them.
    EXPECT_EQ(graph.files.FindFile(errors), nullptr);

    // Cancel on a trace without error bars leaves it an error trace with the default column.
    WhenShown<QDialog>([&](QDialog& dialog) { Press(dialog, 2); });
    auto* cancelled = dynamic_cast<ErrorTrace*>(&EditErrorBars(removed, graph));
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->errorColumnNumber, 3);
    EXPECT_EQ(graph.GetTraces().size(), 1u);
}

// A read stopped from "Change Error File" leaves the open dialog showing what it showed.
TEST_F(AnalysisDialogsTest, AStoppedErrorFileReadLeavesTheDialogAsItWas)
{
    Trace& plain = AddGraphTrace("three", "1 10 1\n2 20 2\n3 30 3\n");
    const ColumnFile* own = plain.file;
    std::string rows;
    // The file has a single column. If the stopped read had been taken over, the column list would
    // shrink to one entry, and the three entries checked below would show it.
    for (int i = 0; i < 40000; ++i)
        rows += std::to_string(i % 9) + "\n";
    const std::string errors = WriteFile("errors.dat", rows);
    host.progressStopCaption = "Reading errors.dat...";
    WhenShown<QDialog>([&](QDialog& dialog) {
        host.files.push_back(errors);
        Press(dialog, 168);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Text(dialog, 167), "three.dat");
        QComboBox& column = *dialog.findChild<QComboBox*>("166");
        EXPECT_EQ(Entries(column), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(column.currentText(), "3");
        // Accepting after the stopped read uses what the dialog still shows: the trace's own file
        // and column 3.
        Press(dialog, 1);
    });
    auto* bars = dynamic_cast<ErrorTrace*>(&EditErrorBars(plain, graph));
    EXPECT_EQ(host.progressCaptions, std::vector<std::string>{"Reading errors.dat..."});
    EXPECT_TRUE(host.messages.empty());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->errorFile, own);
    EXPECT_EQ(bars->errorColumnNumber, 3);
    EXPECT_EQ(graph.files.FindFile(errors), nullptr);
    // The file whose reading was stopped must not stay behind in the graph's list.
    EXPECT_EQ(graph.files.GetCount(), 1u);
}

TEST_F(AnalysisWindowsTest, InterpolateComputesOnItsButtonLogsAndMarksThePointAndRefusesBadFields)
{
    // y = x^2 at x = 0 .. 3.
    Trace& trace = AddGraphTrace("square", Rows(4, [](int x) { return double(x * x); }));
    graph.Refresh();
    // A QPointer turns null when its object is deleted, which is how the end of the test sees that
    // the window is gone. The test does not delete it itself.
    QPointer<InterpolateWindow> window = new InterpolateWindow(page, log);
    window->show();
    EXPECT_EQ(window->windowTitle(), "Interpolate Data");
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(Entries(window->DataSets()), (QStringList{"square"}));
    EXPECT_EQ(Text(*window, 106), "0");
    EXPECT_EQ(Text(*window, 107), "2");

    Type(*window, 106, "1.5");
    Press(*window, 109);
    // On the parabola x = 1.5 gives 2.25. A straight line between (1, 1) and (2, 4) would give
    // 2.5, so the result shows that the curve is followed.
    EXPECT_EQ(Text(*window, 108), "2.25");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"square-- Interpolation of order 2: ", "     1.5,2.25"}));
    EXPECT_TRUE(trace.cursorMark.has_value()) << "the point is marked on the page";

    // Orders from 1 to the point count (4); a field that is no number computes nothing.
    log.lines.clear();
    Type(*window, 107, "5");
    EXPECT_EQ(PressRefused(*window, 109), "Please enter a number between 1 and 4.");
    EXPECT_EQ(window->focusWidget(), window->findChild<QLineEdit*>("107"));
    Type(*window, 107, "3");
    Type(*window, 106, "x");
    EXPECT_EQ(PressRefused(*window, 109), "Please enter a number.");
    EXPECT_TRUE(log.lines.empty());

    Press(*window, 2);
    // The closed window is deleted later, not during the click. The events waiting are handled
    // first and the deferred deletions then delivered, before the pointer is checked.
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "Close deletes the window";
}

TEST_F(AnalysisWindowsTest, AWindowDropsTracesThatLeftTheGraphAndClosesWhenNoneIsLeft)
{
    Trace& first = AddGraphTrace("a", Rows(5, [](int x) { return 2.0 * x; }));
    AddGraphTrace("b", Rows(5, [](int x) { return 3.0 * x; }));
    graph.Refresh();
    QPointer<IntegrateWindow> window = new IntegrateWindow(page, log, Rect{});
    window->show();
    EXPECT_EQ(window->windowTitle(), "Integrate Data");
    EXPECT_EQ(Entries(window->DataSets()), (QStringList{"a", "b"}));
    EXPECT_EQ(window->DataSets().currentText(), "a");
    Type(*window, 132, "0");
    Type(*window, 133, "4");
    Press(*window, 131);
    EXPECT_EQ(Text(*window, 134), "16");  // y = 2x from 0 to 4
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "a-- Integration from X = 0 to 4");
    EXPECT_EQ(log.lines[1], "16");

    // a is deleted: the next computation drops it and integrates b.
    graph.objects.Remove(&first);
    graph.Refresh();
    Press(*window, 131);
    EXPECT_EQ(Entries(window->DataSets()), (QStringList{"b"}));
    // The limits 0 and 4 are still in their fields: the integral of 3x between them is 1.5 times
    // 16, which is 24.
    EXPECT_EQ(Text(*window, 134), "24");
    EXPECT_EQ(log.lines.back(), "24");

    // An empty range gives 0.
    Type(*window, 132, "5");
    Type(*window, 133, "5");
    Press(*window, 131);
    EXPECT_EQ(Text(*window, 134), "0");
    // A computation adds two lines, the heading and then the value, so the heading of the latest
    // one is the last but one.
    EXPECT_EQ(log.lines[log.lines.size() - 2], "b-- Integration from X = 5 to 5");

    // b is deleted too: the window closes.
    graph.objects.Remove(graph.GetTraceMap().at("b"));
    graph.Refresh();
    // The click finds no trace left to work on, so the window closes instead of computing.
    Press(*window, 131);
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
