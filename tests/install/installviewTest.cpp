/*
 * Drives the install form through real Qt widgets: paths are typed in, buttons clicked, and
 * message boxes answered. One application object serves all tests, while each test gets its own
 * frame, built on the fixture's services and source folder. A message box holds up the click that
 * opens it, so its answer must be queued beforehand. The tests then compare the box's text, the
 * form's state, the files on disk and the programs started.
 */
#include "install/installview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "install/CMainFrame.h"
#include "install/InstallFixture.h"

namespace fs = std::filesystem;

namespace {
class WidgetApplication : public ::testing::Environment {
public:
    // Widgets need a living QApplication, so it is made before the first test runs and destroyed
    // after the last.
    void SetUp() override { app = std::make_unique<QApplication>(argc, argv); }
    void TearDown() override { app.reset(); }

private:
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // members rather than locals of SetUp.
    int argc = 1;
    char name[16] = "install_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};
::testing::Environment* const widgetApplication = ::testing::AddGlobalTestEnvironment(new WidgetApplication);

class InstallForm : public InstallFixture {
protected:
    InstallForm() : frame(services, QString::fromStdString(source.string()), "/home/someone/plotanza")
    {
        frame.show();
        // Lets the events caused by showing the frame be handled before a test looks at focus or
        // size.
        QApplication::processEvents();
    }

    // Clicks button and answers the message box it opens; returns the box's text and detail.
    std::pair<QString, QString> ClickAndAnswer(QPushButton* button)
    {
        std::pair<QString, QString> shown;
        // The timer fires inside the box's own event loop. Queued after the click, it would never
        // run, because the click does not return until the box is closed.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Leaves only the lambda, not the test.
            ASSERT_NE(box, nullptr);
            shown = {box->text(), box->informativeText()};
            EXPECT_EQ(box->windowTitle(), "Plotanza Install");
            box->accept();
        });
        button->click();
        return shown;
    }

    // Must stay declared before the view reference, which is taken from it: members are
    // initialized in order of declaration.
    CMainFrame frame;
    installview& view = frame.View();
};

TEST_F(InstallForm, ShowsTheFormWithoutAMenuBar)
{
    EXPECT_EQ(frame.windowTitle(), "Plotanza Install");
    // Asks for menuWidget because menuBar would create an empty menu bar when there is none.
    EXPECT_EQ(frame.menuWidget(), nullptr);
    EXPECT_EQ(view.SourceEdit()->text().toStdString(), source.string());
    EXPECT_EQ(view.DestinationEdit()->text(), "/home/someone/plotanza");
    EXPECT_EQ(view.StatusLine()->text(), " ");
    EXPECT_EQ(view.OkButton()->text(), "OK");
    EXPECT_EQ(view.CancelButton()->text(), "Cancel");
    EXPECT_TRUE(view.DestinationEdit()->hasFocus());
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>())
        texts << label->text();
    // The lone space between the first two bars is the status line, which is a label too.
    EXPECT_EQ(texts.join("|").toStdString(), std::string(InstallText::Welcome) + "| |Source Path:|Destination Path:");
    EXPECT_TRUE(QString(InstallText::Welcome).endsWith("setup a Program Manager Group, and register the Glyphora OLE Server"));
    EXPECT_EQ(frame.size(), frame.sizeHint()) << "the frame fits the form";
}

TEST_F(InstallForm, ADestinationThatCannotBeMadeKeepsTheForm)
{
    view.DestinationEdit()->setText(QString::fromStdString((root / "bad&name").string()));
    // Moves the focus away first, so that finding it on the destination later shows the form put
    // it there.
    view.SourceEdit()->setFocus();
    const auto [text, detail] = ClickAndAnswer(view.OkButton());
    EXPECT_EQ(text, "Could not create target directory");
    EXPECT_TRUE(frame.isVisible());
    QApplication::processEvents();
    // focusWidget also answers when the window is not active, unlike hasFocus.
    EXPECT_EQ(frame.focusWidget(), view.DestinationEdit());
    EXPECT_TRUE(services.started.empty());
}

TEST_F(InstallForm, OkInstallsReportsAndEnds)
{
    view.DestinationEdit()->setText(QString::fromStdString((root / "target").string()));
    const auto [text, detail] = ClickAndAnswer(view.OkButton());
    EXPECT_EQ(text, "Plotanza successfully installed.  See file \"plotanza.wri\" for help getting started");
    EXPECT_EQ(detail, "");
    // The last progress text stays on the form after the copy ends.
    EXPECT_EQ(view.StatusLine()->text(), "Copying v60.dat");
    EXPECT_FALSE(frame.isVisible()) << "the document closed";
    EXPECT_EQ(Get(root / "target" / "examples" / "ex1.pnz"), Content("ex1.pnz"));
    // Only Glyphora is started, and from the installed copy rather than the source folder.
    EXPECT_EQ(services.started, std::vector<std::string>{(root / "target" / "glyphora").string()});
}

TEST_F(InstallForm, EnterInAPathIsOk)
{
    view.DestinationEdit()->setText(QString::fromStdString((root / "target").string()));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key directly and returns once the box has been answered, so the event
    // can live on the stack and the text is ready to check.
    QApplication::sendEvent(view.DestinationEdit(), &enter);
    EXPECT_TRUE(shown.startsWith("Plotanza successfully installed.")) << shown.toStdString();
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(InstallForm, AFailedInstallationNamesTheFileAndEnds)
{
    // This file comes fifth in the copy order, so the detail must list the four before it.
    fs::remove(source / "readme.txt");
    view.DestinationEdit()->setText(QString::fromStdString((root / "target").string()));
    const auto [text, detail] = ClickAndAnswer(view.OkButton());
    EXPECT_EQ(text, "Plotanza installation failed!  See file \"readme.txt\" for details");
    EXPECT_TRUE(detail.contains(QString::fromStdString((source / "readme.txt").string()))) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(". The files copied before it stay: plotanza glyphora plotanza-help.html plotanza.wri."))
        << detail.toStdString();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(Get(root / "target" / "plotanza.wri"), Content("plotanza.wri")) << "the copies stay";
}

TEST_F(InstallForm, CancelEnds)
{
    // Clicked without a queued answer, since no box is expected; one that opened would hold the
    // test here.
    view.CancelButton()->click();
    EXPECT_FALSE(frame.isVisible());
    // This is the destination the form was given at the start; cancelling must not create it.
    EXPECT_FALSE(fs::exists("/home/someone/plotanza"));
}
}  // namespace
