// The analysis dialogs on a real graph: the fit and Smooth commands through their dialogs, with
// refused fields keeping the dialog open, and the results in the log and on the page.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "data/MemTrace.h"
#include "document/AnalysisCommands.h"
#include "model/AppSettings.h"
#include "shell/PlotanzaDialogs.h"
#include "support/TraceAnalysisFixture.h"
#include "support/WidgetApplication.h"

namespace {
template <class T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*shown);
        }
    });
    timer->start();
}

void Type(QWidget& dialog, int id, const QString& text)
{
    QLineEdit* field = dialog.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(field, nullptr) << id;
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void Press(QWidget& dialog, int id) { dialog.findChild<QAbstractButton*>(QString::number(id))->click(); }

QString PressRefusedOk(QDialog& dialog)
{
    QString shown;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    Press(dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    return shown;
}

// A document whose dialogs are the program's.
class AnalysisDialogsTest : public TraceAnalysisTest {
protected:
    AnalysisDialogsTest() { AppSettings() = Settings{}; }

    PlotanzaDialogs program{host};
    AnzaDoc graph{program.With(host)};
};
}

TEST_F(AnalysisDialogsTest, PolynomialFitRefusesAnOrderAbove200AndAddsTheFittedTraceAndItsLogLines)
{
    ColumnFile& file = graph.files.AddFile(std::make_unique<ColumnFile>(WriteFile("line.dat", "1 3\n2 5\n3 7\n4 9\n")));
    ASSERT_TRUE(file.ReadData());
    Trace::NewTrace made = Trace::MakeWithNewAxes(nullptr, file);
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

TEST_F(AnalysisDialogsTest, TheOtherFitsAreCaptionedByTheirModelAndCancelAddsNothing)
{
    ColumnFile& file = graph.files.AddFile(std::make_unique<ColumnFile>(WriteFile("e.dat", "1 3\n2 5\n3 7\n4 9\n")));
    ASSERT_TRUE(file.ReadData());
    Trace::NewTrace made = Trace::MakeWithNewAxes(nullptr, file);
    graph.objects.AddIfAbsent(std::move(made.trace));
    graph.objects.AddIfAbsent(std::move(made.xAxis));
    graph.objects.AddIfAbsent(std::move(made.yAxis));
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
    EXPECT_TRUE(log.lines.empty());
}
