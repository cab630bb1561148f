// The core side of the axis dialogs: what they are shown, what OK applies, what Cancel restores.
#include "axes/AxisDialogs.h"

#include "AxesTestSupport.h"
#include "axes/AxisTitle.h"
#include "axes/XAxis.h"

namespace {

// dialogs holds one function per dialog, and a test's function plays the user: the values it
// returns are an OK, std::nullopt is a Cancel. The Edit methods return true after an OK and false
// after a Cancel.
class AxisEditingTest : public AxesTest {
protected:
    // An axis of the document with fixed limits 0 .. 10 over 6 inches from (1, 1).
    XAxis& FixedAxis()
    {
        // The reference is taken before the pointer moves into the document, which then owns the
        // axis; it holds until the document deletes its objects. The limits are set again after
        // construction because the constructor's layout may move them, and ComputeScale must
        // follow so that the scale fits the limits.
        auto made = std::make_unique<XAxis>(&view, 0.0, 10.0, 6.0f, 1.0f, 1.0f);
        XAxis& axis = *made;
        document.objects.AddIfAbsent(std::move(made));
        axis.name = "X-Axis 1";
        axis.autoLimits = 0;
        axis.start = 0.0;
        axis.end = 10.0;
        axis.ComputeScale();
        return axis;
    }
};

TEST_F(AxisEditingTest, FormatAxesShowsTheAxisAndTheDataRange)
{
    XAxis& axis = FixedAxis();
    document.range = std::make_pair(2.0, 9.0);
    // Copied out of the call, so it can be examined after the dialog has closed. Each opening
    // overwrites it, and the Cancel leaves the axis as it was for the next one.
    std::optional<FormatAxesInitial> shown;
    dialogs.formatAxes = [&](const FormatAxesInitial& initial, const FormatAxesActions&) {
        shown = initial;
        return std::nullopt;
    };
    axis.EditProperties(ui);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->values.name, "X-Axis 1");
    EXPECT_EQ(shown->values.length, 6.0f);
    EXPECT_EQ(shown->values.x, 1.0f);
    EXPECT_EQ(shown->values.start, 0.0);
    EXPECT_EQ(shown->values.end, 10.0);
    EXPECT_FALSE(shown->values.autoLimits);
    EXPECT_EQ(shown->values.logScale, std::nullopt);  // a start of 0 cannot be logarithmic
    EXPECT_EQ(shown->dataRange, std::make_pair(2.0, 9.0));

    // Automatic limits are laid out before the dialog shows them; without data there is no range.
    axis.autoLimits = 1;
    axis.EditProperties(ui);
    EXPECT_TRUE(shown->values.autoLimits);
    EXPECT_EQ(shown->values.start, 2.0);
    EXPECT_EQ(shown->values.end, 9.0);
    document.range.reset();
    axis.EditProperties(ui);
    EXPECT_EQ(shown->dataRange, std::nullopt);
}

// Log is offered only when both limits are above 0, as typing a limit decides.
TEST_F(AxisEditingTest, FormatAxesOpensWithLogDisabledForALimitNotAboveZero)
{
    struct Case {
        double start, end;
        // Depends on both limits and not on their order: 10 down to 1 qualifies, while 5 to -3
        // fails on one limit.
        bool logOffered;
    };
    for (const Case c : {Case{1.0, 10.0, true}, {10.0, 1.0, true}, {0.0, 10.0, false}, {10.0, 0.0, false},
                         {-1.0, 10.0, false}, {5.0, -3.0, false}}) {
        XAxis& axis = FixedAxis();
        axis.start = c.start;
        axis.end = c.end;
        axis.ComputeScale();
        std::optional<FormatAxesInitial> shown;
        dialogs.formatAxes = [&](const FormatAxesInitial& initial, const FormatAxesActions&) {
            shown = initial;
            return std::nullopt;
        };
        axis.EditProperties(ui);
        ASSERT_TRUE(shown);
        // An empty logScale is a disabled box, which differs from false, an enabled box without a
        // tick.
        EXPECT_EQ(shown->values.logScale.has_value(), c.logOffered) << c.start << " .. " << c.end;
    }
}

TEST_F(AxisEditingTest, CancelRestoresWhatTheLiveButtonsChangedButKeepsANewTitle)
{
    XAxis& axis = FixedAxis();
    document.range = std::make_pair(2.0, 9.0);
    dialogs.formatAxes = [&](const FormatAxesInitial&, const FormatAxesActions& actions) {
        // The live button acts on the axis at once and hands back its new values, here the data
        // range 2 .. 9 in place of 0 .. 10. That is why a Cancel has something to undo.
        const AxisFormat automatic = actions.autoLimits();
        EXPECT_EQ(automatic.start, 2.0);
        EXPECT_TRUE(automatic.autoLimits);
        EXPECT_EQ(axis.autoLimits, 1);  // the axis itself changed while the dialog is open
        // Opens the title dialog while the axis dialog is still open. The title it creates joins
        // the document's objects, so undoing the axis fields must not drop axis.title.
        actions.title();
        return std::nullopt;
    };
    EXPECT_FALSE(axis.EditProperties(ui));
    EXPECT_EQ(axis.autoLimits, 0);
    EXPECT_EQ(axis.start, 0.0);
    EXPECT_EQ(axis.end, 10.0);
    ASSERT_NE(axis.title, nullptr);
    EXPECT_TRUE(document.objects.Contains(axis.title));
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"FormatAxes", "FormatTitle"}));
}

TEST_F(AxisEditingTest, OkIsRefusedForEqualLimitsAndANameInUse)
{
    XAxis& axis = FixedAxis();
    // Holds the name Time in the same document, which is what makes that name taken.
    auto other = std::make_unique<XAxis>(&view);
    other->name = "Time";
    document.objects.AddIfAbsent(std::move(other));
    std::optional<DialogRefusal> equal, inUse, fine;
    dialogs.formatAxes = [&](const FormatAxesInitial& initial, const FormatAxesActions& actions) {
        AxisFormat values = initial.values;
        values.start = values.end = 5.0;
        equal = actions.check(values);
        values = initial.values;
        values.name = "Time";
        inUse = actions.check(values);
        // The unchanged values carry the axis's own name, which is in the document as well; the
        // name check must leave out the axis being edited.
        fine = actions.check(initial.values);
        return std::nullopt;
    };
    axis.EditProperties(ui);
    ASSERT_TRUE(equal && inUse);
    EXPECT_EQ(equal->message, MessageId::EqualLimits);
    EXPECT_EQ(equal->control, 1104);
    EXPECT_EQ(inUse->message, MessageId::NameInUse);
    EXPECT_EQ(inUse->argument, "Time");
    EXPECT_EQ(inUse->control, 108);
    EXPECT_EQ(fine, std::nullopt);
}

TEST_F(AxisEditingTest, OkAppliesTheValues)
{
    // Every case types the limits 1 and 100. With automatic limits and data they give way to 2 ..
    // 9; a length of 0 leaves the 6 inches of FixedAxis.
    struct Case {
        const char* label;
        bool hasData;
        bool autoBox;
        std::optional<bool> logBox;
        float length;
        double start, end;    // expected
        int16_t autoLimits;  // expected
        int16_t logScale;    // expected
        float lengthAfter;
    } const cases[] = {
        {"fixed limits as typed", false, false, false, 4.0f, 1.0, 100.0, 0, 0, 4.0f},
        {"a length of 0 is ignored", false, false, false, 0.0f, 1.0, 100.0, 0, 0, 6.0f},
        {"log when enabled", false, false, true, 4.0f, 1.0, 100.0, 0, 1, 4.0f},
        {"log box disabled keeps linear", false, false, std::nullopt, 4.0f, 1.0, 100.0, 0, 0, 4.0f},
        {"auto with data follows the data", true, true, false, 4.0f, 2.0, 9.0, 1, 0, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        document.objects.DeleteAll();
        XAxis& axis = FixedAxis();
        if (c.hasData)
            document.range = std::make_pair(2.0, 9.0);
        else
            document.range.reset();
        dialogs.formatAxes = [&](const FormatAxesInitial& initial, const FormatAxesActions&) {
            AxisFormat values = initial.values;
            values.name = "Distance";
            values.x = 2.0f;
            values.y = 1.5f;
            values.length = c.length;
            values.start = 1.0;
            values.end = 100.0;
            values.autoLimits = c.autoBox;
            values.logScale = c.logBox;
            return std::optional(values);
        };
        EXPECT_TRUE(axis.EditProperties(ui));
        EXPECT_EQ(axis.name, "Distance");
        EXPECT_EQ(axis.x, 2.0f);
        EXPECT_EQ(axis.y, 1.5f);
        EXPECT_EQ(axis.length, c.lengthAfter);
        EXPECT_EQ(axis.autoLimits, c.autoLimits);
        EXPECT_EQ(axis.logScale, c.logScale);
        axis.Recalculate();  // automatic limits follow the data at the next layout
        if (c.logScale == 0) {
            EXPECT_EQ(axis.start, c.start);
            EXPECT_EQ(axis.end, c.end);
        }
    }
}

TEST_F(AxisEditingTest, FormatTicksWorksOnACopyAndNeverGivesTheAxisAnUnwalkableLayout)
{
    XAxis& axis = FixedAxis();
    axis.ticks.autoTicks = 0;
    axis.ticks.spacing = 2.5;
    const tickstruct before = axis.ticks;

    // The preview lays out automatic ticks without touching the axis; Cancel keeps the ticks.
    std::optional<tickstruct> previewed;
    // layout is handed the ticks by const reference and returns the laid-out result, so a dialog
    // can show a preview before anything is accepted.
    dialogs.formatTicks = [&](const tickstruct& initial, const std::function<tickstruct(const tickstruct&)>& layout) {
        previewed = layout(initial);
        return std::nullopt;
    };
    EXPECT_FALSE(axis.EditTicks(ui));
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->autoTicks, 1);
    EXPECT_EQ(axis.ticks.autoTicks, 0);
    EXPECT_EQ(axis.ticks.spacing, 2.5);
    // Laying out ticks can move the start of an axis, so the preview must not run on the axis
    // itself.
    EXPECT_EQ(axis.start, 0.0);

    dialogs.formatTicks = [&](const tickstruct& initial, const std::function<tickstruct(const tickstruct&)>&) {
        tickstruct edited = initial;
        // With a spacing of 0 a walk along the axis would not advance, and with an interval of 0
        // there is no next label. The edit is still accepted: spacing falls back to the former
        // 2.5, the interval is raised to 1 and the colour is taken over.
        edited.spacing = 0.0;
        edited.labelInterval = 0;
        edited.labelColor = MakeColor(9, 8, 7);
        return std::optional(edited);
    };
    EXPECT_TRUE(axis.EditTicks(ui));
    EXPECT_EQ(axis.ticks.spacing, before.spacing);
    EXPECT_EQ(axis.ticks.labelInterval, 1);
    EXPECT_EQ(axis.ticks.labelColor, MakeColor(9, 8, 7));
}

TEST_F(AxisEditingTest, TitleDialogTakesItsValuesOnlyOnOk)
{
    XAxis& axis = FixedAxis();
    axis.EditTitle(ui);  // cancelled: the title exists with its defaults
    ASSERT_NE(axis.title, nullptr);
    AxisTitle& title = *axis.title;
    // Taken before the dialog opens, so the comparison below is with what the title had and not
    // with what OK left.
    const FontDescription font = title.font;
    std::optional<TitleFormat> shown;
    dialogs.formatTitle = [&](const TitleFormat& initial) {
        shown = initial;
        TitleFormat values = initial;
        values.text = "Time (s)";
        values.color = MakeColor(1, 2, 3);
        return std::optional(values);
    };
    EXPECT_TRUE(title.EditProperties(ui));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "");
    EXPECT_EQ(shown->font, font);
    EXPECT_EQ(title.text, "Time (s)");
    EXPECT_EQ(title.color, MakeColor(1, 2, 3));

    // The edited copy is dropped and an empty optional returned, so a title that changed during
    // the dialog would show up as lost.
    dialogs.formatTitle = [](const TitleFormat& initial) {
        TitleFormat values = initial;
        values.text = "lost";
        return std::optional<TitleFormat>();
    };
    EXPECT_FALSE(title.EditProperties(ui));
    EXPECT_EQ(title.text, "Time (s)");
}

}  // namespace
