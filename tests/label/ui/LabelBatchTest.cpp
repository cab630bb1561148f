// glyphora's batch mode as scripts use it: the program run on label files, without a display.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "label/doc/GlyphWindow.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedLabelHost.h"
#include "support/ScratchDirectory.h"
#include "support/StoredLabel.h"

namespace fs = std::filesystem;

namespace {

// Runs the glyphora binary as a child process on label files in a scratch directory and judges it
// by exit status, error text and the files it leaves. Input labels are typed through a GlyphWindow
// in WriteLabel or built as raw stream bytes with StoredLabel, which also allows streams the
// editor would not make. Run passes the arguments to the shell and returns an Outcome. The tests
// expect status 0 for success, 1 when a label cannot be read or an output cannot be written, and 2
// for a wrong command line.
struct Outcome {
    int status = -1;
    std::string errors;
};

// Reads in binary, so stored labels compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LabelBatchTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (directory / name).string(); }

    // A two-line label with a superscript, stored as the editor stores it.
    std::string WriteLabel(const std::string& name, int angle)
    {
        RecordingWindow window({400, 300});
        label::GlyphDoc document;
        label::GlyphWindow view(window, document);
        view.OnInitialUpdate();
        for (char c : std::string("x2"))
            view.OnChar(uint8_t(c));
        // Selects the "2" just typed, so that the shift raises it and leaves the "x" on the line.
        view.OnArrowKey(label::ArrowKey::Left, true);
        ScriptedLabelHost host;
        // The answers are queued first because OnShift and OnAngle take them from the host when
        // they are called.
        host.shifts.push_back(6.0);
        host.angles.push_back(angle);
        view.OnShift(host);
        view.OnAngle(host);
        // Drops the selection and puts the caret after the "2"; otherwise the return typed next
        // would replace it.
        view.OnArrowKey(label::ArrowKey::Right, false);
        view.OnChar(13);
        for (char c : std::string("line two"))
            view.OnChar(uint8_t(c));
        const std::vector<uint8_t> bytes = view.NativeData();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a run reads it.
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
        return Path(name);
    }

    // The shell splits args at spaces, so a path inside them must not contain any. Each run
    // overwrites stderr.txt, and its text is copied into the Outcome.
    Outcome Run(const std::string& args) const
    {
        const std::string errors = Path("stderr.txt");
        // Removes the display variables and the Qt platform choice inherited from the test's
        // environment, so the program has to manage without them.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                    std::string(GLYPHORA_BINARY) + " " + args + " 2> " + errors;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(errors)};
    }

    // Must stay above directory, which is initialised from it; members are initialised in the
    // order of declaration.
    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
};

}  // namespace

TEST_F(LabelBatchTest, AnUneditedLabelIsStoredWithTheSameBytes)
{
    const std::string input = WriteLabel("in.gly", 0);
    const Outcome outcome = Run("--export " + Path("out.gly") + " " + input);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(Read(Path("out.gly")), Read(input));
}

// Streams the editor would store differently (its runs are made anew from the characters' fonts)
// are stored back as they were read.
TEST_F(LabelBatchTest, AHostileLabelIsStoredWithTheSameBytes)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
    };
    // The numbers after each text are pairs of first character and font index: {0, 0, 1, 0} starts
    // font 0 at character 0 and starts it again at character 1.
    const std::vector<Case> cases = {
        {"a font index past the list", StoredLabel({-181}, {{"ab", {0, 5}}})},
        {"a run repeated", StoredLabel({-181}, {{"ab", {0, 0, 1, 0}}})},
        {"half a pair", StoredLabel({-181}, {{"ab", {0, 0, 1}}})},
        {"no runs", StoredLabel({-181}, {{"ab", {}}})},
        {"a font no character uses", StoredLabel({-181, -300}, {{"ab", {0, 0}}, {"c", {0, 0xFFFF}}})},
    };
    for (const Case& c : cases) {
        std::ofstream(Path("hostile.gly"), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.stored.data()), std::streamsize(c.stored.size()));
        const Outcome outcome = Run("--export " + Path("back.gly") + " " + Path("hostile.gly"));
        EXPECT_EQ(outcome.status, 0) << c.what << ": " << outcome.errors;
        // A back.gly left by the previous case holds other bytes, so a run that wrote nothing
        // would fail here.
        EXPECT_EQ(Read(Path("back.gly")), Read(Path("hostile.gly"))) << c.what;
    }
}

// A huge font asks for a picture of gigabytes: the PNG is refused with its size and the limit,
// and nothing is written; the vector outputs have no pixels and are written.
TEST_F(LabelBatchTest, APngOfMoreThan100MegapixelsIsRefused)
{
    const std::vector<uint8_t> stored = StoredLabel({-32000}, {{"WWWWWWWWWWWWWWWWWWWW", {0, 0}}});
    std::ofstream(Path("huge.gly"), std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()), std::streamsize(stored.size()));
    // Both outputs are asked for in one run, to show that the refused PNG does not keep the SVG
    // after it from being written, though the status is still 1.
    const Outcome outcome = Run("--export " + Path("huge.png") + " --export " + Path("huge.svg") + " " + Path("huge.gly"));
    EXPECT_EQ(outcome.status, 1);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the output's path.
    EXPECT_EQ(outcome.errors.rfind(Path("huge.png") + ": Failed to save document.\na picture of ", 0), 0u)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find(" pixels; a PNG holds at most 100 megapixels"), std::string::npos) << outcome.errors;
    EXPECT_FALSE(fs::exists(Path("huge.png")));
    EXPECT_TRUE(fs::exists(Path("huge.svg")));
    // The pixel count goes with the square of the resolution, so the same label fits under the
    // limit at 10 dots per inch.
    const Outcome smaller = Run("--dpi 10 --export " + Path("small.png") + " " + Path("huge.gly"));
    EXPECT_EQ(smaller.status, 0) << smaller.errors;
}

// Faces drawn by metric-compatible families keep their names in the picture, not the desktop's
// sans.
TEST_F(LabelBatchTest, AnExportNamesTheLabelsFaces)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        const std::vector<uint8_t> stored = StoredLabel({-250}, {{"Label", {0, 0}}}, 0, face);
        std::ofstream(Path("face.gly"), std::ios::binary)
            .write(reinterpret_cast<const char*>(stored.data()), std::streamsize(stored.size()));
        const Outcome outcome = Run("--export " + Path("face.svg") + " " + Path("face.gly"));
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const std::string svg = Read(Path("face.svg"));
        int texts = 0;
        // The space in "<text " keeps closing tags and longer element names out of the count.
        for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
            ++texts;
            const std::string element = svg.substr(at, svg.find('>', at) - at);
            EXPECT_NE(element.find("font-family=\"" + std::string(face) + "\""), std::string::npos) << element;
        }
        // Without this count, a picture with no text elements would pass, as the loop would check
        // nothing.
        EXPECT_EQ(texts, 1) << face;
    }
}

TEST_F(LabelBatchTest, ThePictureIsWrittenAsPngSvgAndPdf)
{
    const std::string input = WriteLabel("in.gly", 0);
    const Outcome outcome = Run("--dpi 192 --export " + Path("l.png") + " --export " + Path("l.svg") + " --export " +
                                Path("l.pdf") + " " + input);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    QImage png(QString::fromStdString(Path("l.png")));
    ASSERT_FALSE(png.isNull());
    // Counts pixels darker than middle grey; more than 100 of them show that the text was drawn
    // and the picture is not blank.
    int dark = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            dark += qGray(png.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
    // The lines' extent plus 5 mm each way, at 192 dots per inch: wider than it is high.
    EXPECT_GT(png.width(), png.height());
    EXPECT_NE(Read(Path("l.svg")).find("<svg"), std::string::npos);
    // A PDF starts with its signature at the first byte, while an SVG may have an XML declaration
    // before its root element, so that one is searched for.
    EXPECT_EQ(Read(Path("l.pdf")).rfind("%PDF", 0), 0u);
}

TEST_F(LabelBatchTest, ALabelTurnedBy90DegreesGivesAnUprightPicture)
{
    // The same text as in the unturned label, whose picture is wider than high; a quarter turn
    // swaps the two.
    const std::string input = WriteLabel("in.gly", 90);
    ASSERT_EQ(Run("--export " + Path("up.png") + " " + input).status, 0);
    QImage png(QString::fromStdString(Path("up.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_GT(png.height(), png.width());
}

TEST_F(LabelBatchTest, ALabelThatCannotBeReadWritesNothing)
{
    std::ofstream(Path("broken.gly"), std::ios::binary) << "not a label";
    // Asks for a label and a picture, since neither kind of output may appear when the input fails
    // to load.
    const Outcome outcome = Run("--export " + Path("out.gly") + " --export " + Path("out.png") + " " + Path("broken.gly"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors.rfind(Path("broken.gly") + ": Failed to open document.\n", 0), 0u) << outcome.errors;
    EXPECT_FALSE(fs::exists(Path("out.gly")));
    EXPECT_FALSE(fs::exists(Path("out.png")));

    const Outcome missing = Run("--export " + Path("out.gly") + " " + Path("missing.gly"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(Path("out.gly")));
}

TEST_F(LabelBatchTest, AnOutputThatCannotBeWrittenFailsTheRun)
{
    const std::string input = WriteLabel("in.gly", 0);
    // A directory already bearing the output's name makes the write fail even for root, whom file
    // permissions would not stop.
    fs::create_directory(Path("folder.gly"));
    const Outcome outcome = Run("--export " + Path("folder.gly") + " " + input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("Failed to save document."), std::string::npos) << outcome.errors;
}

TEST_F(LabelBatchTest, AWrongCommandLineShowsTheUsage)
{
    // In turn: an unsupported extension, a resolution of zero, an option without its value, and an
    // output without an input label. The test creates none of the named files, and status 2 rather
    // than 1 tells a usage error from a failed read.
    for (const char* args : {"--export out.txt in.gly", "--dpi 0 in.gly", "--export", "--export a.gly"}) {
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 2) << args;
        EXPECT_NE(outcome.errors.find("usage: glyphora"), std::string::npos) << args;
    }
}
