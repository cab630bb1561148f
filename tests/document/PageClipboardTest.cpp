#include "document/PageClipboard.h"

#include <gtest/gtest.h>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "base/Archive.h"
#include "base/Failure.h"
#include "support/GraphPageTest.h"
#include "support/EveryCut.h"

namespace {

class PageClipboardTest : public GraphPageTest {
protected:
    template <class A> A& AddAxis(float x, float y)
    {
        // The reference is taken before the move, because the pointer is null once the document's
        // list has taken the axis over.
        auto axis = std::make_unique<A>(&view, 0.0, 10.0, 3.0f, x, y);
        A& added = *axis;
        document.objects.AddIfAbsent(std::move(axis));
        return added;
    }
};

TEST_F(PageClipboardTest, TwoAxesKeepTheirPlacementAndMoveByTheDifferenceOfTheCorners)
{
    XAxis& xAxis = AddAxis<XAxis>(1.0f, 1.5f);
    YAxis& yAxis = AddAxis<YAxis>(1.25f, 2.0f);
    xAxis.name = "X";
    yAxis.name = "Y";
    // Copied with the band's corner at (1, 1), pasted with a band at (4, 3).
    const std::vector<uint8_t> bytes = StorePrivateClipboard({&xAxis, &yAxis}, 1.0f, 1.0f);
    // Storing must leave the copied axes at their own place on the page.
    EXPECT_FLOAT_EQ(xAxis.x, 1.0f);
    EXPECT_FLOAT_EQ(yAxis.y, 2.0f);

    AnzaDoc other{ui, programState};
    const std::vector<visibleobject*> pasted = PastePrivateClipboard(other, &view, bytes, 4.0f, 3.0f);
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_EQ(other.objects.GetCount(), 2u);
    EXPECT_NE(dynamic_cast<XAxis*>(pasted[0]), nullptr);
    EXPECT_NE(dynamic_cast<YAxis*>(pasted[1]), nullptr);
    // Each coordinate loses the copy corner and gains the paste corner: y = 1.5 - 1 + 3 = 3.5
    // here, and 2 - 1 + 3 = 4 for the other axis.
    EXPECT_FLOAT_EQ(pasted[0]->x, 4.0f);
    EXPECT_FLOAT_EQ(pasted[0]->y, 3.5f);
    EXPECT_FLOAT_EQ(pasted[1]->x, 4.25f);
    EXPECT_FLOAT_EQ(pasted[1]->y, 4.0f);
    EXPECT_EQ(pasted[0]->name, "X");

    // Into the same graph: the copies get names of their own.
    const std::vector<visibleobject*> again = PastePrivateClipboard(document, &view, bytes, 1.0f, 1.0f);
    ASSERT_EQ(document.objects.GetCount(), 4u);
    EXPECT_NE(again[0]->name, "X");
}

TEST_F(PageClipboardTest, BytesAreTheLengthWordThenTheArchiveOfTheArray)
{
    XAxis& xAxis = AddAxis<XAxis>(2.0f, 2.0f);
    const std::vector<uint8_t> bytes = StorePrivateClipboard({&xAxis}, 2.0f, 2.0f);
    std::vector<uint8_t> expected;
    {
        // The archive holds positions relative to the copy corner, so the axis is written at (0,
        // 0) and then moved back.
        xAxis.Offset(-2.0f, -2.0f);
        Archive ar(expected);
        std::vector<visibleobject*> array{&xAxis};
        ar.ReferenceArray(array);
        xAxis.Offset(2.0f, 2.0f);
    }
    ASSERT_EQ(bytes.size(), expected.size() + 2);
    // The length word has its low byte first and doesn't count its own two bytes.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, int(expected.size()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.end()), expected);
    // The array: WORD 1, then the new-class tag 0xFFFF, schema WORD 0, the name "XAxis".
    const std::vector<uint8_t> head{1, 0, 0xFF, 0xFF, 0, 0, 5, 0, 'X', 'A', 'x', 'i', 's'};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 2 + long(head.size())), head);
}

// The length is a WORD below 0xFFFF bytes, and from there the WORD 0xFFFF and a DWORD.
TEST_F(PageClipboardTest, TheLengthIsAWordBelow65535BytesAndADwordAfter0xFFFFFromThere)
{
    // An object whose name is its only text: each character adds one byte.
    visibleobject object;
    const auto archiveSize = [&] { return StorePrivateClipboard({&object}, 0.0f, 0.0f).size() - 2; };
    object.name.assign(300, 'a');
    const size_t withoutName = archiveSize() - 300;
    struct Case {
        size_t archived;
        std::vector<uint8_t> head;
    };
    for (const Case& c : {Case{0xFFFE, {0xFE, 0xFF}}, Case{0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
                          Case{0x10000, {0xFF, 0xFF, 0, 0, 1, 0}}, Case{0x10010, {0xFF, 0xFF, 0x10, 0, 1, 0}}}) {
        SCOPED_TRACE(c.archived);
        object.name.assign(c.archived - withoutName, 'a');
        const std::vector<uint8_t> bytes = StorePrivateClipboard({&object}, 0.0f, 0.0f);
        ASSERT_EQ(bytes.size(), c.head.size() + c.archived);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c.head.size())), c.head);

        AnzaDoc other{ui, programState};
        const std::vector<visibleobject*> pasted = PastePrivateClipboard(other, &view, bytes, 0.0f, 0.0f);
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pasted[0]->name, object.name);
        // Cut anywhere, even inside the DWORD, the bytes are refused and nothing is pasted.
        const size_t held = other.objects.GetCount();
        for (size_t cut : {size_t(1), c.head.size() - 1, bytes.size() - 1}) {
            EXPECT_THROW(PastePrivateClipboard(other, &view, std::span(bytes).first(cut), 0.0f, 0.0f), Failure);
            EXPECT_EQ(other.objects.GetCount(), held);
        }
    }
}

TEST_F(PageClipboardTest, CutShortBytesLeaveTheDocumentAsItWas)
{
    XAxis& xAxis = AddAxis<XAxis>(2.0f, 2.0f);
    const std::vector<uint8_t> bytes = StorePrivateClipboard({&xAxis}, 0.0f, 0.0f);
    AnzaDoc other{ui, programState};
    // The length before the stream is made to fit the cut, so that the stream itself ends short.
    ExpectEveryCutRefused(
        bytes,
        [&](std::span<const uint8_t> cut) {
            std::vector<uint8_t> shortened(cut.begin(), cut.end());
            // A cut of 300 bytes gets the length 298, stored as 2A 01. Cuts under two bytes can't
            // hold the word and are passed on unchanged.
            if (cut.size() >= 2) {
                shortened[0] = uint8_t((cut.size() - 2) & 0xFF);
                shortened[1] = uint8_t((cut.size() - 2) >> 8);
            }
            // Runs ahead of each paste, so it shows what the previous cut left behind; the check
            // after the loop covers the last one.
            EXPECT_EQ(other.objects.GetCount(), 0u) << "before the cut at " << cut.size();
            PastePrivateClipboard(other, &view, shortened, 0.0f, 0.0f);
        },
        {"XAxis"});
    EXPECT_EQ(other.objects.GetCount(), 0u);
}

}  // namespace
