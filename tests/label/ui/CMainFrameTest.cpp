// The label editor's window offscreen: keys reach the label, the menus follow the selection,
// files are saved and opened, and the embedded File menu.
#include <QAction>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "label/ui/CMainFrame.h"
#include "platform/EmbedProtocol.h"
#include "platform/qt/HelpWindow.h"
#include "platform/FileBytes.h"
#include "support/ScratchDirectory.h"
#include "support/StoredLabel.h"
#include "support/WhenModal.h"
#include "support/WidgetApplication.h"

using namespace label;

namespace {
// Markers are left out, so the result holds just what a user would see as characters; a tab counts
// as one of them. A line number past the end throws from at() and so fails the test.
std::string LineText(const GlyphDoc& document, size_t n)
{
    std::string text;
    for (const auto& p : document.lines.lines.at(n)->Characters())
        if (!p->IsMarker())
            text.push_back(char(p->character));
    return text;
}

// Pixels darker than mid-grey in rect of the view's client area.
int DarkPixels(GlyphView& view, const QRect& rect)
{
    // The grabbed image is counted in its own pixels, and rect is applied to it unscaled. On a 200
    // % screen a caller must multiply by the ratio to cover the same part of the label.
    const QImage shot = view.viewport()->grab().toImage();
    int dark = 0;
    // The bottom and right of a QRect are the last pixels inside it, hence <= in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 128;
    return dark;
}

// Separators are dropped, while the & of the mnemonics and the shortcut after the tab stay in the
// texts, so callers compare both.
QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}
}  // namespace

class CMainFrameTest : public ::testing::Test {
protected:
    // Each test starts with its own frame, already shown and with the focus in its view, so keys
    // can be sent and the view grabbed at once.
    CMainFrameTest()
    {
        frame.show();
        frame.View().setFocus();
    }
    CMainFrame frame;
};

TEST_F(CMainFrameTest, TypedKeysReachTheLabelAndAreDrawn)
{
    // The corner must be blank first; otherwise the dark pixels counted after typing would not
    // prove that the text was drawn.
    EXPECT_EQ(DarkPixels(frame.View(), QRect(0, 0, 60, 20)), 0);
    QTest::keyClicks(&frame.View(), "Hi\tx");
    QTest::keyClick(&frame.View(), Qt::Key_Return);
    QTest::keyClicks(&frame.View(), "yz");
    // Takes away the z alone: the line break before y has to survive, which leaves two lines.
    QTest::keyClick(&frame.View(), Qt::Key_Backspace);
    const GlyphDoc& document = frame.Document();
    ASSERT_EQ(document.lines.lines.size(), 2u);
    EXPECT_EQ(LineText(document, 0), "Hi\tx");
    EXPECT_EQ(LineText(document, 1), "y");
    EXPECT_TRUE(document.modified);
    EXPECT_GT(DarkPixels(frame.View(), QRect(0, 0, 60, 20)), 20);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Glyphora - Untitled"));
}

TEST_F(CMainFrameTest, TheLabelIsDrawnWithTheScreensOwnPixels)
{
    // Run at 100 % and, by CTest, at 200 %: the picture has the screen's pixels, so the strokes
    // of the text are not blocks of ratio x ratio equal pixels.
    QTest::keyClicks(&frame.View(), "Sharp text");
    QWidget* client = frame.View().viewport();
    const double ratio = client->devicePixelRatioF();
    const QImage shot = client->grab().toImage();
    ASSERT_EQ(shot.width(), int(std::lround(client->width() * ratio)));
    // The side of the block that one unscaled pixel would cover: 1 at 100 %, 2 at 200 %.
    const int step = int(std::lround(ratio));
    int detailed = 0;
    for (int y = 0; y + step <= shot.height() && y < int(40 * ratio); y += step) {
        for (int x = 0; x + step <= std::min(shot.width(), int(200 * ratio)); x += step) {
            // Each block is compared with its upper left pixel. A picture drawn small and then
            // enlarged would have equal pixels throughout every block, while one drawn at the
            // screen's resolution has strokes and edges that cross blocks.
            const QRgb corner = shot.pixel(x, y);
            bool uniform = true;
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx)
                    uniform = uniform && shot.pixel(x + dx, y + dy) == corner;
            detailed += uniform ? 0 : 1;
        }
    }
    // At 100 % a block is a single pixel and always equals itself, so detailed stays 0 and there
    // is nothing to check.
    if (step > 1) {
        EXPECT_GT(detailed, 20);
    }
    EXPECT_GT(DarkPixels(frame.View(), QRect(0, 0, int(100 * ratio), int(20 * ratio))), 20);
}

TEST_F(CMainFrameTest, CutAndCopyFollowTheSelectionAndGiveCrLfText)
{
    QTest::keyClicks(&frame.View(), "abc");
    EXPECT_FALSE(frame.Action(LabelCommand::Copy)->isEnabled());
    // From behind the c, two steps to the left select "bc". The copied text below ends with CR LF
    // although the selection holds no line break.
    QTest::keyClick(&frame.View(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&frame.View(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(frame.Action(LabelCommand::Copy)->isEnabled());
    EXPECT_TRUE(frame.Action(LabelCommand::Cut)->isEnabled());
    // Paste stays disabled even while there is a selection, unlike Cut and Copy.
    EXPECT_FALSE(frame.Action(LabelCommand::Paste)->isEnabled());
    frame.Action(LabelCommand::Copy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc\r\n"));
    // Cutting also ends the selection, so Cut must be disabled again afterwards.
    frame.Action(LabelCommand::Cut)->trigger();
    EXPECT_EQ(LineText(frame.Document(), 0), "a");
    EXPECT_FALSE(frame.Action(LabelCommand::Cut)->isEnabled());
}

TEST_F(CMainFrameTest, TheMenusAreThoseOfTheResources)
{
    const QList<QAction*> menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(MenuTexts(menus[0]->menu()),
              (QStringList{QStringLiteral("&Save\tCtrl+S"), QStringLiteral("Save &As..."), QStringLiteral("E&xit")}));
    EXPECT_EQ(MenuTexts(menus[1]->menu()),
              (QStringList{QStringLiteral("&Undo\tCtrl+Z"), QStringLiteral("&Redo\tCtrl+Y"), QStringLiteral("Cu&t\tCtrl+X"),
                           QStringLiteral("&Copy\tCtrl+C"), QStringLiteral("&Paste\tCtrl+V")}));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Forma&t"));
    EXPECT_EQ(MenuTexts(menus[2]->menu()),
              (QStringList{QStringLiteral("&Font"), QStringLiteral("&Angle"), QStringLiteral("&Sub/superscript")}));
    EXPECT_EQ(MenuTexts(menus[3]->menu()), (QStringList{QStringLiteral("&Index"), QStringLiteral("&About GLYPHORA...")}));
    EXPECT_EQ(frame.Action(LabelCommand::Cut)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}));
}

TEST_F(CMainFrameTest, EmbeddedTheFileMenuUpdatesTheClientAndCtrlSStillSaves)
{
    int updates = 0;
    // The callback stands for the client; choosing Update has to call it exactly once.
    frame.SetEmbedded([&updates] { ++updates; });
    QMenu* file = frame.menuBar()->actions().front()->menu();
    EXPECT_EQ(MenuTexts(file), (QStringList{QStringLiteral("&Update"), QStringLiteral("Save &As..."), QStringLiteral("E&xit")}));
    frame.Action(LabelCommand::UpdateClient)->trigger();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(frame.Action(LabelCommand::Save)->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S)});
    // Save is no longer in the File menu when embedded. A QAction's shortcut works only while the
    // action belongs to a widget, so the frame itself must hold it for Ctrl+S to be heard.
    EXPECT_TRUE(frame.actions().contains(frame.Action(LabelCommand::Save)));
}

TEST_F(CMainFrameTest, ASavedLabelOpensAgainWithTheSameBytes)
{
    ScratchDirectory folder;
    const std::string path = folder.Path() + "/label.gly";
    QTest::keyClicks(&frame.View(), "first");
    QTest::keyClick(&frame.View(), Qt::Key_Return);
    QTest::keyClicks(&frame.View(), "second");
    ASSERT_TRUE(frame.SaveFile(path));
    EXPECT_FALSE(frame.Document().modified);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Glyphora - label.gly"));
    const std::optional<std::string> saved = ReadFileBytes(path, LabelFileLimit);
    ASSERT_TRUE(saved);
    const std::vector<uint8_t> stored = frame.Window().NativeData();
    EXPECT_EQ(*saved, std::string(stored.begin(), stored.end()));

    CMainFrame other;
    other.show();
    ASSERT_TRUE(other.OpenFile(path));
    ASSERT_EQ(other.Document().lines.lines.size(), 2u);
    EXPECT_EQ(LineText(other.Document(), 1), "second");
    const std::vector<uint8_t> again = other.Window().NativeData();
    EXPECT_EQ(std::string(again.begin(), again.end()), *saved);
}

TEST_F(CMainFrameTest, NewStartsAnEmptyLabelAfterAnUnchangedOne)
{
    QTest::keyClicks(&frame.View(), "abc");
    // Typing has set the flag; it is cleared by hand so that the label counts as unchanged when
    // New is chosen.
    frame.Document().modified = false;
    ASSERT_TRUE(frame.OnFileNew());
    // An empty label still has one line and one font, not none, so the caret has a place and
    // typing a font.
    ASSERT_EQ(frame.Document().lines.lines.size(), 1u);
    EXPECT_EQ(LineText(frame.Document(), 0), "");
    EXPECT_EQ(frame.Document().fonts.size(), 1u);
}

TEST_F(CMainFrameTest, AcceleratorsReachTheirCommandsBeforeTheLabel)
{
    ScratchDirectory folder;
    const std::string path = folder.Path() + "/keys.gly";
    ASSERT_TRUE(frame.SaveFile(path));
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClicks(&frame.View(), "ab");
    QTest::keyClick(&frame.View(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&frame.View(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("b\r\n"));
    QTest::keyClick(&frame.View(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(frame.Document().modified);
    EXPECT_EQ(LineText(frame.Document(), 0), "ab");
    // Alt with a letter opens a menu; it is no character of the label.
    QTest::keyClick(&frame.View(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(LineText(frame.Document(), 0), "ab");
    // The keys of disabled commands are not typed either: Paste, Redo with nothing undone, and
    // Copy without a selection.
    QTest::keyClick(&frame.View(), Qt::Key_Right);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
                                         {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_F6, Qt::NoModifier}})
        QTest::keyClick(&frame.View(), key, modifiers);
    EXPECT_EQ(LineText(frame.Document(), 0), "ab");
}

// OK in the Font dialog without a change keeps the font's 50 bytes (13-point Arial stayed -181,
// not "Sans Serif" -177 of weight 400); a face drawn by a metric-compatible family is shown and
// kept under its own name.
TEST_F(CMainFrameTest, TheFontDialogKeepsWhatItDidNotChange)
{
    struct Case {
        const char* face;
        int16_t height;
        const char* listed;  // the family that draws it
    };
    for (const Case& c : {Case{"Arial", -181, "Liberation Sans"}, Case{"Times New Roman", -250, "Liberation Serif"},
                          Case{"Courier New", -139, "Liberation Mono"}}) {
        frame.Window().Load(StoredLabel({c.height}, {{"ab", {0, 0}}}, 0, c.face));
        const std::array<uint8_t, FontDescription::Size> before = frame.Document().fonts.at(0)->description.bytes;
        QString listed;
        QStringList fields;
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFontDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            listed = dialog->currentFont().family();
            for (const QLineEdit* field : dialog->findChildren<QLineEdit*>())
                fields << field->text();
            dialog->accept();
        });
        frame.Action(LabelCommand::Font)->trigger();
        EXPECT_EQ(listed, c.listed) << c.face;
        EXPECT_TRUE(fields.contains(c.face)) << c.face << ": " << fields.join(", ").toStdString();
        ASSERT_EQ(frame.Document().fonts.size(), 1u) << c.face;
        EXPECT_EQ(frame.Document().fonts[0]->description.bytes, before) << c.face;
        EXPECT_EQ(frame.Window().currentFont, frame.Document().fonts[0].get()) << c.face;
    }
}

// A size changed in the dialog is converted; the face and what else was left keep their bytes.
TEST_F(CMainFrameTest, TheFontDialogConvertsAChangedSizeOnly)
{
    frame.Window().Load(StoredLabel({-250}, {{"ab", {0, 0}}}, 0, "Times New Roman"));
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        QFont bigger = dialog->currentFont();
        bigger.setPointSizeF(36);
        dialog->setCurrentFont(bigger);
        dialog->accept();
    });
    frame.Action(LabelCommand::Font)->trigger();
    ASSERT_EQ(frame.Document().fonts.size(), 2u);
    const FontDescription& chosen = frame.Document().fonts[1]->description;
    EXPECT_EQ(chosen.FaceName(), "Times New Roman");
    EXPECT_EQ(chosen.Weight(), 0);
    EXPECT_NEAR(chosen.Height(), -500, 1);  // 36 points: 48 pixels at 96 per inch, 500 thousandths
}

// Typing, Enter, Delete and the Format commands are steps of the label's history; characters
// typed one after another on a line are one step until the caret moves. Undo back to the saved
// label clears the modified mark, and the menu names the steps.
TEST_F(CMainFrameTest, UndoAndRedoTakeBackAndRedoEditingSteps)
{
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const std::vector<uint8_t> empty = frame.Window().NativeData();
    ScratchDirectory folder;
    ASSERT_TRUE(frame.SaveFile(folder.Path() + "/steps.gly"));
    QAction* undo = frame.Action(LabelCommand::Undo);
    QAction* redo = frame.Action(LabelCommand::Redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo\tCtrl+Z"));

    QTest::keyClicks(&frame.View(), "abc");
    const std::vector<uint8_t> typed = frame.Window().NativeData();
    QTest::keyClick(&frame.View(), Qt::Key_Left);
    QTest::keyClicks(&frame.View(), "X");
    QTest::keyClick(&frame.View(), Qt::Key_Return);
    QTest::keyClicks(&frame.View(), "d");
    QTest::keyClick(&frame.View(), Qt::Key_Backspace);
    const std::vector<uint8_t> done = frame.Window().NativeData();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Delete\tCtrl+Z"));

    // Delete, "d", New Line, "X": four steps back to the three characters typed as one.
    for (const char* step : {"Delete", "Typing", "New Line", "Typing"}) {
        EXPECT_EQ(undo->text(), QStringLiteral("&Undo %1\tCtrl+Z").arg(step));
        QTest::keyClick(&frame.View(), Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(frame.Window().NativeData(), typed);
    EXPECT_TRUE(frame.Document().modified);
    QTest::keyClick(&frame.View(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(frame.Window().NativeData(), empty);
    EXPECT_FALSE(frame.Document().modified);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo Typing\tCtrl+Y"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&frame.View(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(frame.Window().NativeData(), done);
    EXPECT_TRUE(frame.Document().modified);
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(LineText(frame.Document(), 0), "abX");
    EXPECT_EQ(LineText(frame.Document(), 1), "c");
}

TEST_F(CMainFrameTest, EveryCommandHasATopicOfTheManualAndF1OpensTheGlyphoraChapterOrTheDialogsTopic)
{
    HelpWindow manual;
    for (int id = 32768; id < 57700; ++id) {
        QAction* action = frame.Action(LabelCommand(id));
        if (!action)
            continue;
        const QString topic = HelpTopicOf(action);
        EXPECT_EQ(topic, QString::fromStdString(HelpTopic(LabelCommand(id)))) << id;
        EXPECT_TRUE(manual.ShowTopic(topic)) << id << " " << topic.toStdString();
    }

    ProgramHelp& help = frame.Manual();
    frame.Action(LabelCommand::Help)->trigger();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_EQ(help.Window()->CurrentTopic(), "glyphora");
    help.Window()->close();

    // F1 in the Text Angle dialog: its topic; the dialog stays open until answered.
    bool stillOpen = false;
    WhenModalShown([&](QWidget* dialog) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
        stillOpen = dialog->isVisible();
        static_cast<QDialog*>(dialog)->reject();
    });
    frame.Action(LabelCommand::Angle)->trigger();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(help.Window()->CurrentTopic(), "gly-angle");
    help.Window()->close();
}
