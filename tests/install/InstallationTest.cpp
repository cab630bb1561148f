#include "install/Installation.h"

#include <gtest/gtest.h>

#include <climits>

#include "install/InstallFixture.h"
#include "install/ProgramGroup.h"

namespace fs = std::filesystem;

namespace {
class Installation : public InstallFixture {
protected:
    InstallResult Run(const std::string& destination)
    {
        return Install(source.string(), destination, services, [this](const std::string& text) { status.push_back(text); });
    }
    // Every file and folder below root, but the source's.
    std::vector<std::string> Outside() const
    {
        std::vector<std::string> paths = Below(root);
        std::erase_if(paths, [](const std::string& path) { return path == "source" || path.starts_with("source/"); });
        return paths;
    }
};

constexpr const char* Removed = "The files and folders this installation made were removed.";

TEST_F(Installation, CopiesSendsTheGroupAndStartsTheLabelEditor)
{
    const InstallResult result = Run((root / "Plotanza").string() + "\\");
    EXPECT_EQ(result.outcome, InstallOutcome::Succeeded) << result.detail;
    EXPECT_EQ(InstallMessage(result.outcome),
              std::string("Plotanza successfully installed.  See file \"plotanza.wri\" for help getting started"));
    const std::string d = (root / "Plotanza").string() + "/";
    EXPECT_EQ(services.commands, ProgramGroupCommands(d));
    EXPECT_EQ(services.started, std::vector<std::string>{d + "glyphora"});
    EXPECT_EQ(Get(d + "examples/v60.dat"), Content("v60.dat"));
    EXPECT_EQ(status.size(), 13u);
    EXPECT_TRUE(fs::exists(root / "data" / "applications" / "plotanza-group-1.desktop")) << "nobody had the group";
}

TEST_F(Installation, ADestinationThatCannotBeMadeDoesNothing)
{
    const InstallResult result = Run((root / "Plotanza&").string());
    EXPECT_EQ(result.outcome, InstallOutcome::DirectoryFailed);
    EXPECT_EQ(InstallMessage(result.outcome), std::string("Could not create target directory"));
    EXPECT_TRUE(status.empty());
    EXPECT_TRUE(services.commands.empty());
    EXPECT_TRUE(services.started.empty());
}

// A step that fails takes away every file and folder the attempt made: the destination's folders
// (several levels of them), the copies, and the menu folder of the group.
TEST_F(Installation, AFailedStepEndsTheInstallationAsFailedAndUndoesIt)
{
    fs::remove(source / "ex2.pnz");
    InstallResult result = Run((root / "one" / "deeper").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(InstallMessage(result.outcome), std::string("Plotanza installation failed!  See file \"readme.txt\" for details"));
    EXPECT_NE(result.detail.find((source / "ex2.pnz").string()), std::string::npos) << result.detail;
    EXPECT_TRUE(result.detail.ends_with(std::string(". ") + Removed)) << result.detail;
    EXPECT_TRUE(services.commands.empty()) << "no group after a failed copy";
    EXPECT_TRUE(services.started.empty());
    EXPECT_EQ(Outside(), std::vector<std::string>{}) << "nothing left";

    scratch.Write("source/ex2.pnz", Content("ex2.pnz"));
    services.programStarts = false;
    result = Run((root / "two").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(result.detail, "cannot start " + (root / "two" / "glyphora").string() + ". " + Removed);
    EXPECT_EQ(services.commands.size(), 9u);
    EXPECT_EQ(Outside(), std::vector<std::string>{}) << "the menu folder went too";
}

TEST_F(Installation, AChannelThatCannotBeUsedFailsTheGroupStep)
{
    services.channelFails = true;
    const InstallResult result = Run((root / "p").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(result.detail, std::string("no private runtime directory. ") + Removed);
    EXPECT_TRUE(services.started.empty());
    EXPECT_FALSE(fs::exists(root / "p"));
}

// Into a destination that held files already: those stay, an older copy replaced by the new one
// is named, and only what the attempt made goes.
TEST_F(Installation, AFailedStepKeepsWhatWasThere)
{
    scratch.Write("old/notes.txt", "mine");
    scratch.Write("old/readme.txt", "an older copy");
    fs::create_directory(root / "old" / "examples");
    scratch.Write("old/examples/ex1.pnz/inside", "a folder where a copy goes");
    const InstallResult result = Run((root / "old").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_NE(result.detail.find("cannot replace " + (root / "old" / "examples" / "ex1.pnz").string()), std::string::npos)
        << result.detail;
    EXPECT_TRUE(result.detail.ends_with(std::string(Removed) + " These were there before and now hold this "
                                        "installation's copies: " + (root / "old" / "readme.txt").string() + "."))
        << result.detail;
    EXPECT_EQ(Outside(), (std::vector<std::string>{"old", "old/examples", "old/examples/ex1.pnz",
                                                   "old/examples/ex1.pnz/inside", "old/notes.txt", "old/readme.txt"}));
    EXPECT_EQ(Get(root / "old" / "notes.txt"), "mine");
    EXPECT_EQ(Get(root / "old" / "readme.txt"), Content("readme.txt"));
}

TEST_F(Installation, ADestinationFailingPartWayLeavesNoFolder)
{
    std::string deep = (root / "made").string();
    while (deep.size() < PATH_MAX + 100)
        deep += "/abcdefgh";
    const InstallResult result = Run(deep);
    EXPECT_EQ(result.outcome, InstallOutcome::DirectoryFailed);
    EXPECT_EQ(result.detail, Removed);
    EXPECT_EQ(Outside(), std::vector<std::string>{});
}

TEST_F(Installation, AnAnsweringGroupServiceGetsTheGroupInstead)
{
    services.groupServiceAnswers = true;
    EXPECT_EQ(Run((root / "p").string()).outcome, InstallOutcome::Succeeded);
    EXPECT_EQ(services.commands.size(), 9u);
    EXPECT_FALSE(fs::exists(root / "data" / "applications"));
}
}  // namespace
