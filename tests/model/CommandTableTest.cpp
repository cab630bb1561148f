/*
 * Checks how a command number finds its handler along an ordered row of tables. The first table
 * that claims the number decides everything about it: whether it is enabled, whether it is checked
 * and what runs. Handlers append to a shared list, so a test sees which ran and in what order.
 */
#include "model/CommandTable.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// view -> document -> frame -> application, as a menu routes its commands.
struct Chain {
    CommandTable view, document, frame, application;
    std::vector<std::string> ran;

    // The order of the array is the order of the search. The pointers lead into this Chain and
    // hold only while it lives.
    std::array<const CommandTable*, 4> Tables() const { return {&view, &document, &frame, &application}; }
};
}

TEST(CommandTableTest, TheFirstTargetThatHasTheNumberHandlesIt)
{
    Chain chain;
    chain.document.Add(100, [&] { chain.ran.push_back("document"); });
    chain.frame.Add(100, [&] { chain.ran.push_back("frame"); });
    chain.application.Add(200, [&] { chain.ran.push_back("application"); });

    EXPECT_TRUE(RouteCommand(chain.Tables(), 100));
    EXPECT_TRUE(RouteCommand(chain.Tables(), 200));
    // Number 100 is in both document and frame, and the document comes first, so the frame's
    // handler does not run. Number 200 falls through to the application.
    EXPECT_EQ(chain.ran, (std::vector<std::string>{"document", "application"}));
    EXPECT_EQ(FindCommandTarget(chain.Tables(), 100), &chain.document);
}

TEST(CommandTableTest, AnUnhandledNumberIsDisabledAndRunsNothing)
{
    Chain chain;
    EXPECT_FALSE(IsCommandEnabled(chain.Tables(), 300));
    EXPECT_FALSE(RouteCommand(chain.Tables(), 300));
    EXPECT_EQ(FindCommandTarget(chain.Tables(), 300), nullptr);
}

TEST(CommandTableTest, TheUpdateRuleOfTheHandlingTargetDecides)
{
    Chain chain;
    bool traces = false;
    // The second function is the update rule. It is asked again at each call, so changing the flag
    // below enables the command without registering it anew.
    chain.document.Add(32788, [&] { chain.ran.push_back("fit"); }, [&] { return traces; });
    // A later target's handler is not reached while the document disables the command.
    chain.application.Add(32788, [&] { chain.ran.push_back("application"); });

    EXPECT_FALSE(IsCommandEnabled(chain.Tables(), 32788));
    EXPECT_FALSE(RouteCommand(chain.Tables(), 32788));
    traces = true;
    EXPECT_TRUE(IsCommandEnabled(chain.Tables(), 32788));
    EXPECT_TRUE(RouteCommand(chain.Tables(), 32788));
    EXPECT_EQ(chain.ran, (std::vector<std::string>{"fit"}));
}

TEST(CommandTableTest, AClaimedDisabledNumberStopsTheSearch)
{
    Chain chain;
    // A claim without a handler hides the application's save from the search; leaving the number
    // out of the view's table would let save run.
    chain.view.AddDisabled(57603);
    chain.application.Add(57603, [&] { chain.ran.push_back("save"); });
    EXPECT_FALSE(IsCommandEnabled(chain.Tables(), 57603));
    EXPECT_FALSE(RouteCommand(chain.Tables(), 57603));
    EXPECT_TRUE(chain.ran.empty());
}

TEST(CommandTableTest, MissingTargetsAreSkippedAndTogglesReportTheirCheck)
{
    Chain chain;
    bool shown = true;
    // The empty third argument means no update rule, which leaves the command enabled; the fourth
    // reports the check mark.
    chain.frame.Add(59392, [&] { shown = !shown; }, {}, [&] { return shown; });
    const std::array<const CommandTable*, 3> withoutView = {nullptr, nullptr, &chain.frame};
    EXPECT_TRUE(IsCommandChecked(withoutView, 59392));
    EXPECT_TRUE(RouteCommand(withoutView, 59392));
    EXPECT_FALSE(IsCommandChecked(withoutView, 59392));
    // A number that no table has counts as unchecked.
    EXPECT_FALSE(IsCommandChecked(withoutView, 1));
}
