/*
 * Drives an embedded page object through insertion, bounds, resizing, its format dialog, storing
 * and undo, with a fake server in place of a real one. Inserting an object makes the launcher
 * start a conversation, which writes what it is told back into the launcher, where the tests read
 * it. In the other direction a test calls the launcher's stored listener to play the part of the
 * server. Positions pass between pixels with y down, inches with y up and HIMETRIC at 2540 to the
 * inch, so the expected values are conversions at 96 pixels per inch. Object names come from a
 * counter that the tests of one process share.
 */
#include "document/VisibleOLE.h"

#include <gtest/gtest.h>

#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "document/GraphFile.h"
#include "platform/MetafileDC.h"
#include "support/GraphPageTest.h"

namespace {

// A server in the test's own process: it answers at once with a fixed object whose picture
// writes text, and remembers the bounds it was told.
class FixedConversation : public EmbeddingConversation {
public:
    // Both references point into the launcher that started this conversation. The launcher belongs
    // to the derived fixture and is destroyed before the members of the base fixture, so a
    // conversation that lives on until then must not write through them; Close touches only its
    // own flag.
    FixedConversation(Rect& told, std::vector<uint8_t>& edited) : told(told), edited(edited) {}
    bool IsOpen() const override { return open; }
    void Create(const std::string&) override {}
    void Edit(const std::string&, const std::vector<uint8_t>& nativeData) override { edited = nativeData; }
    // The rectangle is kept twice: in bounds, so that GetBounds answers with it, and in told, so
    // that a test can still read it from the launcher.
    void SetBounds(const Rect& b) override { told = bounds = b; }
    std::vector<uint8_t> GetNativeData() override { return {'n', 'a', 't'}; }
    // The window extent of 1000 by -500 has the same 2 to 1 shape as the default bounds, and its
    // negative height makes y grow upwards, which puts the text at y -10 just below the top edge.
    // The string is what TextsDrawn later looks for.
    Picture GetPicture() override
    {
        Picture picture;
        picture.Append(PictureRecord::MapMode{});
        picture.Append(PictureRecord::WindowExt{{1000, -500}});
        picture.Append(PictureRecord::TextOut{{10, -10}, "label text"});
        return picture;
    }
    std::string GetText() override { return "label text\n"; }
    Rect GetBounds() override { return bounds; }
    void Show() override {}
    void Close() override { open = false; }

private:
    Rect& told;
    std::vector<uint8_t>& edited;
    Rect bounds{0, 0, 5080, -2540};  // 2 x 1 inch
    bool open = true;
};

// Each Start overwrites the class name and the listener, and all conversations share told and
// edited, so after several starts the fields show only the latest of each.
class FixedLauncher : public EmbeddingLauncher {
public:
    std::unique_ptr<EmbeddingConversation> Start(const std::string& className, EmbeddingEvents& listener) override
    {
        started = className;
        events = &listener;
        return std::make_unique<FixedConversation>(told, edited);
    }
    std::string started;
    Rect told;
    // Null until the first Start. The pointer is borrowed and can be called only while that
    // listener exists.
    EmbeddingEvents* events = nullptr;  // the last server's
    std::vector<uint8_t> edited;        // what the last Edit request gave a server
};

class VisibleOLETest : public GraphPageTest {
protected:
    // The focus rectangle is in pixels, measured down from the top of a page 960 pixels high. The
    // tests therefore write 960 - n for a line n pixels above the bottom edge: 960 - 192 is 2
    // inches up.
    VisibleOLE& InsertAt(const Rect& focus)
    {
        VisibleOLE& object = VisibleOLE::Insert(document, view, launcher, "glyphlabel", focus);
        return object;
    }
    // The texts of the kept pictures, replayed as on paper (on a screen they are copied as pixels).
    std::vector<std::string> TextsDrawn()
    {
        RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
        view.PrepareDC(dc);
        for (auto& object : document.objects)
            object->Print(dc);
        std::vector<std::string> texts;
        // Texts come in the order of the document's objects, and within one object in the order
        // its picture writes them.
        for (const auto& call : dc.CallsOf(CallKind::TextOut))
            texts.push_back(call.text);
        return texts;
    }
    FixedLauncher launcher;
};

TEST_F(VisibleOLETest, InsertionFillsTheFocusRectangleAndAsksTheServerForItsSize)
{
    // 192 x 96 pixels at 96 ppi: 2 x 1 inch, bottom-left corner 1 inch right, 2 inches up.
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    EXPECT_EQ(launcher.started, "glyphlabel");
    // 192 pixels * 2540 / 96 = 5080 and 96 * 2540 / 96 = 2540. The server is told the height as a
    // negative bottom, while naturalHeight below holds it as a positive number.
    EXPECT_EQ(launcher.told, (Rect{0, 0, 5080, -2540}));
    EXPECT_FLOAT_EQ(object.x, 1.0f);
    EXPECT_FLOAT_EQ(object.y, 2.0f);
    EXPECT_EQ(object.naturalWidth, 5080);
    EXPECT_EQ(object.naturalHeight, 2540);
    EXPECT_EQ(object.bounds, (Rect{96, 960 - 288, 288, 960 - 192}));
    EXPECT_EQ(object.name.substr(0, 6), "PNZOB#");
    EXPECT_EQ(object.name, object.itemName);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(TextsDrawn(), std::vector<std::string>{"label text"});
}

TEST_F(VisibleOLETest, ObjectNamesCountForTheWholeProgram)
{
    const std::string first = VisibleOLE::NextObjectName(document);
    const std::string second = VisibleOLE::NextObjectName(document);
    // Six characters of prefix and four digits: this length holds only while the counter is below
    // 10000. The next test drives it past that, so this one has to run first in the process.
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.substr(0, 6), "PNZOB#");
    // Only the step between the two names is fixed, because insertions in earlier tests have
    // already moved the counter.
    EXPECT_EQ(std::stoi(second.substr(6)), std::stoi(first.substr(6)) + 1);
    char expected[16];
    std::snprintf(expected, sizeof expected, "PNZOB#%04d", std::stoi(first.substr(6)));
    EXPECT_EQ(first, expected);
}

// A graph saved by an earlier run holds names counted from 0 as this run counts them.
TEST_F(VisibleOLETest, ANewObjectNameGoesPastTheNumbersItsDocumentHolds)
{
    struct Case {
        std::vector<std::string> held;
        std::string next;
    };
    // The cases depend on their order, since each starts from the counter the one before left
    // behind, and the first needs it to be at 5000 or less. In the last case nothing counts: no
    // digits, a letter before the digits, a prefix in lower case and a number too large to take,
    // so 12346 is simply followed by 12347.
    const Case cases[] = {
        {{"PNZOB#5000"}, "PNZOB#5001"},
        {{"PNZOB#5100.", "PNZOB#0007", "Untitled"}, "PNZOB#5101"},    // a name made unique, a lower one
        {{"PNZOB#12345"}, "PNZOB#12346"},                             // past four digits
        // No number of the counter's: it goes on by one.
        {{"PNZOB#", "PNZOB#x90000", "pnzob#90000", "PNZOB#99999999999999999999"}, "PNZOB#12347"},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that only the names listed in that case are held.
        AnzaDoc held{ui, programState};
        for (const std::string& name : c.held) {
            auto object = std::make_unique<visibleobject>();
            object->name = name;
            held.objects.AddIfAbsent(std::move(object));
        }
        EXPECT_EQ(VisibleOLE::NextObjectName(held), c.next);
    }
}

TEST_F(VisibleOLETest, ARightAngleSwapsTheBoundsSize)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    object.angle = 900;
    // Setting the angle directly leaves the old bounds in place until they are computed again. The
    // 192 x 96 box then becomes 96 x 192, with its left and bottom edges where they were.
    object.ComputeBounds();
    EXPECT_EQ(object.bounds.Width(), 96);
    EXPECT_EQ(object.bounds.Height(), 192);
    EXPECT_EQ(object.bounds.left, 96);
    EXPECT_EQ(object.bounds.bottom, 960 - 192);
}

TEST_F(VisibleOLETest, TheRightHandleScalesBothWaysAlike)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    object.xScale = object.yScale = 100;
    // A 200-pixel box: HIMETRIC 200 px at 96 ppi.
    object.naturalWidth = int16_t(200 * 2540 / 96 + 1);
    object.ComputeBounds();
    ASSERT_EQ(object.bounds.Width(), 200);
    // The hit has to come before ResizeTo, as it picks the handle and sets grabPoint. The point
    // lies one pixel inside the right edge, halfway up.
    ASSERT_TRUE(object.HitHandle({object.bounds.right - 1, (object.bounds.top + object.bounds.bottom) / 2}));
    // ResizeTo takes y before x. Only x moves here, from 200 to 300 pixels of width, yet both
    // scales go to 150.
    const Rect after = object.ResizeTo(object.grabPoint.y, object.bounds.left + 300);
    EXPECT_EQ(object.xScale, 150);
    EXPECT_EQ(object.yScale, 150);
    EXPECT_EQ(after.Width(), 300);
    // The grab point follows the edge, ready for the next step of the same drag.
    EXPECT_EQ(object.grabPoint.x, after.right);
}

TEST_F(VisibleOLETest, FormatOleObjectShowsTheFieldsAndOkTakesThemWithTheAngleInTenths)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    object.angle = 455;
    object.xScale = 120;
    object.yScale = 80;
    OleObjectFormat shown;
    dialogs.formatOleObject = [&](const OleObjectFormat& initial) {
        shown = initial;
        return OleObjectFormat{0.5f, 1.5f, 90.07, 200, 50};
    };
    EXPECT_TRUE(object.EditProperties(ui));
    EXPECT_FLOAT_EQ(shown.x, 1.0f);
    EXPECT_FLOAT_EQ(shown.y, 2.0f);
    EXPECT_DOUBLE_EQ(shown.angle, 45.5);
    EXPECT_EQ(shown.xScale, 120);
    EXPECT_EQ(shown.yScale, 80);
    EXPECT_FLOAT_EQ(object.x, 0.5f);
    EXPECT_FLOAT_EQ(object.y, 1.5f);
    EXPECT_EQ(object.angle, 900);  // 90.07 degrees truncated to tenths
    EXPECT_EQ(object.xScale, 200);
    EXPECT_EQ(object.yScale, 50);
    // The bounds follow at once: 2 x 1 inch turned upright, then scaled 200 % across and 50 % up.
    EXPECT_EQ(object.bounds, (Rect{48, 960 - 144 - 96, 48 + 192, 960 - 144}));
}

TEST_F(VisibleOLETest, FormatOleObjectCancelledChangesNothingButTheBoundsAreComputedAgain)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    const Rect before = object.bounds;
    // Emptied so that the last check can pass only if the cancelled dialog still leads to new
    // bounds.
    object.bounds = {};
    dialogs.formatOleObject = [](const OleObjectFormat&) { return std::nullopt; };
    EXPECT_FALSE(object.EditProperties(ui));
    EXPECT_FLOAT_EQ(object.x, 1.0f);
    EXPECT_FLOAT_EQ(object.y, 2.0f);
    EXPECT_EQ(object.angle, 0);
    EXPECT_EQ(object.xScale, 100);
    EXPECT_EQ(object.yScale, 100);
    EXPECT_EQ(object.bounds, before);
}

TEST_F(VisibleOLETest, TheContextMenusFormatItemOpensTheDialog)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    EXPECT_EQ(object.ContextMenuId(), MenuId::Embedded);
    dialogs.formatOleObject = [](OleObjectFormat f) {
        f.xScale = 300;
        return f;
    };
    EXPECT_TRUE(object.OnContextCommand(CommandId::FormatObject, ui));
    EXPECT_EQ(object.xScale, 300);
    EXPECT_FALSE(object.OnContextCommand(CommandId::ObjectVerb, ui));  // the view's to run
    // A single entry also shows that ObjectVerb opened no dialog.
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"FormatOleObject"});
}

TEST_F(VisibleOLETest, WideBoxesResizeWithoutWrapping)
{
    VisibleOLE& object = InsertAt({0, 960 - 100, 800, 960});
    ASSERT_EQ(object.bounds.Width(), 800);
    ASSERT_TRUE(object.HitHandle({object.bounds.right - 1, (object.bounds.top + object.bounds.bottom) / 2}));
    object.ResizeTo(object.grabPoint.y, 900);
    // 900 * 100 / 800 is 112.5, cut to 112. The product 90000 does not fit in 16 bits, so the
    // percentage must be worked out in a wider type.
    EXPECT_EQ(object.xScale, 112);
}

TEST_F(VisibleOLETest, AGraphWithALabelLoadsDrawsAndStoresTheSameBytesWithoutAServer)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    object.angle = 300;
    object.xScale = object.yScale = 120;
    const std::string stored = StoreGraph(document);

    const auto* data = reinterpret_cast<const uint8_t*>(stored.data());
    std::unique_ptr<AnzaDoc> loaded = LoadGraph({data, stored.size()}, ui, programState);
    ASSERT_EQ(loaded->objects.GetCount(), 1u);
    auto* again = dynamic_cast<VisibleOLE*>(loaded->objects.begin()->get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->angle, 300);
    EXPECT_EQ(again->xScale, 120);
    EXPECT_EQ(again->itemName, object.itemName);
    EXPECT_EQ(again->Item().Kept(), object.Item().Kept());
    EXPECT_FALSE(again->Item().IsOpen());
    // Storing the loaded graph again catches a field that is read but altered or dropped on the
    // way, even one not compared above.
    EXPECT_EQ(StoreGraph(*loaded), stored);

    RecordingDC measuring2(RecordingDC::ScreenCaps(10, 10), {960, 960});
    HeadlessPageView view2(loaded.get(), measuring2, {960, 960});
    view2.RefreshLayout();
    RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
    view2.PrepareDC(dc);
    again->Print(dc);
    ASSERT_EQ(dc.CallsOf(CallKind::TextOut).size(), 1u);
    EXPECT_EQ(dc.CallsOf(CallKind::TextOut)[0].text, "label text");
    // On the screen the picture comes as the pixels of its box, copied with AND.
    RecordingDC screen(RecordingDC::ScreenCaps(10, 10), {960, 960});
    view2.PrepareDC(screen);
    again->Draw(screen);
    EXPECT_TRUE(screen.CallsOf(CallKind::TextOut).empty());
    ASSERT_EQ(screen.CallsOf(CallKind::BitBlt).size(), 1u);
    EXPECT_EQ(screen.CallsOf(CallKind::BitBlt)[0].blit, BlitOp::SrcAnd);
}

TEST_F(VisibleOLETest, RecordTailIsTheItemThenFiveShorts)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    object.angle = -450;
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    object.Serialize(ar);
    std::vector<uint8_t> head;
    Archive base(head);
    // The qualified call writes the base class's part alone, so the size of head is the offset at
    // which the object's own record begins.
    object.scaleableobject::Serialize(base);
    ASSERT_GT(bytes.size(), head.size() + 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);
    EXPECT_EQ(bytes[head.size()], 2);  // WORD 2: embedded
    EXPECT_EQ(bytes[head.size() + 1], 0);
    const std::vector<uint8_t> shorts(bytes.end() - 10, bytes.end());
    // 5080, 2540, -450, 100, 100 little-endian
    EXPECT_EQ(shorts, (std::vector<uint8_t>{0xD8, 0x13, 0xEC, 0x09, 0x3E, 0xFE, 100, 0, 100, 0}));
    const std::vector<uint8_t> stream = object.Item().Kept().Bytes();
    EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), stream.begin(), stream.end()) != bytes.end());
}

TEST_F(VisibleOLETest, UnknownItemTypeIsABadSchema)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    std::vector<uint8_t> head;
    Archive base(head);
    object.scaleableobject::Serialize(base);
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    object.Serialize(ar);
    // Only the low byte of the item type changes, from 2 to 4. The rest of the record stays valid,
    // so the refusal can come only from the type.
    bytes[head.size()] = 4;
    Archive in(std::span<const uint8_t>(bytes), GraphClasses());
    VisibleOLE loaded;
    try {
        loaded.Serialize(in);
        FAIL() << "type 4 loaded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::Archive);
    }
}

}  // namespace

namespace {
// A label's update from its server is an undo step; undone while the label is open there, the
// server is given the label as it was, so that its next update cannot bring the undone one back.
TEST_F(VisibleOLETest, UndoingAnUpdateGivesTheOpenServerTheLabelAsItWas)
{
    VisibleOLE& object = InsertAt({96, 960 - 288, 288, 960 - 192});
    document.history.Clear();
    // With the insertion's step gone and this state marked as saved, the update is the only step,
    // and undoing it must make the document unmodified again.
    document.history.MarkSaved();
    ASSERT_NE(launcher.events, nullptr);
    const std::vector<uint8_t> updated{'n', 'e', 'w'};
    // Plays the server saving its label. Picture and bounds are passed as they already are, so the
    // native data is what differs.
    launcher.events->OnSaved(updated, object.Item().Kept().picture.value_or(Picture{}), {0, 0, 5080, -2540});
    EXPECT_EQ(object.Item().Kept().nativeData, updated);
    EXPECT_EQ(document.history.UndoLabel(), "Label Update");
    document.history.Undo();
    const std::vector<uint8_t> original{'n', 'a', 't'};
    EXPECT_EQ(object.Item().Kept().nativeData, original);
    EXPECT_EQ(launcher.edited, original);
    EXPECT_FALSE(document.IsModified());
    document.history.Redo();
    EXPECT_EQ(object.Item().Kept().nativeData, updated);
    // Redo has to reach the server as well, or it would go on holding the original label.
    EXPECT_EQ(launcher.edited, updated);
}
}
