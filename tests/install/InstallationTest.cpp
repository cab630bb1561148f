#include "install/Installation.h"

#include <gtest/gtest.h>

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
};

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

TEST_F(Installation, AFailedStepEndsTheInstallationAsFailed)
{
    fs::remove(source / "ex2.pnz");
    InstallResult result = Run((root / "one").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(InstallMessage(result.outcome), std::string("Plotanza installation failed!  See file \"readme.txt\" for details"));
    EXPECT_NE(result.detail.find((source / "ex2.pnz").string()), std::string::npos) << result.detail;
    EXPECT_TRUE(services.commands.empty()) << "no group after a failed copy";
    EXPECT_TRUE(services.started.empty());

    scratch.Write("source/ex2.pnz", Content("ex2.pnz"));
    services.programStarts = false;
    result = Run((root / "two").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(result.detail, "cannot start " + (root / "two" / "glyphora").string());
}

TEST_F(Installation, AChannelThatCannotBeUsedFailsTheGroupStep)
{
    services.channelFails = true;
    const InstallResult result = Run((root / "p").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(result.detail, "no private runtime directory");
    EXPECT_TRUE(services.started.empty());
}

TEST_F(Installation, AnAnsweringGroupServiceGetsTheGroupInstead)
{
    services.groupServiceAnswers = true;
    EXPECT_EQ(Run((root / "p").string()).outcome, InstallOutcome::Succeeded);
    EXPECT_EQ(services.commands.size(), 9u);
    EXPECT_FALSE(fs::exists(root / "data" / "applications"));
}
}  // namespace
