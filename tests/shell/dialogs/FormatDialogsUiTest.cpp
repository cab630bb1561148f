// The format dialogs on a real graph: each opened by the core's edit operation of an axis, title
// or trace, typed into and confirmed or cancelled, with the model checked afterwards.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

#include "axes/Axis.h"
#include "axes/AxisTitle.h"
#include "data/DataTextDescription.h"
#include "document/VisibleOLE.h"
#include "model/ProgramState.h"
#include "shell/PlotanzaDialogs.h"
#include "support/MemoryProfile.h"
#include "support/GraphPageTest.h"
#include "support/WhenModal.h"
#include "support/WidgetApplication.h"

namespace {
// Finds a control by its object name, the dialog id written in decimal, and by its type: asking
// for a QLineEdit when the id belongs to a QComboBox finds nothing. The null check records a
// failure but does not stop the test, so the id has to exist in the dialog with that type before
// the reference is used.
template <class T = QLineEdit>
T& Control(QWidget& dialog, int id)
{
    T* control = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return *control;
}

// Replaces the field's text through key events rather than setText(), so the line edit reports a
// user's edit and the dialog's reactions to typing run too, such as clearing an "automatic" box.
// An empty text leaves the field blank.
void Type(QWidget& dialog, int id, const QString& text)
{
    QLineEdit& field = Control(dialog, id);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

// click() works synchronously: it toggles a checkable button, and if the press opens a modal
// dialog it returns once that one is closed. Whatever has to answer such a dialog must therefore
// be set up with WhenShown before the press. In the tests below id 1 confirms a dialog and id 2
// cancels it.
void Press(QWidget& dialog, int id) { Control<QAbstractButton>(dialog, id).click(); }

// Presses OK expecting a refusal: the message shown; the dialog must stay open.
QString PressRefusedOk(QDialog& dialog)
{
    // Stays empty if no message box appears, so the caller's comparison with the expected text
    // fails.
    QString shown;
    // Set up before the press, because the message box blocks inside it; the handler reads the
    // text and closes the box so that Press can return.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    Press(dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    return shown;
}

// The edit operations run their dialog modally and return its outcome, true for OK and false for
// Cancel. Each test therefore first hands WhenShown the steps to perform in the dialog, then calls
// the operation, and checks the model after it has returned.
class FormatDialogsTest : public GraphPageTest {
protected:
    // Uses dialogs, which is declared before program and so is already constructed here.
    FormatDialogsTest() : program(dialogs.With(host)) {}

    // A trace on new axes over a file of three columns: 2 5 9, 10 40 20, 5 6 7.
    Trace& AddTrace(const std::string& name = "T")
    {
        // The name serves for both the data file and the trace. Tests that add several traces to
        // the one document pass different names, since a name in use is refused by the dialogs.
        Trace& trace = Append(Trace::MakeWithNewAxes(&view, AddFile(name + ".dat", "2 10 5\n5 40 6\n9 20 7\n")));
        trace.name = name;
        document.Refresh();
        return trace;
    }

    // Members are constructed in this order: dialogs takes profile, and program is made from
    // dialogs, so the three declarations cannot be swapped. The tests change
    // programState.settings.units after construction and expect the next dialog to follow.
    MemoryProfile profile;
    PlotanzaDialogs dialogs{host, programState.settings, profile};
    Dialogs program;
};
}

TEST_F(FormatDialogsTest, FormatAxesShowsAndStoresLengthsInTheUnitAndKeepsItsTextsWhole)
{
    // One pass per unit: 0 is inches, 1 is centimetres. The model holds inches in both, so the
    // shown and typed texts are in the unit and the stored value is not.
    struct Case {
        int units;
        const char* shownLength;
        const char* typed;
        float stored;
    };
    // In centimetres 6 inches show as 6 * 2.54 = 15.24, and a typed 10 is stored as 10 / 2.54 =
    // 3.937008.
    for (const Case c : {Case{0, "6", "4.5", 4.5f}, Case{1, "15.24", "10", 3.937008f}}) {
        programState.settings.units = c.units;
        Trace& trace = AddTrace("T" + std::to_string(c.units));
        Axis& axis = *trace.xAxis;
        axis.length = 6.0f;
        WhenShown<QDialog>([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Format Axes");
            EXPECT_EQ(Control(dialog, 111).text(), c.shownLength);
            // The two labels give the smallest and largest value of the trace's X column, 2 5 9.
            EXPECT_EQ(Control<QLabel>(dialog, 301).text(), "2");
            EXPECT_EQ(Control<QLabel>(dialog, 302).text(), "9");
            EXPECT_EQ(Control<QCheckBox>(dialog, 107).checkState(), Qt::Checked);
            Type(dialog, 111, c.typed);
            // A name of its own for each pass, as the axis of the first pass is still in the
            // document during the second.
            Type(dialog, 108, QString("Time %1").arg(c.units));
            Press(dialog, 1);
        });
        // The steps above run inside this call, while the dialog is open.
        EXPECT_TRUE(axis.EditProperties(program));
        EXPECT_NEAR(axis.length, c.stored, 1e-5) << c.units;
        EXPECT_EQ(axis.name, "Time " + std::to_string(c.units));
    }
}

TEST_F(FormatDialogsTest, FormatAxesRefusesEqualLimitsAndUsedNamesAndCancelRestoresTheAutoLayout)
{
    Trace& trace = AddTrace();
    Axis& axis = *trace.yAxis;
    // With automatic limits off, the axis keeps 0 and 100 as set here, which gives Cancel
    // something definite to restore.
    axis.autoLimits = 0;
    axis.start = 0.0;
    axis.end = 100.0;
    axis.ComputeScale();
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(Control<QCheckBox>(dialog, 107).checkState(), Qt::Unchecked);
        EXPECT_EQ(Control(dialog, 1105).text(), "100");
        // Equal limits would leave the axis without a range, so OK is refused and the focus goes
        // to the starting limit, although the ending one was typed last.
        Type(dialog, 1104, "5");
        Type(dialog, 1105, "5");
        EXPECT_EQ(PressRefusedOk(dialog), "Starting and ending limits can not be the same");
        EXPECT_EQ(dialog.focusWidget(), &Control(dialog, 1104));
        // Mends the limits first, so that the next refusal can come from the name alone. "T" is
        // the name of the trace: an axis may not take the name of another kind of object either.
        Type(dialog, 1105, "50");
        Type(dialog, 108, "T");
        EXPECT_EQ(PressRefusedOk(dialog), "T  is already in use.  Choose another name.");
        EXPECT_EQ(dialog.focusWidget(), &Control(dialog, 108));
        // Auto lays the axis out at once; Cancel puts everything back.
        Press(dialog, 107);
        EXPECT_EQ(Control<QCheckBox>(dialog, 107).checkState(), Qt::Checked);
        // The model has already changed while the dialog is still open, so Cancel has to undo it
        // and cannot merely discard the fields.
        EXPECT_EQ(axis.autoLimits, 1);
        Press(dialog, 2);
    });
    EXPECT_FALSE(axis.EditProperties(program));
    // Neither the automatic layout nor the typed 5 and 50 survive.
    EXPECT_EQ(axis.autoLimits, 0);
    EXPECT_EQ(axis.start, 0.0);
    EXPECT_EQ(axis.end, 100.0);
}

TEST_F(FormatDialogsTest, FormatAxesTypingAStartNotAboveZeroDisablesLogAndOkLeavesTheAxisLinear)
{
    Trace& trace = AddTrace();
    Axis& axis = *trace.yAxis;
    axis.autoLimits = 0;
    axis.start = 1.0;
    axis.end = 100.0;
    // Log needs limits above zero; 1 and 100 allow it, so the dialog opens with the box enabled
    // and checked.
    axis.SetLogScale(1);
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_TRUE(Control<QCheckBox>(dialog, 117).isEnabled());
        EXPECT_TRUE(Control<QCheckBox>(dialog, 117).isChecked());
        // The box reacts to the typing itself, before OK. The test does not uncheck it: OK has to
        // store a linear axis because the start is 0.
        Type(dialog, 1104, "0");
        EXPECT_FALSE(Control<QCheckBox>(dialog, 117).isEnabled());
        Press(dialog, 1);
    });
    EXPECT_TRUE(axis.EditProperties(program));
    EXPECT_EQ(axis.logScale, 0);
    EXPECT_EQ(axis.start, 0.0);
}

TEST_F(FormatDialogsTest, FormatAxesOpensWithLogDisabledWhenALimitIsZero)
{
    Trace& trace = AddTrace();
    Axis& axis = *trace.yAxis;
    axis.autoLimits = 0;
    // A zero start is enough to rule out log from the moment the dialog opens, without any typing.
    axis.start = 0.0;
    axis.end = 100.0;
    axis.ComputeScale();
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, 117).isEnabled());
        Press(dialog, 1);
    });
    EXPECT_TRUE(axis.EditProperties(program));
    EXPECT_EQ(axis.logScale, 0);
}

TEST_F(FormatDialogsTest, FormatTicksRefusesAZeroSpacingAndAnIntervalBelowOneAndStoresLengthsInInches)
{
    programState.settings.units = 1;
    Trace& trace = AddTrace();
    Axis& axis = *trace.xAxis;
    // A copy, not a reference: the edit changes axis.ticks and the untouched fields are compared
    // with their earlier values.
    const tickstruct before = axis.ticks;
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("Format Ticks- ") + QString::fromStdString(axis.name));
        EXPECT_TRUE(Control<QCheckBox>(dialog, 833).isChecked());
        // Typing a spacing turns the automatic ticks off at once, even when the number is one that
        // OK will refuse.
        Type(dialog, 814, "0");
        EXPECT_FALSE(Control<QCheckBox>(dialog, 833).isChecked());
        EXPECT_EQ(PressRefusedOk(dialog), "Please enter a number other than 0.");
        EXPECT_EQ(dialog.focusWidget(), &Control(dialog, 814));
        // Each refused field is corrected before the next is spoiled, so that each message has a
        // single cause.
        Type(dialog, 814, "0.5");
        Type(dialog, 815, "0");
        EXPECT_EQ(PressRefusedOk(dialog), "Please enter a positive integer.");
        EXPECT_EQ(dialog.focusWidget(), &Control(dialog, 815));
        Type(dialog, 815, "2");
        // In centimetres: 0.508 / 2.54 = 0.2 inch, the major length expected below.
        Type(dialog, 820, "0.508");
        Press(dialog, 832);
        Press(dialog, 1);
    });
    EXPECT_TRUE(axis.EditTicks(program));
    EXPECT_EQ(axis.ticks.autoTicks, 0);
    // The spacing is in the axis's own values, not a length, so it is stored as typed although the
    // unit is centimetres; 0.5 is exact in binary and can be compared directly.
    EXPECT_EQ(axis.ticks.spacing, 0.5);
    EXPECT_EQ(axis.ticks.labelInterval, 2);
    EXPECT_NEAR(axis.ticks.majorLength, 0.2f, 1e-6);
    // The minor length was shown in centimetres but not edited, and must come back as it was.
    EXPECT_FLOAT_EQ(axis.ticks.minorLength, before.minorLength);
    EXPECT_EQ(axis.ticks.showLabels, 0);
}

TEST_F(FormatDialogsTest, FormatTicksAutoDigitsBlanksTheDigitsAndAutomaticTicksPreviewsTheLayout)
{
    Trace& trace = AddTrace();
    Axis& axis = *trace.xAxis;
    const tickstruct before = axis.ticks;
    WhenShown<QDialog>([&](QDialog& dialog) {
        Press(dialog, 825);  // automatic digits off: the stored count shows
        EXPECT_EQ(Control(dialog, 824).text(), QString::number(before.digits));
        Press(dialog, 825);
        // The blank is three spaces, not an empty text.
        EXPECT_EQ(Control(dialog, 824).text(), "   ");
        // Typed values for the automatic layout to overwrite; the spacing of 3 also unchecks box
        // 833, so the press below checks it again.
        Type(dialog, 814, "3");
        Type(dialog, 822, "9");
        Press(dialog, 833);
        EXPECT_TRUE(Control<QCheckBox>(dialog, 833).isChecked());
        // The preview returns to the spacing the axis had before. Cutting it to an int works while
        // the automatic spacing for this data is a whole number; data giving a fractional one
        // would need another comparison.
        EXPECT_EQ(Control(dialog, 814).text().toStdString(), std::to_string(int(before.spacing)));
        Press(dialog, 2);
    });
    EXPECT_FALSE(axis.EditTicks(program));
    // Cancel drops both the typed values and the previewed layout.
    EXPECT_EQ(axis.ticks.spacing, before.spacing);
    EXPECT_EQ(axis.ticks.labelOffsetX, before.labelOffsetX);
}

TEST_F(FormatDialogsTest, AxisTitleStoresTheDistanceInInchesAndRefusesOneOutOfRange)
{
    programState.settings.units = 1;
    Trace& trace = AddTrace();
    Axis& axis = *trace.yAxis;
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Axis Title");
        Type(dialog, 138, "Pressure");
        // The range applies to the number as typed, not to the inches: 12 cm is about 4.72 inches,
        // within 10, and is still refused.
        Type(dialog, 141, "12");
        EXPECT_EQ(PressRefusedOk(dialog), "Please enter a number between -10 and 10.");
        // Text that is no number gets a message of its own, different from the one for the range.
        Type(dialog, 141, "x");
        EXPECT_EQ(PressRefusedOk(dialog), "Please enter a number.");
        EXPECT_EQ(dialog.focusWidget(), &Control(dialog, 141));
        Type(dialog, 141, "1.0");
        Press(dialog, 1);
    });
    EXPECT_TRUE(axis.EditTitle(program));
    // Stops the test here if OK made no title, as the next lines read through the pointer.
    ASSERT_NE(axis.title, nullptr);
    EXPECT_EQ(axis.title->text, "Pressure");
    EXPECT_NEAR(axis.title->distance, 0.3937f, 1e-4);
    // Opens the dialog again to check the way back: the stored 0.3937 inch is shown as 1, without
    // the typed ".0".
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(Control(dialog, 141).text(), "1");
        Press(dialog, 2);
    });
    EXPECT_FALSE(axis.EditTitle(program));
}

TEST_F(FormatDialogsTest, FileSettingsOffersEveryColumnRefusesAUsedNameAndOkTakesTheChoices)
{
    programState.settings.units = 1;
    Trace& other = AddTrace("Other");
    Trace& trace = AddTrace();
    Axis* const xAxis = trace.xAxis;
    WhenShown<QDialog>([&](QDialog& dialog) {
        QComboBox& xColumn = Control<QComboBox>(dialog, 1101);
        // The three columns of the file and column 0 in front of them.
        EXPECT_EQ(xColumn.count(), 4);
        EXPECT_EQ(Control<QLabel>(dialog, 1100).text(), "3");
        EXPECT_EQ(Control<QLabel>(dialog, 426).text(), "3");
        // Column 0 is the point numbers 1 .. 3.
        xColumn.setCurrentIndex(0);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to make the dialog refresh what depends on the column.
        emit xColumn.activated(0);
        EXPECT_EQ(Control<QLabel>(dialog, 306).text(), "1");
        EXPECT_EQ(Control<QLabel>(dialog, 303).text(), "3");
        // Another X axis shows its origin in centimetres.
        QComboBox& xAxes = Control<QComboBox>(dialog, 410);
        // Moved while the dialog is open but before the axis is chosen: the origin is expected as
        // it is at the choice, 2 * 2.54 = 5.08.
        other.xAxis->x = 2.0f;
        xAxes.setCurrentIndex(xAxes.findText(QString::fromStdString(other.xAxis->name)));
        emit xAxes.activated(xAxes.currentIndex());
        EXPECT_EQ(Control(dialog, 423).text(), "5.08");
        Type(dialog, 406, "Other");
        EXPECT_EQ(PressRefusedOk(dialog), "Other  is already in use.  Choose another name.");
        EXPECT_EQ(dialog.focusWidget(), &Control(dialog, 406));
        Type(dialog, 406, "Renamed");
        Press(dialog, 110);
        Press(dialog, 1);
    });
    EXPECT_TRUE(trace.EditProperties(program));
    EXPECT_EQ(trace.name, "Renamed");
    EXPECT_EQ(trace.xColumnNumber, 0);
    EXPECT_EQ(trace.xAxis, other.xAxis);
    EXPECT_NE(trace.xAxis, xAxis);
    // The origin taken over from the other axis, back in inches: 5.08 / 2.54 = 2. The tolerance
    // allows for the conversion.
    EXPECT_NEAR(trace.x, 2.0f, 1e-5);
    EXPECT_EQ(trace.sortOnX, 1);
}

// Opened for a data file just read, File Settings shows how its first lines were read (each value
// of a row under its column, apart from the line as it stands, no two columns touching) and names
// the columns after the words above the first row.
TEST_F(FormatDialogsTest, FileSettingsOfOpenDataFileShowsHowTheFileWasRead)
{
    Trace& trace = AddTrace();
    const std::string text = "# run\nt u v\n2 10 5\n5\tvolt 40 6\n9 20 7\n";
    DataFilePreview preview;
    // The description pulls its bytes through a callback by offset and count, so a string can
    // stand in for a file here.
    preview.head = DescribeDataHead([&](uint64_t offset, char* bytes, size_t count) { text.copy(bytes, count, offset); },
                                    text.size(), "#");
    preview.rowCount = 3;
    WhenShown<QDialog>([&](QDialog& dialog) {
        auto* lines = dialog.findChild<QTreeWidget*>("preview");
        ASSERT_NE(lines, nullptr);
        // One item for each line of the text, the comment and the title line included, not just
        // the three rows of data.
        ASSERT_EQ(lines->topLevelItemCount(), 5);
        QStringList headers;
        for (int column = 0; column < lines->columnCount(); ++column)
            headers << lines->headerItem()->text(column);
        // The first two columns describe the line, so column n of the file is at index n + 1, and
        // the line as it stands comes last.
        EXPECT_EQ(headers, (QStringList{"Line", "Read as", "1: t", "2: u", "3: v", "Text"}));
        EXPECT_EQ(lines->topLevelItem(0)->text(1), "comment line, skipped");
        EXPECT_EQ(lines->topLevelItem(0)->text(2), "");
        EXPECT_EQ(lines->topLevelItem(1)->text(5), "t u v");
        const QTreeWidgetItem& moved = *lines->topLevelItem(3);
        EXPECT_EQ(moved.text(0), "4");
        EXPECT_EQ(moved.text(1), "row 2 (words skipped, numbers moved left)");
        EXPECT_EQ((QStringList{moved.text(2), moved.text(3), moved.text(4)}), (QStringList{"5", "40", "6"}));
        EXPECT_EQ(moved.text(5), "5       volt 40 6");  // the tab as far as the next stop of 8
        // Each column but the wrapping "Read as" holds every text of it and a gap of three
        // characters beside.
        const QFontMetrics metrics(lines->font());
        // Measured in the list's own font, so the check does not depend on which font the machine
        // provides.
        const int gap = 3 * metrics.horizontalAdvance(QLatin1Char(' '));
        for (int column : {0, 2, 3, 4})
            for (int i = 0; i < lines->topLevelItemCount(); ++i)
                EXPECT_GE(lines->columnWidth(column), metrics.horizontalAdvance(lines->topLevelItem(i)->text(column)) + gap)
                    << "column " << column << ", line " << i + 1;
        EXPECT_EQ(dialog.findChild<QLabel*>("previewSummary")->text(), "rows: 3, columns: 3, first line of data: 3");
        QComboBox& yColumn = Control<QComboBox>(dialog, 1103);
        // Column 0 is the point numbers and has no title in the file, so it keeps its bare number.
        EXPECT_EQ(yColumn.itemText(0), "0");
        EXPECT_EQ(yColumn.itemText(2), "2: u");
        // No activated signal this time: OK must read the choice from the box itself, not from
        // what a signal last reported.
        yColumn.setCurrentIndex(3);
        Press(dialog, 1);
    });
    // The preview is passed by address and has to live until the dialog is closed.
    EXPECT_TRUE(trace.EditProperties(program, &preview));
    EXPECT_EQ(trace.yColumnNumber, 3);
    // Without a preview the dialog is as it always was.
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QTreeWidget*>("preview"), nullptr);
        EXPECT_EQ(Control<QComboBox>(dialog, 1103).itemText(2), "2");
        Press(dialog, 2);
    });
    EXPECT_FALSE(trace.EditProperties(program));
}

TEST_F(FormatDialogsTest, FileSettingsCancelAfterNewKeepsTheAxisButTheTraceOnItsOldOne)
{
    Trace& trace = AddTrace();
    Axis* const xAxis = trace.xAxis;
    // Counted before the dialog opens, to tell afterwards whether the new axis stayed in the
    // document.
    const size_t objects = document.objects.GetCount();
    WhenShown<QDialog>([&](QDialog& dialog) {
        // "Edit..." with no axis selected does nothing.
        Control<QComboBox>(dialog, 412).setCurrentIndex(-1);
        // The press returns at once, and the active modal widget is still this dialog, which shows
        // that no second one was opened.
        Press(dialog, 417);
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        // A handler within a handler: the dialog of the new axis runs inside the press of 414
        // below, so its steps must be ready before that press.
        WhenShown<QDialog>([&](QDialog& format) {
            EXPECT_EQ(format.windowTitle(), "Format Axes");
            Type(format, 108, "Fresh");
            Press(format, 1);
        });
        Press(dialog, 414);
        // The new axis is chosen at once in the list it was made from, and is on offer in the
        // other axis list too.
        EXPECT_EQ(Control<QComboBox>(dialog, 410).currentText(), "Fresh");
        EXPECT_EQ(Control<QComboBox>(dialog, 412).findText("Fresh") >= 0, true);
        Type(dialog, 406, "Changed");
        Press(dialog, 2);
    });
    EXPECT_FALSE(trace.EditProperties(program));
    // Cancel takes back what was chosen for the trace, not the axis already made: one object more,
    // while the trace keeps its axis and its name.
    EXPECT_EQ(document.objects.GetCount(), objects + 1);
    EXPECT_EQ(trace.xAxis, xAxis);
    EXPECT_EQ(trace.name, "T");
}

TEST_F(FormatDialogsTest, LineSettingsPatternsAreThinAWidthIsSolidAndOkMakesThePen)
{
    struct Case {
        int units;
        const char* width;
        int penWidth;
        float lineWidth;
    };
    // The pen's width is in thousandths of an inch: 0.5 inch gives 500, and 1 cm is 0.3937008
    // inch, rounded to 394. The trace's lineWidth keeps the unrounded inches.
    for (const Case c : {Case{0, "0.5", 500, 0.5f}, Case{1, "1", 394, 0.3937008f}}) {
        programState.settings.units = c.units;
        Trace& trace = AddTrace("L" + std::to_string(c.units));
        WhenShown<QDialog>([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Line Settings");
            QComboBox& type = Control<QComboBox>(dialog, 903);
            // Type 1 is a pattern and forces the thin line, width 0 with box 907 checked. Typing a
            // width then does the reverse: the box is cleared and the type goes back to 0, solid.
            type.setCurrentIndex(1);
            emit type.activated(1);
            EXPECT_EQ(Control(dialog, 904).text(), "0");
            EXPECT_TRUE(Control<QCheckBox>(dialog, 907).isChecked());
            Type(dialog, 904, "0.02");
            EXPECT_FALSE(Control<QCheckBox>(dialog, 907).isChecked());
            EXPECT_EQ(type.currentIndex(), 0);
            // Switching parts keeps the five types once.
            Press(dialog, 910);
            Press(dialog, 911);
            Press(dialog, 909);
            EXPECT_EQ(type.count(), 5);
            Type(dialog, 904, c.width);
            Press(dialog, 1);
        });
        EXPECT_TRUE(trace.EditLine(program));
        ASSERT_TRUE(trace.pen.has_value());
        EXPECT_EQ(trace.pen->Style(), 0);
        EXPECT_EQ(trace.pen->Width(), c.penWidth) << c.units;
        EXPECT_NEAR(trace.lineWidth, c.lineWidth, 1e-6) << c.units;
        // The last part pressed was 909, the line alone, so no symbol font may be left on the
        // trace.
        EXPECT_FALSE(trace.symbolFont.has_value());
    }
}

// The list holds every code 32 .. 255 once, the font's named shapes first (Wingdings: circle 108,
// open circle 161, square 110, ...), each glyph drawn in the trace's symbol colour; the stored
// character is the chosen code.
TEST_F(FormatDialogsTest, LineSettingsListsTheSymbolsInTheSymbolFontAndLineRemovesThem)
{
    Trace& trace = AddTrace();
    trace.symbolFont = FontDescription::Make(-150, "Wingdings");
    trace.symbolChar = 108;
    trace.symbolColor = MakeColor(200, 0, 0);
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_TRUE(Control<QAbstractButton>(dialog, 911).isChecked());
        QComboBox& symbols = Control<QComboBox>(dialog, 913);
        // Codes 32 to 255 are 256 - 32 = 224 entries. Together with 224 distinct values and the
        // bounds 32 and 255 below, this proves that no code is missing or repeated.
        EXPECT_EQ(symbols.count(), 224);
        std::set<int> codes;
        for (int i = 0; i < symbols.count(); ++i)
            codes.insert(symbols.itemData(i).toInt());
        EXPECT_EQ(codes.size(), 224u);
        EXPECT_EQ(*codes.begin(), 32);
        EXPECT_EQ(*codes.rbegin(), 255);
        // Wine's Wingdings has no star (171) nor cross (251): those are not among the shapes.
        const std::pair<int, const char*> first[] = {
            {108, "circle"}, {161, "open circle"}, {110, "square"}, {111, "open square"}, {117, "diamond"}};
        for (int i = 0; i < int(std::size(first)); ++i) {
            EXPECT_EQ(symbols.itemData(i).toInt(), first[i].first) << i;
            EXPECT_EQ(symbols.itemText(i), first[i].second) << i;
        }
        // Then the glyphs the font has, in code order, then the codes it lacks.
        EXPECT_EQ(symbols.itemText(int(std::size(first))), "32");
        // Right after 32 comes 71, because the font used here has no glyphs for the codes between;
        // those are listed further down. The expected order thus depends on the installed font.
        EXPECT_EQ(symbols.itemText(int(std::size(first)) + 1), "71");
        EXPECT_EQ(symbols.itemText(symbols.count() - 1), "255");
        EXPECT_EQ(symbols.currentData().toInt(), 108);
        // The circle's glyph is drawn, in the symbol colour.
        const QImage glyph = symbols.itemIcon(0).pixmap(symbols.iconSize()).toImage();
        // Counts exact matches, so the blended pixels at the edge of the glyph do not count. More
        // than a sixteenth of the icon must match, which for 32 by 32 pixels would mean more than
        // 64.
        int coloured = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                coloured += glyph.pixelColor(x, y) == QColor(200, 0, 0);
        EXPECT_GT(coloured, glyph.width() * glyph.height() / 16);
        EXPECT_EQ(Control<QLabel>(dialog, 828).text(), "Wingdings");
        // Looks the entry up by its code, as its position depends on the glyphs the font has.
        symbols.setCurrentIndex(symbols.findData(32));
        Press(dialog, 1);
    });
    EXPECT_TRUE(trace.EditLine(program));
    EXPECT_EQ(trace.symbolChar, 32);
    ASSERT_TRUE(trace.symbolFont.has_value());
    // Choosing another character leaves the size of the font as it was.
    EXPECT_EQ(trace.symbolFont->Height(), -150);
    WhenShown<QDialog>([&](QDialog& dialog) {
        // Choosing the line alone empties and disables the symbol list, and OK then removes the
        // font from the trace but keeps its pen.
        Press(dialog, 909);
        EXPECT_EQ(Control<QComboBox>(dialog, 913).count(), 0);
        EXPECT_FALSE(Control<QComboBox>(dialog, 913).isEnabled());
        Press(dialog, 1);
    });
    EXPECT_TRUE(trace.EditLine(program));
    EXPECT_FALSE(trace.symbolFont.has_value());
    EXPECT_TRUE(trace.pen.has_value());
    // Symbols again: the default symbol font, 10 pt as 13 screen pixels at 96 per inch, in the
    // symbol character set.
    WhenShown<QDialog>([&](QDialog& dialog) {
        Press(dialog, 910);
        Control<QComboBox>(dialog, 913).setCurrentIndex(0);
        Press(dialog, 1);
    });
    EXPECT_TRUE(trace.EditLine(program));
    ASSERT_TRUE(trace.symbolFont.has_value());
    // In thousandths of an inch, like the pen width: 13 pixels / 96 = 0.1354 inch, so 135. The
    // negative sign marks a character height, as in Windows font descriptions.
    EXPECT_EQ(trace.symbolFont->Height(), -135);
    EXPECT_EQ(trace.symbolFont->CharSet(), FontDescription::SymbolCharSet);
    EXPECT_EQ(trace.symbolFont->FaceName(), "Wingdings");
}

TEST_F(FormatDialogsTest, FormatOleObjectShowsItsFieldsInTheUnitAndTakesThemOnOk)
{
    programState.settings.units = 1;
    ObjectStream stored;
    stored.className = "glyphlabel";
    stored.bounds = {0, 0, 5080, -2540};  // 2 x 1 inch
    const std::vector<uint8_t> bytes = stored.Bytes();
    // The rectangle is in pixels, 96 to the inch, on a page 960 high. The left edge is at 96 / 96
    // = 1 inch, shown as 2.54 cm. The position is measured up from the bottom of the page: the
    // lower edge at 768 is (960 - 768) / 96 = 2 inches, shown as 5.08. The size of 2 x 1 inch
    // equals the stored bounds, hence both scales of 100.
    VisibleOLE& object = VisibleOLE::Paste(document, view, bytes, {96, 960 - 288, 288, 960 - 192});
    // Angles are stored in tenths of a degree, so this shows as 30.
    object.angle = 300;
    WhenShown<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Format OLE Object");
        EXPECT_EQ(Control<QLabel>(dialog, 160).text(), "Position (cm):");
        EXPECT_EQ(Control(dialog, 101).text(), "2.54");
        EXPECT_EQ(Control(dialog, 102).text(), "5.08");
        EXPECT_EQ(Control(dialog, 103).text(), "30");
        EXPECT_EQ(Control(dialog, 104).text(), "100");
        EXPECT_EQ(Control(dialog, 105).text(), "100");
        Type(dialog, 101, "5.08");
        Type(dialog, 103, "-45.25");
        Type(dialog, 104, "250");
        Press(dialog, 1);
    });
    EXPECT_TRUE(object.EditProperties(program));
    EXPECT_FLOAT_EQ(object.x, 2.0f);
    EXPECT_FLOAT_EQ(object.y, 2.0f);
    // -45.25 degrees are -452.5 tenths, and the half is dropped.
    EXPECT_EQ(object.angle, -452);
    EXPECT_EQ(object.xScale, 250);
    EXPECT_EQ(object.yScale, 100);
}

// OK without an edit keeps every stored value exactly, not rounded to the six digits shown, in
// inches and in centimetres; the axis name is taken whole however long it is.
TEST_F(FormatDialogsTest, OkWithoutEditsKeepsTheStoredValuesExactly)
{
    for (const int units : {0, 1}) {
        SCOPED_TRACE(units);
        programState.settings.units = int16_t(units);
        Trace& trace = AddTrace("E" + std::to_string(units));
        Axis& axis = *trace.yAxis;
        axis.autoLimits = 0;
        // The numbers from here on have more digits than a field shows: 0.123456789 would come
        // back as 0.123457 if OK simply read every field again.
        axis.start = 0.123456789;
        axis.end = 98765.4321;
        axis.length = 3.1234567f;
        axis.x = 1.2345678f;
        axis.y = 0.87654321f;
        axis.ComputeScale();
        axis.name = "An axis name of thirty-three " + std::to_string(units) + "...";
        const std::string name = axis.name;
        WhenShown<QDialog>([](QDialog& dialog) { Press(dialog, 1); });
        EXPECT_TRUE(axis.EditProperties(program));
        // Compared exactly on purpose: a tolerance would hide a value that had gone through its
        // rounded text or through centimetres and back.
        EXPECT_EQ(axis.start, 0.123456789);
        EXPECT_EQ(axis.end, 98765.4321);
        EXPECT_EQ(axis.length, 3.1234567f);
        EXPECT_EQ(axis.x, 1.2345678f);
        EXPECT_EQ(axis.y, 0.87654321f);
        EXPECT_EQ(axis.name, name);

        trace.MoveOrigin(1.2345678f, 0.33333334f);
        // Taken after the move, so the check is against what the trace really holds and not
        // against the arguments.
        const float traceX = trace.x, traceY = trace.y;
        WhenShown<QDialog>([](QDialog& dialog) { Press(dialog, 1); });
        EXPECT_TRUE(trace.EditProperties(program));
        EXPECT_EQ(trace.x, traceX);
        EXPECT_EQ(trace.y, traceY);

        ObjectStream stored;
        stored.className = "glyphlabel";
        stored.bounds = {0, 0, 5080, -2540};
        const std::vector<uint8_t> bytes = stored.Bytes();
        VisibleOLE& object = VisibleOLE::Paste(document, view, bytes, {96, 960 - 288, 288, 960 - 192});
        object.x = 1.2345678f;
        object.y = 2.3456789f;
        object.angle = 305;
        WhenShown<QDialog>([](QDialog& dialog) { Press(dialog, 1); });
        EXPECT_TRUE(object.EditProperties(program));
        EXPECT_EQ(object.x, 1.2345678f);
        EXPECT_EQ(object.y, 2.3456789f);
        EXPECT_EQ(object.angle, 305);
    }
}

TEST_F(FormatDialogsTest, FormatOleObjectRefusesValuesOutOfRangeAndCancelKeepsTheObject)
{
    ObjectStream stored;
    stored.className = "glyphlabel";
    stored.bounds = {0, 0, 2540, -2540};
    const std::vector<uint8_t> bytes = stored.Bytes();
    // With an empty rectangle the object is placed at the origin with both scales at 100, as the
    // checks at the end rely on.
    VisibleOLE& object = VisibleOLE::Paste(document, view, bytes, {});
    struct Case {
        int control;
        const char* typed;
        const char* message;
    };
    // For a scale two checks differ: 0 is read as a whole number and fails the range, while -5 and
    // 1.5 are refused as no positive integer.
    const Case cases[] = {
        {101, "10000.5", "Please enter a number between -10000 and 10000."},
        {102, "x", "Please enter a number."},
        {103, "361", "Please enter a number between -360 and 360."},
        {104, "0", "Please enter a number between 1 and 32767."},
        // The stored scale is a 16-bit field: larger ones would turn negative.
        {105, "40000", "Please enter a number between 1 and 32767."},
        {104, "-5", "Please enter a positive integer."},
        {105, "1.5", "Please enter a positive integer."},
    };
    WhenShown<QDialog>([&](QDialog& dialog) {
        for (const Case& c : cases) {
            // Each field is put back after its case, so one field at a time is wrong and the
            // message and the focus can be tied to it.
            const QString before = Control(dialog, c.control).text();
            Type(dialog, c.control, c.typed);
            EXPECT_EQ(PressRefusedOk(dialog), c.message) << c.control << " " << c.typed;
            EXPECT_EQ(dialog.focusWidget(), &Control(dialog, c.control)) << c.control;
            Type(dialog, c.control, before);
        }
        // A valid value, so that Cancel is what keeps it from the object, not a refusal.
        Type(dialog, 101, "3");
        Press(dialog, 2);
    });
    EXPECT_FALSE(object.EditProperties(program));
    EXPECT_FLOAT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.xScale, 100);
    EXPECT_EQ(object.yScale, 100);
}
