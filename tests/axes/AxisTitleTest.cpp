/*
 * Checks a title's link with its axis from both ends: the constructor, AttachToAxis or the axis's
 * own edit command joins axis.title to title.axis, and the tests follow that pair through
 * placement, drawing, editing, copying and removal. The axes made by AddAxis belong to the
 * fixture's document, while a title is either a local of the test or one that EditTitle puts into
 * the document. Drawing goes to a recording device context, so positions are checked against the
 * text calls it kept. Dialogs are scripted, and cancel unless a test installs an answer.
 */
#include "axes/AxisTitle.h"

#include "AxesTestSupport.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"

namespace {

class AxisTitleTest : public AxesTest {
protected:
    // An axis of the document (which owns it), 0 to 1 at (1, 1).
    template <class A>
    A& AddAxis(float length, const std::string& name)
    {
        auto axis = std::make_unique<A>(&view, 0.0, 1.0, length, 1.0f, 1.0f);
        axis->name = name;
        // Taken before the move below empties the pointer; it stays valid as long as the document
        // keeps the axis.
        A& held = *axis;
        document.objects.AddIfAbsent(std::move(axis));
        return held;
    }
};

TEST_F(AxisTitleTest, DefaultTitle)
{
    // Made for reading (its record sets font and distance): the default settings'.
    const AxisTitle title;
    FontDescription font = FontDescription::Make(-250, "Arial");  // -(18 * 1000 / 72)
    font.SetClipPrecision(16);
    EXPECT_EQ(title.font, font);
    EXPECT_EQ(title.x, 1.0f);
    EXPECT_EQ(title.y, 1.0f);
    EXPECT_EQ(title.distance, 0.4f);
    EXPECT_EQ(title.axis, nullptr);
    EXPECT_TRUE(title.text.empty());
    EXPECT_TRUE(title.name.empty());
    EXPECT_EQ(AxisTitle::DefaultFont(Settings{}).Height(), -250);

    // Made for an axis of a view: the settings of the view's program.
    programState.settings.titleSize = 11;
    programState.settings.titleFace = "Liberation Serif";
    programState.settings.titleSpacing = 0.5f;
    XAxis& axis = AddAxis<XAxis>(6.0f, "X");
    const AxisTitle made(&view, axis);
    // 11 * 1000 / 72 is 152.8, so cutting off the fraction would give 152 and fail here.
    FontDescription setting = FontDescription::Make(-153, "Liberation Serif");  // -(11 * 1000 / 72), rounded
    setting.SetClipPrecision(16);
    EXPECT_EQ(made.font, setting);
    EXPECT_EQ(made.distance, 0.5f);
    EXPECT_EQ(made.axis, &axis);
}

TEST_F(AxisTitleTest, PlacedAndNamedByItsAxis)
{
    // The name the X title will want is already in use, and the title is still expected to take
    // it: names are not made unique.
    auto used = std::make_unique<visibleobject>();
    used->name = "X-Axis 2 Title";
    document.objects.AddIfAbsent(std::move(used));
    XAxis& x = AddAxis<XAxis>(6.0f, "X-Axis 2");
    YAxis& y = AddAxis<YAxis>(4.0f, "Y-Axis 1");
    struct Case {
        Axis& axis;
        float x, y;
        int16_t escapement;
        const char* name;
    };
    // The title sits at the middle of the axis, 0.4 outside it. X axis: 1 + 6 / 2 = 4 and 1 - 0.4
    // = 0.6; Y axis: 1 - 0.4 = 0.6 and 1 + 4 / 2 = 3.
    for (const Case& c : {Case{x, 4.0f, 0.6f, 0, "X-Axis 2 Title"}, Case{y, 0.6f, 3.0f, -900, "Y-Axis 1 Title"}}) {
        AxisTitle title(&view, c.axis);
        EXPECT_EQ(c.axis.title, &title);
        EXPECT_EQ(title.axis, &c.axis);
        EXPECT_FLOAT_EQ(title.x, c.x);
        EXPECT_FLOAT_EQ(title.y, c.y);
        EXPECT_EQ(title.font.Escapement(), c.escapement);
        EXPECT_EQ(title.font.ClipPrecision(), 16);
        EXPECT_EQ(title.name, c.name);
    }
    EXPECT_EQ(x.title, nullptr);  // each title cleared the link when it went
}

TEST_F(AxisTitleTest, TextHangsBelowAnXAxisAndRunsUpALeftYAxis)
{
    XAxis& x = AddAxis<XAxis>(6.0f, "X");
    YAxis& y = AddAxis<YAxis>(4.0f, "Y");
    struct Case {
        Axis& axis;
        bool vertical;
    };
    for (const Case& c : {Case{x, false}, Case{y, true}}) {
        AxisTitle title(&view, c.axis);
        title.text = "Time (s)";
        title.color = MakeColor(0, 0, 255);
        dc.Clear();
        title.Draw(dc);
        const std::vector<RecordedCall> texts = dc.CallsOf(CallKind::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        // Measuring needs the title's own font selected, or the extent would not be that of the
        // text drawn.
        dc.SelectFont(title.font);
        const Size e = dc.GetTextExtent(title.text);
        const int tx = int(title.x * 1000);
        const int ty = int(title.y * 1000);
        // Logical units are thousandths and y grows upwards. Turned text starts half its length
        // below the middle, one text height to the left; level text starts half its length to the
        // left.
        const Point at = c.vertical ? Point{tx - e.height, ty - e.width / 2} : Point{tx - e.width / 2, ty};
        EXPECT_EQ(texts[0].logical[0], at);
        EXPECT_EQ(texts[0].font, Font(title.font));
        EXPECT_EQ(texts[0].textColor, title.color);
        EXPECT_EQ(texts[0].textAlign, TextAlign{});
        // Halves are cut to whole units, so a width of 101 gives 50 on each side and a box 100
        // wide.
        const Rect box = c.vertical ? Rect{tx - e.height, ty + e.width / 2, tx, ty - e.width / 2}
                                    : Rect{tx - e.width / 2, ty, tx + e.width / 2, ty - e.height};
        EXPECT_EQ(title.bounds, ToDevice(box));
    }
}

TEST_F(AxisTitleTest, PositionFollowsTheAxis)
{
    XAxis& axis = AddAxis<XAxis>(6.0f, "X");
    AxisTitle title(&view, axis);
    title.Offset(2.0f, 2.0f);  // dragged
    // The axis is now at y = 2, so its title belongs at 2 - 0.4 = 1.6. The drag to (6, 2.6) is
    // lost once Draw has run.
    axis.Offset(0.0f, 1.0f);
    dc.Clear();
    title.Draw(dc);
    EXPECT_FLOAT_EQ(title.x, 4.0f);
    EXPECT_FLOAT_EQ(title.y, 1.6f);
    title.Offset(1.0f, 0.0f);
    // Print does not place the title again, so the shift from 4 to 5 survives it.
    title.Print(dc);  // as it is
    EXPECT_EQ(dc.CallsOf(CallKind::TextOut).size(), 2u);
    EXPECT_FLOAT_EQ(title.x, 5.0f);
}

TEST_F(AxisTitleTest, EditTitleMakesTheTitleOnce)
{
    XAxis& axis = AddAxis<XAxis>(6.0f, "X-Axis 4");
    // Cancelling returns false, yet the title made for the dialog stays in the document with an
    // empty text.
    EXPECT_FALSE(axis.OnContextCommand(32800, ui));  // the scripted host cancels
    AxisTitle* title = axis.title;
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(document.objects.Contains(title));
    EXPECT_EQ(title->name, "X-Axis 4 Title");
    EXPECT_TRUE(title->text.empty());
    EXPECT_EQ(title->owner, &view);
    EXPECT_NE(title->bounds, Rect{});

    dialogs.formatTitle = [](const TitleFormat& initial) {
        TitleFormat values = initial;
        values.text = "Voltage";
        values.distance = 0.8f;
        return std::optional(values);
    };
    EXPECT_TRUE(axis.EditTitle(ui));
    EXPECT_EQ(axis.title, title);
    EXPECT_EQ(document.objects.GetCount(), 2u);
    // 1 - 0.8 = 0.2, from the distance the dialog returned.
    EXPECT_FLOAT_EQ(title->y, 0.2f);  // placed again after the dialog
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"FormatTitle", "FormatTitle"}));
}

TEST_F(AxisTitleTest, DeletionClearsTheOtherSide)
{
    XAxis& removedAxis = AddAxis<XAxis>(6.0f, "X");
    removedAxis.EditTitle(ui);
    ASSERT_EQ(document.objects.GetCount(), 2u);
    // Only announces the removal: the axis itself stays in the document, which is why the count
    // falls from 2 to 1 and the reference can still be used below.
    document.objects.NotifyRemoval(&removedAxis);  // the axis's title goes with it
    EXPECT_EQ(removedAxis.title, nullptr);
    EXPECT_EQ(document.objects.GetCount(), 1u);
    EXPECT_EQ(removedAxis.OnObjectRemoved(&removedAxis), nullptr);

    XAxis& kept = AddAxis<XAxis>(6.0f, "X2");
    kept.EditTitle(ui);
    // The document destroys the title here, so the axis must drop its pointer to it.
    document.objects.Remove(kept.title);  // the user deletes the title
    EXPECT_EQ(kept.title, nullptr);

    // Declared outside the block so that it outlives the axis it is attached to.
    AxisTitle orphan;
    {
        XAxis axis(&view);
        orphan.AttachToAxis(axis);
    }
    EXPECT_EQ(orphan.axis, nullptr);
    dc.Clear();
    orphan.Draw(dc);
    orphan.Print(dc);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(AxisTitleTest, AssignTitleLeavesTheAxis)
{
    XAxis& axis = AddAxis<XAxis>(6.0f, "X");
    AxisTitle source(&view, axis);
    source.text = "Depth";
    source.distance = 0.7f;
    source.color = MakeColor(5, 6, 7);
    source.font.SetWeight(700);
    AxisTitle copy;
    copy.AssignTitle(source);
    // An axis holds a single title pointer, so a copy takes the contents and the place but not the
    // link.
    EXPECT_EQ(copy.axis, nullptr);
    EXPECT_EQ(copy.text, "Depth");
    EXPECT_EQ(copy.distance, 0.7f);
    EXPECT_EQ(copy.color, MakeColor(5, 6, 7));
    EXPECT_EQ(copy.font, source.font);
    EXPECT_EQ(copy.name, source.name);
    EXPECT_EQ(copy.x, source.x);
}

}  // namespace
