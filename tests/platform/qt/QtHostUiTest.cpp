// The Qt host's real dialogs: message boxes with their texts, captions, icons and buttons, the
// file dialog's filters, and the font chooser's height conversions.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/QtFonts.h"
#include "platform/qt/QtHost.h"
#include "shell/PlotanzaHost.h"
#include "support/ScratchDirectory.h"
#include "support/WhenModal.h"
#include "support/WidgetApplication.h"

// Each filter is a label and its pattern set apart by a bar, and a double bar ends the list. The
// result holds one Qt filter per pair, the label followed by its patterns in parentheses, so two
// pairs give two entries.
TEST(QtHostTest, FilterTextsBecomeNameFilters)
{
    // Blanks around the bars are dropped. The pattern *.* turns into *, because as a glob *.*
    // matches just names holding a dot, while "All Files" must list those without one too.
    EXPECT_EQ(QtNameFilters("Data Files (*.dat) | *.dat | All Files (*.*) | *.* ||"),
              (QStringList{"Data Files (*.dat)", "All Files (*)"}));
    EXPECT_EQ(QtNameFilters("PLANZA Files (*.pnz)|*.pnz|All Files (*.*)|*.*||"),
              (QStringList{"PLANZA Files (*.pnz)", "All Files (*)"}));
    // A label without its pattern in parentheses gets it added. The semicolon becomes a space, as
    // Qt separates the patterns of one filter by blanks.
    EXPECT_EQ(QtNameFilters("Pictures|*.png;*.svg||"), (QStringList{"Pictures (*.png *.svg)"}));
    // An empty text gives an empty list, not a list holding one empty filter.
    EXPECT_TRUE(QtNameFilters("").isEmpty());
}

// Message blocks until its box is answered, so the handler that inspects and presses is set up
// first and runs inside that call. What it saw is kept in locals and compared once Message has
// returned.
TEST(QtHostTest, AMessageBoxShowsTheTextCaptionIconAndButtonsAndAnswersTheButtonPressed)
{
    PlotanzaHost host;
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
        QMessageBox::Icon shownIcon;
    };
    // The rows pair each of the four button sets with a different icon, so a mix-up in either
    // mapping shows. Exclamation, for instance, must appear as Qt's Warning, and Stop as Critical.
    const Case cases[] = {
        {MessageButtons::YesNo, MessageIcon::Exclamation, QMessageBox::No, MessageAnswer::No, QMessageBox::Warning},
        {MessageButtons::YesNoCancel, MessageIcon::Question, QMessageBox::Cancel, MessageAnswer::Cancel,
         QMessageBox::Question},
        {MessageButtons::OkCancel, MessageIcon::Information, QMessageBox::Ok, MessageAnswer::Ok, QMessageBox::Information},
        {MessageButtons::Ok, MessageIcon::Stop, QMessageBox::Ok, MessageAnswer::Ok, QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        WhenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttonCount = int(box->buttons().size());
            // The click closes the box and lets Message return, so everything read from the box
            // comes before it.
            box->button(c.press)->click();
        });
        // The empty second argument means no caption was given, and the box then bears the
        // program's title.
        EXPECT_EQ(host.Message("Save changes to Planza1?", {}, c.buttons, c.icon), c.answer);
        EXPECT_EQ(title, "Plotanza");
        EXPECT_EQ(text, "Save changes to Planza1?");
        EXPECT_EQ(icon, c.shownIcon);
        // Ok has one button, YesNoCancel three, and the two sets left, YesNo and OkCancel, two
        // each.
        EXPECT_EQ(buttonCount, c.buttons == MessageButtons::Ok ? 1 : c.buttons == MessageButtons::YesNoCancel ? 3 : 2);
    }
    // A caption given is shown instead of the title; Escape on Yes/No answers No.
    QString title;
    // Closing by reject() clicks none of the box's buttons, yet Message still has to come back
    // with one of the answers the caller offered.
    WhenModalShown([&](QWidget* modal) {
        title = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(host.Message("x", "/data/a.dat", MessageButtons::YesNo, MessageIcon::Warning), MessageAnswer::No);
    EXPECT_EQ(title, "/data/a.dat");
}

// What a message shows is UTF-8: paths and file names as they are, whatever the code page holds.
TEST(QtHostTest, MessageTextsCaptionsAndDetailsAreUtf8)
{
    PlotanzaHost host;
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows:
    // unsplit, the "e" of "es" would be read as part of the number.
    const std::string path = "/tmp/Donn\xC3\xA9" "es/\xE6\x95\xB0\xE6\x8D\xAE/\xC3\xA9.dat";
    QString title, text, detail;
    WhenModalShown([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        detail = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    // The answer is of no interest here. The last argument is the detail, which the box shows as
    // its informative text, apart from the main text.
    host.Message("Save changes to \xE5\x9B\xBE.pnz?", path, MessageButtons::Ok, MessageIcon::Warning,
                 "cannot open " + path + ": No such file or directory");
    const QString shownPath = QString::fromUtf8("/tmp/Donn\u00e9es/\u6570\u636e/\u00e9.dat");
    EXPECT_EQ(title, shownPath);
    EXPECT_EQ(text, QString::fromUtf8("Save changes to \u56fe.pnz?"));
    EXPECT_EQ(detail, "cannot open " + shownPath + ": No such file or directory");
}

// The dialog is cancelled, so the path's side of the contract seen here is the empty optional. The
// filters and the suffix are copied out while the dialog is still up.
TEST(QtHostTest, TheSaveDialogHasTheFiltersAndDefaultExtensionAndReturnsThePath)
{
    PlotanzaHost host;
    FileDialogRequest request;
    request.open = false;
    request.filter = "Text Files (*.txt) | *.txt | All Files (*.*) | *.*||";
    // Given in capitals, the extension must reach the dialog as "txt", so that a name typed
    // without one gets a lower-case ending.
    request.defaultExtension = "TXT";
    request.initialFile = "Output.txt";
    request.options = FileDialogOption::OverwritePrompt;
    QStringList filters;
    QString suffix;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->reject();
    });
    EXPECT_FALSE(host.ChooseFile(request).has_value());
    EXPECT_EQ(filters, (QStringList{"Text Files (*.txt)", "All Files (*)"}));
    EXPECT_EQ(suffix, "txt");
}

// A request's check box shows under the name with the state given, and its state comes back with
// the chosen file (an Export's "Crop to the drawn objects").
TEST(QtHostTest, TheFileDialogsCheckBoxShowsTheStateAndGivesItBack)
{
    PlotanzaHost host;
    ScratchDirectory folder;
    FileDialogRequest request;
    request.open = false;
    request.initialDirectory = folder.Path();
    request.initialFile = "page.png";
    request.checkBox = "C&rop to the drawn objects";
    bool checked = false;
    // The request carries a pointer, not a value: the state is read from it when the dialog opens
    // and written back through it on acceptance, so the variable must outlive ChooseFile.
    request.checked = &checked;
    WhenModalShown([&](QWidget* modal) {
        auto* box = modal->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        // The ampersand stays in the text, since Qt uses it to mark the letter of the keyboard
        // shortcut.
        EXPECT_EQ(box->text(), "C&rop to the drawn objects");
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->isVisible());
        // The click turns the box from false to true, so the true checked for at the end can only
        // come from the dialog. Accepting then takes the name already filled in, page.png.
        box->click();
        static_cast<QDialog*>(modal)->accept();
    });
    const std::optional<std::string> chosen = host.ChooseFile(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(checked);
}

// A negative height is the size of the characters in pixels, and the second argument is the
// screen's dots per inch. The first half goes from a description to a QFont, the second from a
// chosen QFont back to a description.
TEST(QtHostTest, FontHeightsInScreenPixelsConvertToAndFromTheChooser)
{
    // Weight, slant and rotation are set to unusual values on purpose. On the way back the same
    // description is the base, which shows what the chosen font replaces (700 becomes 400, italic
    // 1 becomes 0) and what is left as it was.
    FontDescription description = FontDescription::Make(-16, "Liberation Sans");
    description.SetWeight(700);
    description.SetItalic(1);
    description.SetEscapement(900);
    const QFont font = FontFromDescription(description, 96);
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());

    QFont chosen("Liberation Sans");
    chosen.setPointSizeF(12);
    chosen.setUnderline(true);
    const FontDescription back = DescriptionFromFont(chosen, 96, description);
    EXPECT_EQ(back.Height(), -16);  // -(12 pt x 96 / 72)
    EXPECT_EQ(back.Width(), 0);
    EXPECT_EQ(back.Weight(), 400);
    EXPECT_EQ(back.Italic(), 0);
    EXPECT_EQ(back.Underline(), 1);
    EXPECT_EQ(back.Escapement(), 900);  // the caller's rotation is kept
    EXPECT_EQ(back.FaceName(), "Liberation Sans");
    // The same 12 points at twice the resolution: 12 x 192 / 72 = 32 pixels.
    EXPECT_EQ(DescriptionFromFont(chosen, 192, description).Height(), -32);
}

TEST(QtHostTest, TheFontChooserReturnsTheSizeInTenthsAndTheColour)
{
    PlotanzaHost host;
    // The two sizes agree at 96 dots per inch: 16 pixels are 16 x 72 / 96 = 12 points, or 120
    // tenths.
    FontChoice initial{FontDescription::Make(-16, "Liberation Sans"), 120, MakeColor(0, 0, 0)};
    WhenModalShown([](QWidget* modal) {
        // The colour list is found by its object name "color", so renaming that widget in the
        // chooser breaks this test.
        auto* colors = modal->findChild<QComboBox*>("color");
        ASSERT_NE(colors, nullptr);
        colors->setCurrentIndex(colors->findText("Red"));
        qobject_cast<QDialog*>(modal)->accept();
    });
    const std::optional<FontChoice> chosen = host.ChooseFont(initial);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->pointSizeTenths, 120);
    EXPECT_EQ(chosen->color, MakeColor(255, 0, 0));
    EXPECT_EQ(chosen->font.FaceName(), "Liberation Sans");
}

// The list can only show an installed family, but accepting without a change must not rewrite the
// face name: "Liberation Sans" is listed while "Arial" comes back. Otherwise just confirming the
// dialog would alter the font asked for.
TEST(QtHostTest, AFaceKnownBySubstitutionIsListedAsItsFamilyAndKeptWhenUnchanged)
{
    RegisterDocumentFonts();
    PlotanzaHost host;
    FontChoice initial{FontDescription::Make(-16, "Arial"), 120, MakeColor(0, 0, 0)};
    QString listed;
    WhenModalShown([&](QWidget* modal) {
        // The QFontDialog is looked up as a child of the modal window, which is therefore a dialog
        // built around it.
        listed = modal->findChild<QFontDialog*>()->currentFont().family();
        qobject_cast<QDialog*>(modal)->accept();
    });
    const std::optional<FontChoice> chosen = host.ChooseFont(initial);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(listed, "Liberation Sans");
    EXPECT_EQ(chosen->font.FaceName(), "Arial");
    EXPECT_EQ(chosen->font.Height(), -16);
}

namespace {
// The program's visible progress dialog, or null.
QProgressDialog* VisibleProgressDialog()
{
    // The list of top-level widgets includes hidden ones, so a dialog that exists but has not
    // shown itself yet must be told apart by isVisible().
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}
}

TEST(QtHostTest, ProgressShowsOnlyForLongWorkAndCancelStopsIt)
{
    PlotanzaHost host;
    {
        // Work done within a few milliseconds shows nothing.
        const std::unique_ptr<Progress> progress = host.ShowProgress("Fitting short...");
        for (int done = 0; done <= 100; ++done)
            EXPECT_TRUE(progress->Advance(done, 100));
        // The progress object is still alive here, so null means that its dialog stayed hidden,
        // not that it was already destroyed.
        EXPECT_EQ(VisibleProgressDialog(), nullptr);
    }
    const std::unique_ptr<Progress> progress = host.ShowProgress("Fitting long...");
    // Work going at 1 % in 20 ms, two seconds in all: shown as soon as the dialog's estimate of
    // the whole passes ProgressShowAfter, long before the end.
    QProgressDialog* shown = nullptr;
    int done = 0;
    for (; done < 100 && !shown; ++done) {
        ASSERT_TRUE(progress->Advance(done, 100));
        // The wait also runs the event loop, which the dialog needs to paint.
        QTest::qWait(20);
        shown = VisibleProgressDialog();
    }
    ASSERT_NE(shown, nullptr);
    // The counter is raised once more after the pass that found the dialog: found in the first
    // pass it would be 1, so more than 1 means it did not show at once. Less than 50 keeps it
    // within the first half of the steps.
    EXPECT_GT(done, 1);
    EXPECT_LT(done, 50);
    EXPECT_EQ(shown->labelText(), "Fitting long...");
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    // The dialog's push button is Cancel. The click only records the wish; the work learns of it
    // when its next Advance answers false.
    shown->findChild<QPushButton*>()->click();
    EXPECT_FALSE(progress->Advance(done, 100));
}

// Work that ends before its dialog was due, followed at once by a modal loop (the message box of
// a failed export): the dialog, only deleted when control is back in the outer loop, must not
// show itself when its time comes.
TEST(QtHostTest, ProgressEndedBeforeItShowedStaysHiddenDuringALaterModalLoop)
{
    PlotanzaHost host;
    QProgressDialog* shownLater = nullptr;
    // The work has to run inside an event loop, as in the program: an object given to
    // deleteLater() goes when control returns to the loop it was called from, not in a loop nested
    // within it.
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        {
            const std::unique_ptr<Progress> progress = host.ShowProgress("Exporting...");
            ASSERT_TRUE(progress->Advance(1, 100));
        }
        QEventLoop modal;
        // Three times the delay leaves the dialog's own timer ample time to fire while this inner
        // loop runs. The look is taken before quit(), with the outer loop still waiting.
        QTimer::singleShot(3 * ProgressShowAfter, &modal, [&] {
            shownLater = VisibleProgressDialog();
            modal.quit();
        });
        modal.exec();
        outer.quit();
    });
    outer.exec();
    EXPECT_EQ(shownLater, nullptr);
}
