/*
 * Runs the whole installation against the fixture's scratch folders and recording services, and
 * compares what it leaves on disk with what it reports. The steps go in a fixed order: make the
 * destination, copy the program files and then the examples, send the program group, start
 * glyphora. Tests make one step fail by removing a source file, blocking a target or setting a
 * flag of the services. They then check that later steps did not run and that the right files and
 * folders stayed.
 */
#include "install/Installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "install/InstallFixture.h"
#include "install/ProgramGroup.h"

namespace fs = std::filesystem;

namespace {
// Adds a run from the fixture's source folder and a listing of what the run left. The status lines
// and recorded commands gather over a whole test, so a second Run adds to those of the first.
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
        // The data and config folders also lie below root, so an empty list proves that no menu
        // file was written either, not just that no copy was made.
        std::erase_if(paths, [](const std::string& path) { return path == "source" || path.starts_with("source/"); });
        return paths;
    }
};

// The program files as they lie copied into folder (relative to the scratch root), and its
// "examples" folder.
std::vector<std::string> ProgramFilesIn(const std::string& folder)
{
    // Holds the folder itself but not its parents: for "one/deeper" the caller must add "one".
    std::vector<std::string> paths = {folder, folder + "/examples"};
    for (const std::string& file : ProgramFiles())
        paths.push_back(folder + "/" + file);
    return paths;
}

// Below returns its paths sorted, so an expected list put together by hand must be sorted before
// the two are compared.
std::vector<std::string> Sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST_F(Installation, CopiesSendsTheGroupAndStartsTheLabelEditor)
{
    const InstallResult result = Run((root / "Plotanza").string() + "\\");
    EXPECT_EQ(result.outcome, InstallOutcome::Succeeded) << result.detail;
    EXPECT_EQ(InstallMessage(result.outcome),
              std::string("Plotanza successfully installed.  See file \"plotanza.wri\" for help getting started"));
    const std::string d = (root / "Plotanza").string() + "/";
    // The service answers false here but records each command first, so the full list shows that
    // an unanswered command does not stop the ones after it.
    EXPECT_EQ(services.commands, ProgramGroupCommands(d));
    EXPECT_EQ(services.started, std::vector<std::string>{d + "glyphora"});
    EXPECT_EQ(Get(d + "examples/v60.dat"), Content("v60.dat"));
    EXPECT_EQ(status.size(), 13u);
    EXPECT_TRUE(fs::exists(root / "data" / "applications" / "plotanza-group-1.desktop")) << "nobody had the group";
}

TEST_F(Installation, ADestinationThatCannotBeMadeDoesNothing)
{
    // An empty destination names no directory (it is not the file system's root).
    for (const std::string& destination : {(root / "Plotanza&").string(), std::string()}) {
        // "Plotanza&" breaks the name rule twice, with nine characters and an "&".
        const InstallResult result = Run(destination);
        EXPECT_EQ(result.outcome, InstallOutcome::DirectoryFailed) << destination;
        EXPECT_EQ(InstallMessage(result.outcome), std::string("Could not create target directory"));
        EXPECT_TRUE(status.empty()) << destination;
        EXPECT_TRUE(services.commands.empty()) << destination;
        EXPECT_TRUE(services.started.empty()) << destination;
        EXPECT_EQ(Outside(), std::vector<std::string>{}) << destination;
    }
}

// A relative destination is taken from the current directory, and everything written names it
// by its absolute path, so that the menu's entries start from anywhere.
TEST_F(Installation, ARelativeDestinationIsMadeAbsoluteFirst)
{
    const fs::path before = fs::current_path();
    fs::current_path(root);
    // "rel&x" is accepted because the first name of a relative destination is not checked. Its "&"
    // must then reach the menu entry unchanged.
    const InstallResult result = Run("rel&x/p\\");
    fs::current_path(before);
    EXPECT_EQ(result.outcome, InstallOutcome::Succeeded) << result.detail;
    const std::string d = (root / "rel&x" / "p").string() + "/";
    EXPECT_EQ(services.started, std::vector<std::string>{d + "glyphora"});
    EXPECT_EQ(services.commands, ProgramGroupCommands(d));
    EXPECT_NE(Get(root / "data" / "applications" / "plotanza-group-1.desktop").find("Exec=\"" + d + "plotanza\"\n"),
              std::string::npos)
        << Get(root / "data" / "applications" / "plotanza-group-1.desktop");
    EXPECT_EQ(Get(d + "examples/ex1.pnz"), Content("ex1.pnz"));
}

// A failed copy keeps the files copied before it and says which; of the folders it made, those
// still empty go.
TEST_F(Installation, AFailedCopyEndsTheInstallationAsFailedAndKeepsTheCopies)
{
    // The seven program files and ex1.pnz are copied before ex2.pnz is missed, so the detail must
    // name exactly those eight, in copying order.
    fs::remove(source / "ex2.pnz");
    InstallResult result = Run((root / "one" / "deeper").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(InstallMessage(result.outcome), std::string("Plotanza installation failed!  See file \"readme.txt\" for details"));
    EXPECT_NE(result.detail.find((source / "ex2.pnz").string()), std::string::npos) << result.detail;
    EXPECT_TRUE(result.detail.ends_with(". The files copied before it stay: plotanza glyphora plotanza-help.html "
                                        "plotanza.wri readme.txt license.wri register.txt ex1.pnz."))
        << result.detail;
    EXPECT_TRUE(services.commands.empty()) << "no group after a failed copy";
    EXPECT_TRUE(services.started.empty());
    std::vector<std::string> left = ProgramFilesIn("one/deeper");
    left.insert(left.end(), {"one", "one/deeper/examples/ex1.pnz"});
    EXPECT_EQ(Outside(), Sorted(left));
    EXPECT_EQ(Get(root / "one" / "deeper" / "examples" / "ex1.pnz"), Content("ex1.pnz"));

    scratch.Write("source/ex2.pnz", Content("ex2.pnz"));
    // Now the first example is the one missing: the program files are copied, but "examples" is
    // still empty when the copy fails. The earlier tree is removed first, so that what is listed
    // afterwards comes from this run alone.
    fs::remove(source / "ex1.pnz");
    fs::remove_all(root / "one");
    result = Run((root / "one").string());
    EXPECT_TRUE(result.detail.ends_with(" register.txt.")) << result.detail;
    std::vector<std::string> programs = ProgramFilesIn("one");
    std::erase(programs, "one/examples");
    EXPECT_EQ(Outside(), Sorted(programs)) << "the examples folder it made stayed empty and went";
}

// A failed first copy leaves none of the folders it made, but the folders that were there.
TEST_F(Installation, AFailedFirstCopyLeavesNoFolderItMade)
{
    fs::create_directory(root / "there");
    fs::remove(source / "plotanza");
    const InstallResult result = Run((root / "there" / "new" / "deeper").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    // With nothing copied, a plain sentence takes the place of the list of files that stay. The
    // folders "new" and "deeper" go, while "there", which the installation did not make, stays
    // though it is empty.
    EXPECT_EQ(result.detail, "cannot open " + (source / "plotanza").string() + ": No such file or directory. "
                                                                                "No file was copied.");
    EXPECT_EQ(Outside(), std::vector<std::string>{"there"});
}

// A step after the copy fails: the copies and the group's menu files stay.
TEST_F(Installation, AFailedLaterStepKeepsTheCopiesAndTheMenu)
{
    // RunProgram now returns a problem text instead of an empty string, and that text becomes the
    // result's detail as it is, without a list of copies.
    services.programStarts = false;
    const InstallResult result = Run((root / "two").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(result.detail, "cannot start " + (root / "two" / "glyphora").string());
    EXPECT_EQ(services.commands.size(), 9u);
    // The one added is the "examples" folder: Below lists folders as well as files, but not the
    // folder it starts from.
    EXPECT_EQ(Below(root / "two").size(), ProgramFiles().size() + 1 + ExampleFiles().size());
    EXPECT_EQ(Below(root / "data" / "applications").size(), 9u);
    EXPECT_TRUE(fs::exists(root / "config" / "menus" / "applications-merged" / "plotanza-group.menu"));
}

TEST_F(Installation, AChannelThatCannotBeUsedFailsTheGroupStep)
{
    // SendProgramGroupCommand now throws instead of answering false. No answer lets the
    // installation go on with menu files of its own, but a Failure ends it before glyphora is
    // started, and Install turns it into a result rather than letting it escape.
    services.channelFails = true;
    const InstallResult result = Run((root / "p").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_EQ(result.detail, "no private runtime directory");
    EXPECT_TRUE(services.started.empty());
    EXPECT_EQ(Below(root / "p").size(), ProgramFiles().size() + 1 + ExampleFiles().size()) << "the copies stay";
}

// Into a destination that held files already: those stay, an older copy is replaced by the new
// one, and the copies before the failed file stay.
TEST_F(Installation, AFailedStepKeepsWhatWasThere)
{
    scratch.Write("old/notes.txt", "mine");
    scratch.Write("old/readme.txt", "an older copy");
    fs::create_directory(root / "old" / "examples");
    // Writing a file below "ex1.pnz" makes that name a folder that is not empty, so the copy
    // cannot take its place. The seven program files come earlier and are already copied by then.
    scratch.Write("old/examples/ex1.pnz/inside", "a folder where a copy goes");
    const InstallResult result = Run((root / "old").string());
    EXPECT_EQ(result.outcome, InstallOutcome::Failed);
    EXPECT_NE(result.detail.find("cannot replace " + (root / "old" / "examples" / "ex1.pnz").string()), std::string::npos)
        << result.detail;
    EXPECT_TRUE(result.detail.ends_with(". The files copied before it stay: plotanza glyphora plotanza-help.html "
                                        "plotanza.wri readme.txt license.wri register.txt."))
        << result.detail;
    std::vector<std::string> left = ProgramFilesIn("old");
    left.insert(left.end(), {"old/examples/ex1.pnz", "old/examples/ex1.pnz/inside", "old/notes.txt"});
    EXPECT_EQ(Outside(), Sorted(left));
    EXPECT_EQ(Get(root / "old" / "notes.txt"), "mine");
    // The older copy is not brought back when a later file fails.
    EXPECT_EQ(Get(root / "old" / "readme.txt"), Content("readme.txt"));
}

TEST_F(Installation, ADestinationFailingPartWayLeavesNoFolder)
{
    std::string deep = (root / "made").string();
    while (deep.size() < PATH_MAX + 100)
        deep += "/abcdefgh";
    // Each added name is valid, so folders are really made until the path grows too long for the
    // system. The test does not call RemoveEmptyFolders itself: Install has to clear away what it
    // made before it returns.
    const InstallResult result = Run(deep);
    EXPECT_EQ(result.outcome, InstallOutcome::DirectoryFailed);
    // A destination that cannot be made is reported by the outcome alone, while a failed copy or
    // later step also fills in the detail.
    EXPECT_EQ(result.detail, "");
    EXPECT_EQ(Outside(), std::vector<std::string>{});
}

TEST_F(Installation, AnAnsweringGroupServiceGetsTheGroupInstead)
{
    // The same nine commands are sent as without an answer. The difference is that no desktop
    // entries are written, since the service has taken the group.
    services.groupServiceAnswers = true;
    EXPECT_EQ(Run((root / "p").string()).outcome, InstallOutcome::Succeeded);
    EXPECT_EQ(services.commands.size(), 9u);
    EXPECT_FALSE(fs::exists(root / "data" / "applications"));
}
}  // namespace
