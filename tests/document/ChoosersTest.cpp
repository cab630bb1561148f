/*
 * Drives the trace and axis choosers through scripted dialogs: each test queues the answers in
 * advance, then compares the returned pointer and the recorded lists. Names come from maps, lose
 * their empty entries and are sorted without regard to case. An answer that is absent or matches
 * no name gives null.
 */
#include "document/Choosers.h"

#include "support/TraceAnalysisFixture.h"
#include "axes/Axis.h"

namespace {

TEST(ChooserNamesTest, NonEmptySortedAsAListBoxSorts)
{
    // "_" sorts before "a" when letters are compared in lower case, though it follows "A" in byte
    // order.
    const std::map<std::string, Trace*> traces = {{"b", nullptr}, {"B", nullptr}, {"", nullptr},
                                                  {"A1", nullptr}, {"a", nullptr}, {"_", nullptr}};
    EXPECT_EQ(ChooserNames(traces), (std::vector<std::string>{"_", "a", "A1", "B", "b"}));
}

TEST_F(TraceAnalysisTest, ChooseTraceAsksOnlyAmongSeveral)
{
    dialogs.dataSets = {std::nullopt};
    EXPECT_EQ(ChooseTrace(document, ui), nullptr);  // the empty list
    Trace& only = AddTrace({1}, {1}, "only");
    EXPECT_EQ(ChooseTrace(document, ui), &only);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"SelectDataSet"}));

    Trace& beta = AddTrace({1}, {1}, "beta");
    AddTrace({1}, {1}, "");
    const struct {
        std::optional<std::string> answer;
        Trace* chosen;
    } cases[] = {{"beta", &beta}, {"only", &only}, {std::nullopt, nullptr}, {"gone", nullptr}};
    for (const auto& c : cases) {
        dialogs.dataSets = {c.answer};
        EXPECT_EQ(ChooseTrace(document, ui), c.chosen) << c.answer.value_or("(none)");
    }
    // One list for the empty document and four for the cases; the lone trace was returned without
    // a dialog. The nameless trace is not offered.
    ASSERT_EQ(dialogs.listsShown.size(), 5u);
    EXPECT_TRUE(dialogs.listsShown[0].empty());
    EXPECT_EQ(dialogs.listsShown[1], (std::vector<std::string>{"beta", "only"}));
}

TEST_F(TraceAnalysisTest, SelectAxisListsTheAxisNames)
{
    Trace& t = AddTrace({1}, {1}, "t");
    Trace& u = AddTrace({1}, {1}, "u");
    t.xAxis->name = "x";
    t.yAxis->name = "";
    u.xAxis->name = "b-axis";
    u.yAxis->name = "Y2";
    dialogs.axisChoices = {"Y2", std::nullopt};
    const std::map<std::string, Axis*> axes = document.GetAxisMap();
    EXPECT_EQ(SelectAxis(axes, ui), u.yAxis);
    EXPECT_EQ(SelectAxis(axes, ui), nullptr);
    EXPECT_EQ(dialogs.listsShown.front(), (std::vector<std::string>{"b-axis", "x", "Y2"}));
}

}
