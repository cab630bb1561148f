// The Defaults dialog: lengths shown in the dialog's unit, the unit switch, the field checks and
// the settings written on OK.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include "data/MemTrace.h"
#include "document/DerivedTraceColours.h"
#include "document/SmoothCommand.h"
#include "model/CommandIds.h"
#include "shell/DefaultsDialog.h"
#include "shell/ShellUiSupport.h"
#include "support/WidgetApplication.h"

namespace {
// Sets fields and buttons of the Defaults dialog by control number, confirms it with accept() and
// checks the texts shown and the values that come out. The first three tests work on the dialog
// directly; the last two open it through the frame's Defaults command and look in the program's
// settings and the profile. The handler given to WhenModalShown is registered before the call that
// opens the modal window, because that call returns only once the window is closed. Radio finds a
// button by its object name, the control number in decimal, and gives null when there is none.
QAbstractButton* Radio(DefaultsDialog& dialog, int control)
{
    return dialog.findChild<QAbstractButton*>(QString::number(control));
}
}

TEST(DefaultsDialogTest, CentimetresShowTheLengthsTimes254AndOkStoresInches)
{
    Settings settings;
    // Units 1 is centimetres and 0 is inches. It changes only what the dialog shows: the lengths
    // in Settings stay in inches, so 6 appears as 6 * 2.54 = 15.24.
    settings.units = 1;
    DefaultsDialog dialog(settings);
    EXPECT_EQ(dialog.Field(143)->text(), "15.24");
    EXPECT_EQ(dialog.Field(144)->text(), "10.16");
    EXPECT_EQ(dialog.Field(165)->text(), "2.54");
    EXPECT_EQ(dialog.Field(172)->text(), "1");  // the scale is no length
    EXPECT_TRUE(Radio(dialog, 158)->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.Result().xAxisLength, 6.0f);
    EXPECT_FLOAT_EQ(dialog.Result().originY, 1.0f);
    EXPECT_EQ(dialog.Result().units, 1);
    // The profile holds inches too, with six decimals, although the field read 15.24. Writing the
    // shown number would enlarge the axis by 2.54 at each confirmed dialog.
    MemoryProfile profile;
    dialog.Result().WriteSettings(profile);
    EXPECT_EQ(profile.Find("Settings", "XAxisLength"), "6.000000");
}

TEST(DefaultsDialogTest, SwitchingTheUnitConvertsTheShownLengthsAndBack)
{
    DefaultsDialog dialog(Settings{});
    dialog.show();
    EXPECT_EQ(dialog.Field(143)->text(), "6");
    Radio(dialog, 158)->click();
    EXPECT_EQ(dialog.Field(143)->text(), "15.24");
    // The unit already in force does nothing.
    Radio(dialog, 158)->click();
    // Converting again on the second click would show 15.24 * 2.54 = 38.7096, so the dialog has to
    // compare the clicked unit with the one in force.
    EXPECT_EQ(dialog.Field(143)->text(), "15.24");
    Radio(dialog, 157)->click();
    EXPECT_EQ(dialog.Field(143)->text(), "6");
    // After the way there and back, the stored length must still be 6 inches and the unit 0, with
    // no trace of the centimetres shown in between.
    dialog.accept();
    EXPECT_FLOAT_EQ(dialog.Result().xAxisLength, 6.0f);
    EXPECT_EQ(dialog.Result().units, 0);
}

TEST(DefaultsDialogTest, AFieldOutsideItsRangeOrNotANumberIsRefusedAndTheDialogStays)
{
    struct Case {
        int control;
        const char* text;
        const char* message;
    };
    // The text is checked first as a number of the right kind, then against the field's range.
    // Control 155 shows both steps: -1 fails as not a positive integer, while 31 is one and fails
    // only against 32 to 255.
    const Case cases[] = {
        {143, "0.001", "Please enter a number between 0.01 and 300."},
        {172, "10.01", "Please enter a number between 0.1 and 10."},
        {151, "abc", "Please enter a number."},
        {145, "12pt", "Please enter an integer."},
        {155, "-1", "Please enter a positive integer."},
        // Font sizes above 0 only; symbol characters that Line Settings lists (300 would wrap).
        {145, "0", "Please enter a number between 1 and 32767."},
        {147, "-4", "Please enter a number between 1 and 32767."},
        {152, "40000", "Please enter a number between 1 and 32767."},
        {155, "300", "Please enter a number between 32 and 255."},
        {155, "31", "Please enter a number between 32 and 255."},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so that a bad text left from the case before cannot raise
        // the message instead.
        DefaultsDialog dialog(Settings{});
        dialog.show();
        dialog.Field(c.control)->setText(c.text);
        // Stays empty when no message box comes up, so a field wrongly accepted fails the
        // comparison below.
        QString shown;
        WhenModalShown([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown = box->text();
                box->accept();
            }
        });
        dialog.accept();
        EXPECT_EQ(shown.toStdString(), c.message) << c.control;
        EXPECT_TRUE(dialog.isVisible()) << c.control;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.control;
    }
}

TEST(DefaultsDialogTest, TheDefaultsCommandWritesTheConfirmedSettings)
{
    ShellFixture shell;
    shell.Start({"-e"});
    WhenModalShown([](QWidget* modal) {
        auto* dialog = dynamic_cast<DefaultsDialog*>(modal);
        // ASSERT_NE returns from the lambda only, not from the test, and needs the lambda to
        // return void.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Plotanza Defaults");
        // Dialogs are light grey with black text.
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(dialog->palette().color(QPalette::WindowText), QColor(Qt::black));
        dialog->Field(144)->setText("5");
        EXPECT_EQ(dialog->Field(173)->text(), "");
        dialog->Field(173)->setText("#");
        dialog->accept();
    });
    ASSERT_TRUE(shell.Frame().ExecuteCommand(CommandId::Defaults));
    // OK has to reach both places: the settings the running program uses and the profile that
    // keeps them.
    EXPECT_FLOAT_EQ(shell.programState.settings.yAxisLength, 5.0f);
    EXPECT_EQ(shell.profile.Find("Settings", "YAxisLength"), "5.000000");
    EXPECT_EQ(shell.programState.settings.commentPrefix, "#");
    EXPECT_EQ(shell.profile.Find("Settings", "CommentPrefix"), "#");
}

// "Fits and smoothed traces get their own colour" starts off; checked and confirmed, the program's
// settings and the profile have it on, and a smooth in the window then draws in the palette's first
// colour; the profile stays without the key while the box stays off.
TEST(DefaultsDialogTest, TheOwnColourBoxTurnsTheSettingOnAndTheNextSmoothUsesIt)
{
    ShellFixture shell;
    shell.Start({Example("damped.pnz")});
    // The first round confirms the dialog untouched. The key must then be absent from the profile,
    // not stored as "0".
    WhenModalShown([](QWidget* modal) {
        auto* dialog = dynamic_cast<DefaultsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    ASSERT_TRUE(shell.Frame().ExecuteCommand(CommandId::Defaults));
    EXPECT_FALSE(shell.profile.Find("Settings", "DerivedTraceColours").has_value());

    WhenModalShown([](QWidget* modal) {
        auto* box = modal->findChild<QCheckBox*>("174");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "&Fits and smoothed traces get their own colour");
        EXPECT_FALSE(box->isChecked());
        box->click();
        static_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(shell.Frame().ExecuteCommand(CommandId::Defaults));
    EXPECT_TRUE(shell.programState.settings.derivedTraceColours);
    EXPECT_EQ(shell.profile.Find("Settings", "DerivedTraceColours"), "1");

    AnzaDoc& graph = shell.Frame().Documents().at(0)->Doc();
    Trace* source = graph.FirstTrace();
    ASSERT_NE(source, nullptr);
    // No argument names the setting, so a palette colour on the new trace shows that the confirmed
    // choice reached the code that makes it.
    const SmoothOutcome smoothed = SmoothCommand(graph, *source, 3, shell.host);
    ASSERT_NE(smoothed.trace, nullptr);
    EXPECT_EQ(smoothed.trace->pen->GetColor(), DerivedTracePalette[0]);
}
