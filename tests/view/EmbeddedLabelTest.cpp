// Labels on a graph window made and edited by real glyphora child processes, driven as a person
// drives the window: Insert Glyphora Label into a band, a double click, the verb menu item and
// the label's context menu to edit it, Copy, Cut and Paste between two graph windows, and an
// update sent from glyphora's own window.
#include <QClipboard>
#include <QElapsedTimer>
#include <QThread>

#include "document/VisibleOLE.h"
#include "label/doc/GlyphDoc.h"
#include "label/doc/GlyphWindow.h"
#include "model/CommandIds.h"
#include "platform/EmbeddingRegistration.h"
#include "platform/RegistrationStore.h"
#include "platform/qt/ProcessLauncher.h"
#include "support/RecordingWindow.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"
#include "view/ViewTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The stored form of a label holding typed.
std::vector<uint8_t> LabelBytes(const std::string& typed)
{
    RecordingWindow surface({400, 200});
    label::GlyphDoc document;
    label::GlyphWindow view(surface, document);
    view.OnInitialUpdate();
    for (char c : typed)
        view.OnChar(uint8_t(c));
    return view.NativeData();
}

// The texts the kept picture of object writes.
std::vector<std::string> Texts(const VisibleOLE& object)
{
    std::vector<std::string> texts;
    if (const auto& picture = object.Item().Kept().picture)
        for (const auto& record : picture->Records())
            if (const auto* text = std::get_if<PictureRecord::TextOut>(&record))
                texts.push_back(text->text);
    return texts;
}

template <class F> bool Spin(F done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

std::vector<VisibleOLE*> Labels(AnzaDoc& document)
{
    std::vector<VisibleOLE*> labels;
    for (const auto& object : document.objects)
        if (auto* label = dynamic_cast<VisibleOLE*>(object.get()))
            labels.push_back(label);
    return labels;
}

class EmbeddedLabelTest : public ViewTest {
protected:
    EmbeddedLabelTest()
    {
        environment.Set("XDG_CONFIG_HOME", config.Path().c_str());
        Register(GLYPHORA_BINARY);
    }

    // Registers program as the server of glyphlabel, where the windows' launchers look.
    static void Register(const char* program)
    {
        RegistrationStore store(RegistrationStorePath());
        RegisterEmbeddingServer(store, "glyphlabel", "Glyphora Label", program);
    }

    // A stored label holding typed, embedded at (x, y) inches by a glyphora of its own.
    VisibleOLE& Embed(const std::string& typed, float x, float y)
    {
        VisibleOLE& label = VisibleOLE::Embed(*document, *view, launcher, "glyphlabel", LabelBytes(typed), x, y);
        view->RefreshLayout();
        return label;
    }

    void DoubleClick(Point p) { QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y)); }

    ScratchDirectory config;
    ScopedEnvironment environment;
    ProcessLauncher launcher{[](const std::string&) { return std::filesystem::path(GLYPHORA_BINARY); }, 10000ms};
};

TEST_F(EmbeddedLabelTest, InsertGlyphoraLabelNeedsABandAndMakesTheLabelInIt)
{
    Open(900, 700);
    EXPECT_FALSE(Enabled(CommandId::InsertLabel));
    // A band of 2 x 1 inch on the empty page: the label's box, its bottom-left corner 1 inch
    // right of the page's and 3 inches up.
    Drag({96, 700 - 384}, {288, 700 - 288});
    ASSERT_TRUE(Enabled(CommandId::InsertLabel));
    view->Commands().Run(CommandId::InsertLabel);
    const std::vector<VisibleOLE*> labels = Labels(*document);
    ASSERT_EQ(labels.size(), 1u);
    const VisibleOLE& label = *labels[0];
    EXPECT_TRUE(label.Item().IsOpen());  // glyphora shows it for editing
    EXPECT_EQ(label.Item().Kept().className, "glyphlabel");
    EXPECT_FLOAT_EQ(label.x, 1.0f);
    EXPECT_FLOAT_EQ(label.y, 3.0f);
    EXPECT_EQ(label.naturalWidth, 5080);
    EXPECT_EQ(label.naturalHeight, 2540);
    EXPECT_EQ(label.bounds, (Rect{96, 700 - 384, 288, 700 - 288}));
    EXPECT_TRUE(view->Selection().empty());
    EXPECT_TRUE(document->IsModified());
}

// A graph saved by an earlier run holds a label named by a counter that started at 0 as this
// run's did: a label inserted now gets a name of its own, so the graph stores and loads as it is.
TEST_F(EmbeddedLabelTest, ALabelInsertedIntoAGraphOfAnEarlierRunGetsANameOfItsOwn)
{
    Open(900, 700);
    VisibleOLE& earlier = Embed("Earlier", 1.0f, 1.0f);
    // The name this run gives next, as the earlier run gave it.
    char upcoming[32];
    std::snprintf(upcoming, sizeof upcoming, "PNZOB#%04d", std::stoi(earlier.itemName.substr(6)) + 1);
    earlier.itemName = earlier.name = upcoming;
    Drag({96, 700 - 384}, {288, 700 - 288});
    view->Commands().Run(CommandId::InsertLabel);
    const std::vector<VisibleOLE*> labels = Labels(*document);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->name, upcoming);
    EXPECT_NE(labels[1]->itemName, upcoming);
    EXPECT_EQ(labels[1]->name, labels[1]->itemName);

    const std::string stored = StoreGraph(*document);
    const std::unique_ptr<AnzaDoc> reopened = LoadGraph(
        std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), ui, programState);
    EXPECT_EQ(Labels(*reopened)[1]->name, labels[1]->name);
    EXPECT_EQ(StoreGraph(*reopened), stored);
}

// From a fresh configuration folder: the glyphora beside the program (these tests stand beside it
// in the build) is registered and serves the label.
TEST_F(EmbeddedLabelTest, WithNoServerRegisteredTheGlyphoraBesideTheProgramServes)
{
    std::filesystem::remove(RegistrationStorePath());
    Open(900, 700);
    Drag({96, 700 - 384}, {288, 700 - 288});
    view->Commands().Run(CommandId::InsertLabel);
    const std::vector<VisibleOLE*> labels = Labels(*document);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(labels[0]->Item().IsOpen());
    const std::filesystem::path beside = QCoreApplication::applicationDirPath().toStdString() + "/glyphora";
    EXPECT_EQ(RegisteredServer(RegistrationStore(RegistrationStorePath()), "glyphlabel"), beside);
}

TEST_F(EmbeddedLabelTest, ADoubleClickOrTheVerbItemOnTheSelectedLabelOpensItInGlyphora)
{
    Open(900, 700);
    VisibleOLE& first = Embed("Hello", 1.0f, 1.0f);
    VisibleOLE& second = Embed("World", 4.0f, 1.0f);
    ASSERT_FALSE(first.Item().IsOpen());
    EXPECT_FALSE(Enabled(CommandId::ObjectVerb));
    EXPECT_EQ(view->VerbMenuText(), std::nullopt) << "the menu item keeps its resource text";

    Click(Centre(first.bounds));
    ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{&first});
    EXPECT_TRUE(Enabled(CommandId::ObjectVerb));
    EXPECT_EQ(view->VerbMenuText(), "Edit Glyphora Label &Object");
    view->Commands().Run(CommandId::ObjectVerb);
    EXPECT_TRUE(first.Item().IsOpen());

    Click(Centre(second.bounds));
    DoubleClick(Centre(second.bounds));
    EXPECT_TRUE(second.Item().IsOpen());
    EXPECT_TRUE(view->Selection().empty());
    EXPECT_EQ(Texts(second), std::vector<std::string>{"World"});
}

TEST_F(EmbeddedLabelTest, TheLabelsContextMenuFormatsItOrEditsItInGlyphora)
{
    Open(900, 700);
    VisibleOLE& label = Embed("Hello", 1.0f, 1.0f);
    const Rect before = label.bounds;
    dialogs.formatOleObject = [](OleObjectFormat format) {
        format.angle = 90.0;
        return format;
    };
    EXPECT_EQ(ContextMenuAt(Centre(label.bounds), "&Format..."), (QStringList{"&Edit", "&Format..."}));
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"FormatOleObject"});
    EXPECT_EQ(label.angle, 900);
    EXPECT_EQ(label.bounds.Width(), before.Height());
    EXPECT_EQ(label.bounds.Height(), before.Width());
    EXPECT_TRUE(document->IsModified());

    ContextMenuAt(Centre(label.bounds), "&Edit");
    EXPECT_TRUE(label.Item().IsOpen());
    EXPECT_EQ(dialogs.opened.size(), 1u);
}

TEST_F(EmbeddedLabelTest, CopyCutAndPasteCarryTheLabelBetweenTwoGraphWindows)
{
    Open(900, 700);
    VisibleOLE& label = Embed("Carried", 1.0f, 1.0f);
    AnzaDoc second(ui, programState);
    AnzaWindow other(second, printers, 1.0f);
    other.setFrameShape(QFrame::NoFrame);
    other.resize(900, 700);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const auto pasteInOther = [&](Point from, Point to) {
        QTest::mousePress(other.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
        QTest::mouseRelease(other.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
        ASSERT_TRUE(other.Commands().IsEnabled(CommandId::EditPaste));
        other.Commands().Run(CommandId::EditPaste);
    };

    Click(Centre(label.bounds));
    view->Commands().Run(CommandId::EditCopy);
    // Pasted at a band's bottom-left corner, 3 inches right and 2 up.
    pasteInOther({288, 700 - 240}, {340, 700 - 192});
    std::vector<VisibleOLE*> pasted = Labels(second);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NEAR(pasted[0]->x, 3.0f, 1e-5);
    EXPECT_NEAR(pasted[0]->y, 2.0f, 1e-5);
    EXPECT_EQ(pasted[0]->Item().Kept(), label.Item().Kept());
    EXPECT_TRUE(second.IsModified());

    Click(Centre(label.bounds));
    view->Commands().Run(CommandId::EditCut);
    EXPECT_TRUE(Labels(*document).empty());
    pasteInOther({480, 700 - 240}, {500, 700 - 192});
    pasted = Labels(second);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_NEAR(pasted[1]->x, 5.0f, 1e-5);
    // Both draw the label's own picture, no server running.
    for (const VisibleOLE* copy : pasted) {
        EXPECT_FALSE(copy->Item().IsOpen());
        EXPECT_EQ(Texts(*copy), std::vector<std::string>{"Carried"});
    }
}

TEST_F(EmbeddedLabelTest, AnUpdateChosenInGlyphorasOwnWindowReachesTheLabel)
{
    Open(900, 700);
    VisibleOLE& label = Embed("Hello", 1.0f, 1.0f);
    const Rect before = label.bounds;
    const std::vector<uint8_t> stored = label.Item().Kept().nativeData;
    document->SetModifiedFlag(false);
    // The person at glyphora's window types " updated" after the text and chooses Update.
    Register(GLYPHORA_WITH_USER);
    Click(Centre(label.bounds));
    DoubleClick(Centre(label.bounds));
    ASSERT_TRUE(label.Item().IsOpen());
    ASSERT_TRUE(Spin([&] { return Texts(label) == std::vector<std::string>{"Hello updated"}; }))
        << (Texts(label).empty() ? std::string("no text") : Texts(label).front());
    EXPECT_NE(label.Item().Kept().nativeData, stored);
    EXPECT_TRUE(document->IsModified());
    EXPECT_GT(label.bounds.Width(), before.Width());
    EXPECT_EQ(label.bounds.left, before.left);
    EXPECT_EQ(label.bounds.bottom, before.bottom);
    EXPECT_TRUE(host.messages.empty());
}

// Save (Ctrl+S) in glyphora sends the new picture without the extent step, so the typed text runs
// on beyond the label's box: the window shows it as soon as it arrives, without another repaint.
TEST_F(EmbeddedLabelTest, ANewPictureShowsAtOnceAlsoWhereItRunsBeyondTheBox)
{
    Open(900, 700);
    VisibleOLE& label = Embed("Hello", 1.0f, 1.0f);
    const Rect before = label.bounds;
    // The page to the right of the box, as high as the box, is white before.
    const auto inkRightOfTheBox = [&] {
        int ink = 0;
        for (int y = std::min(before.top, before.bottom); y < std::max(before.top, before.bottom); ++y)
            for (int x = before.right + 1; x < before.right + before.Width(); ++x)
                ink += qGray(PixelAt(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    ASSERT_EQ(inkRightOfTheBox(), 0);
    environment.Set("PLOTANZA_TEST_LABEL_SAVE", "1");
    Register(GLYPHORA_WITH_USER);
    Click(Centre(label.bounds));
    DoubleClick(Centre(label.bounds));
    ASSERT_TRUE(Spin([&] { return Texts(label) == std::vector<std::string>{"Hello updated"}; }));
    EXPECT_EQ(label.bounds, before);  // no extent step
    EXPECT_GT(inkRightOfTheBox(), 0);
}

}  // namespace
