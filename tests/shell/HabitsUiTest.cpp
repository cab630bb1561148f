// Everyday habits in the desktop program's windows: the keys of File, and the orientation of the first print.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QTest>
#include <gtest/gtest.h>

#include "model/CommandIds.h"
#include "shell/ShellUiSupport.h"
#include "support/WidgetApplication.h"

namespace {
// The text of the item id in the frame's menu bar as shown now; empty when it is not there.
QString ShownText(CMainFrame& frame, int id)
{
    for (QAction* top : frame.menuBar()->actions())
        if (QMenu* menu = top->menu())
            for (QAction* action : menu->actions())
                if (action->data().toInt() == id && !action->isSeparator())
                    return action->text();
    return {};
}

// The printer's orientation while the preview Print Preview opens is shown; the preview is closed.
QPageLayout::Orientation PreviewOrientation(ShellFixture& shell)
{
    QPageLayout::Orientation shown = QPageLayout::Portrait;
    bool opened = false;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
        opened = true;
        shown = shell.printers.Printer().pageLayout().orientation();
        preview.reject();
    });
    EXPECT_TRUE(shell.Frame().ExecuteCommand(CommandId::PrintPreview));
    EXPECT_TRUE(opened);
    return shown;
}
}

// The page the window shows without a printer is 9 x 7 inches, wider than tall: the first preview
// of the run turns the sheet to landscape; a portrait sheet chosen afterwards stays.
TEST(PrintOrientationTest, TheFirstPreviewOfAWidePageIsLandscapeAndAChoiceAfterItStays)
{
    ShellFixture shell;
    if (shell.printers.PageSize().width <= shell.printers.PageSize().height)
        GTEST_SKIP() << "the installed printer's page is not wider than tall";
    shell.Start({Example("damped.pnz")});
    ASSERT_EQ(shell.printers.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(PreviewOrientation(shell), QPageLayout::Landscape);
    shell.printers.Printer().setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(PreviewOrientation(shell), QPageLayout::Portrait);
    EXPECT_TRUE(shell.host.messages.empty());
}

// Print Setup confirmed before the first print decides the orientation itself.
TEST(PrintOrientationTest, PrintSetupConfirmedBeforeTheFirstPreviewKeepsItsOrientation)
{
    ShellFixture shell;
    if (shell.printers.PageSize().width <= shell.printers.PageSize().height)
        GTEST_SKIP() << "the installed printer's page is not wider than tall";
    shell.Start({Example("damped.pnz")});
    WhenShown<QPageSetupDialog>([](QPageSetupDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(shell.Frame().ExecuteCommand(CommandId::PrintSetup));
    ASSERT_EQ(shell.printers.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(PreviewOrientation(shell), QPageLayout::Portrait);
}

// The File menu shows Ctrl+W, Ctrl+Shift+S and Ctrl+Q, and the keys do what the items do.
TEST(FileKeysTest, CtrlWClosesTheGraphCtrlShiftSSavesAsAndCtrlQExits)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    CMainFrame& frame = shell.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(ShownText(frame, CommandId::FileClose), "&Close\tCtrl+W");
    EXPECT_EQ(ShownText(frame, CommandId::FileSaveAs), "Save &As...\tCtrl+Shift+S");
    EXPECT_EQ(ShownText(frame, CommandId::Exit), "E&xit\tCtrl+Q");

    shell.host.files.push_back(std::nullopt);
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(shell.host.fileRequests.size(), 1u);
    EXPECT_FALSE(shell.host.fileRequests.back().open);

    QTest::keyClick(&frame, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.Documents().empty());

    QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(shell.host.messages.empty());
}
