// Batch mode's --label: a stored label embedded through a real glyphora child process, carried
// by the exports and the stored graph; a label or server that fails writes nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GuiApplication.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

// Runs the plotanza binary through the shell with --label steps and checks its exit status, its
// error output and the files it leaves. Each test works in a scratch folder that is also the
// configuration folder, so the PLOTANZA.REG in it decides which label server the program finds. A
// test sets up that registry first, then calls Run, then reads the exports back as text or as
// images.
class BatchLabelTest : public ::testing::Test {
protected:
    // Set in the test process and inherited by the programs Run starts, so they look for their
    // configuration in the scratch folder.
    BatchLabelTest() { setenv("XDG_CONFIG_HOME", directory.c_str(), 1); }

    std::string Path(const std::string& name) const { return (directory / name).string(); }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The label server as glyphora registers itself.
    void RegisterGlyphora() const
    {
        // The stream is a temporary that closes at the end of the statement, so the whole registry
        // is on disk before Run starts the program.
        std::ofstream(Path("PLOTANZA.REG")) << "glyphlabel=Glyphora Label\n"
                                            << "glyphlabel\\protocol\\StdFileEditing\\server=" << GLYPHORA_BINARY << "\n";
    }
    // Returns the exit status, or -1 when the shell did not exit normally, with the text of
    // standard error. The arguments go to the shell as they are, so a path with a space needs its
    // own quotes.
    std::pair<int, std::string> Run(const std::string& args, const std::string& program = PLOTANZA_BINARY) const
    {
        const std::string errors = Path("stderr.txt");
        // Without these variables the program has to work with no display, and it does not inherit
        // a Qt platform chosen for the test process.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + program + " " + args +
                                    " 2> " + errors;
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(errors)};
    }
    std::string Data() const
    {
        std::ofstream(Path("line.dat")) << "x y\n0 0\n10 10\n";
        return Path("line.dat");
    }

    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
    const std::string label = std::string(PLOTANZA_FIXTURES) + "/two-lines-two-fonts.gly";
};

TEST_F(BatchLabelTest, LabelsGoIntoTheExportsAndTheStoredGraph)
{
    RegisterGlyphora();
    const auto [status, errors] = Run("--label " + label + "@2,3 --label " + label + "@5,1 --export " + Path("g.svg") +
                                      " --export " + Path("g.pnz") + " --export " + Path("g.png") + " " + Data());
    ASSERT_EQ(status, 0) << errors;
    const std::string svg = Read(Path("g.svg"));
    size_t count = 0;
    // The search resumes one character past each match, so the two embedded labels give a count of
    // 2.
    for (size_t at = svg.find(">Courier<"); at != std::string::npos; at = svg.find(">Courier<", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    const std::string stored = Read(Path("g.pnz"));
    EXPECT_NE(stored.find("VisibleOLE"), std::string::npos);
    EXPECT_NE(stored.find("glyphlabel"), std::string::npos);

    // Stored again without any server registered: the same bytes.
    fs::remove(Path("PLOTANZA.REG"));
    const auto [again, againErrors] = Run("--export " + Path("h.pnz") + " --export " + Path("h.png") + " " + Path("g.pnz"));
    ASSERT_EQ(again, 0) << againErrors;
    EXPECT_EQ(Read(Path("h.pnz")), stored);
    EXPECT_EQ(QImage(QString::fromStdString(Path("h.png"))), QImage(QString::fromStdString(Path("g.png"))));
}

TEST_F(BatchLabelTest, AnUnreadableLabelOrAMissingServerWritesNothing)
{
    RegisterGlyphora();
    const auto [missing, missingErrors] = Run("--label " + Path("none.gly") + "@1,1 --export " + Path("a.pnz") + " " + Data());
    EXPECT_EQ(missing, 1);
    EXPECT_NE(missingErrors.find("none.gly"), std::string::npos) << missingErrors;
    EXPECT_FALSE(fs::exists(Path("a.pnz")));

    // No server registered and no glyphora beside the program.
    fs::remove(Path("PLOTANZA.REG"));
    fs::create_directory(Path("alone"));
    // The copy stands in a folder of its own, so there is no glyphora next to it to fall back on.
    fs::copy_file(PLOTANZA_BINARY, Path("alone/plotanza"));
    const auto [noServer, noServerErrors] =
        Run("--label " + label + "@1,1 --export " + Path("b.svg") + " " + Data(), Path("alone/plotanza"));
    EXPECT_EQ(noServer, 1);
    EXPECT_NE(noServerErrors.find("no server is registered for glyphlabel"), std::string::npos) << noServerErrors;
    EXPECT_FALSE(fs::exists(Path("b.svg")));
    EXPECT_FALSE(fs::exists(Path("PLOTANZA.REG")));
}

// With an empty configuration folder, the glyphora beside the program is registered as glyphora
// registers itself, and serves the label.
TEST_F(BatchLabelTest, TheGlyphoraBesideTheProgramServesWhenNoneIsRegistered)
{
    const auto [status, errors] = Run("--label " + label + "@2,3 --export " + Path("g.svg") + " " + Data());
    ASSERT_EQ(status, 0) << errors;
    EXPECT_NE(Read(Path("g.svg")).find(">Courier<"), std::string::npos);
    const std::string beside = (fs::path(PLOTANZA_BINARY).parent_path() / "glyphora").string();
    // The comparison starts at the class entry and runs to the end of the file: text before it is
    // ignored, but nothing may follow the verb line. Without the entry, find gives npos and substr
    // throws, which fails the test.
    EXPECT_EQ(Read(Path("PLOTANZA.REG")).substr(Read(Path("PLOTANZA.REG")).find("glyphlabel=")),
              "glyphlabel=Glyphora Label\n"
              "glyphlabel\\protocol\\StdFileEditing\\server=" + beside + "\n"
              "glyphlabel\\protocol\\StdFileEditing\\verb\\0=Edit\n");
}

}  // namespace
