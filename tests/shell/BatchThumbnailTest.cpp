// plotanza --thumbnail INPUT OUTPUT SIZE, as file managers run it: a PNG of the page at most SIZE
// pixels on its longer side; the axes alone when the data files are gone; nothing written, exit
// 1, for a file that is not a graph.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/BatchProgram.h"

namespace fs = std::filesystem;

namespace {
class BatchThumbnailTest : public BatchProgramTest {
protected:
    // A graph of a red rising line, its data file beside it.
    std::string RedGraph()
    {
        const std::string data = Write("line.dat", LineData());
        const Outcome made = Run("--color ff0000 --line-width 0.05 --export " + Path("red.pnz") + " " + data);
        EXPECT_EQ(made.status, 0) << made.errors;
        return Path("red.pnz");
    }

    // How many pixels of image are red, and how many dark (axes, ticks, labels).
    static std::pair<int, int> RedAndDark(const QImage& image)
    {
        int red = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 160 && c.green() < 100 && c.blue() < 100;
                dark += c.red() < 100 && c.green() < 100 && c.blue() < 100;
            }
        return {red, dark};
    }
};

TEST_F(BatchThumbnailTest, ThePageAtMostSizePixelsOnItsLongerSide)
{
    const std::string graph = RedGraph();
    // The page is 9 x 7 inches without a printer.
    const struct {
        int size;
        int shorter;
    } cases[] = {{1, 1}, {16, 12}, {128, 99}, {256, 199}, {1024, 796}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string out = Path("thumb-" + std::to_string(c.size) + ".png");
        const Outcome outcome = Run("--thumbnail " + graph + " " + out + " " + std::to_string(c.size));
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(outcome.errors, "");
        const QImage image(QString::fromStdString(out), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.size);
        EXPECT_EQ(image.height(), c.shorter);
    }
    const auto [red, dark] = RedAndDark(QImage(QString::fromStdString(Path("thumb-256.png"))));
    EXPECT_GT(red, 50);
    EXPECT_GT(dark, 50);
}

TEST_F(BatchThumbnailTest, AGraphWhoseDataAreGoneShowsItsAxes)
{
    const std::string graph = RedGraph();
    // Moved away from its data file, which is then removed: found nowhere.
    fs::create_directories(directory / "moved");
    fs::rename(graph, directory / "moved" / "red.pnz");
    fs::remove(directory / "line.dat");
    const std::string out = Path("thumb.png");
    const Outcome outcome = Run("--thumbnail " + Path("moved/red.pnz") + " " + out + " 256");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "");
    const QImage image(QString::fromStdString(out), "PNG");
    ASSERT_FALSE(image.isNull());
    const auto [red, dark] = RedAndDark(image);
    EXPECT_EQ(red, 0);
    EXPECT_GT(dark, 50);
}

TEST_F(BatchThumbnailTest, AFileThatIsNotAGraphWritesNothing)
{
    const std::string graph = RedGraph();
    const std::string whole = Read(graph);
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"a data file", Path("line.dat")},
        {"text named as a graph", Write("text.pnz", "not a graph\n")},
        {"an empty file", Write("empty.pnz", "")},
        {"a graph cut short", Write("cut.pnz", whole.substr(0, whole.size() / 2))},
        {"no file", Path("nosuch.pnz")},
        {"a folder", directory.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome none = Run("--thumbnail " + c.input + " " + Path("new.png") + " 128");
        EXPECT_EQ(none.status, 1) << none.errors;
        EXPECT_NE(none.errors, "");
        EXPECT_FALSE(fs::exists(Path("new.png")));
        // A file already there is kept as it was, an empty one too.
        for (const std::string& old : {std::string("old"), std::string()}) {
            Write("old.png", old);
            EXPECT_EQ(Run("--thumbnail " + c.input + " " + Path("old.png") + " 128").status, 1);
            EXPECT_EQ(Read(Path("old.png")), old);
        }
    }
    for (const auto& entry : fs::directory_iterator(directory))
        EXPECT_EQ(entry.path().filename().string().find(".plotanza-"), std::string::npos) << entry.path();
}
TEST_F(BatchThumbnailTest, AnEmptyOutputFileIsFilledInPlace)
{
    // A thumbnail daemon creates the output, keeps it open and reads the picture from it.
    const std::string graph = RedGraph();
    const std::string out = Write("placeholder.png", "");
    chmod(out.c_str(), 0600);
    struct stat before {};
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const int reader = open(out.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    const Outcome outcome = Run("--thumbnail " + graph + " " + out + " 128");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, size_t(n));
    close(reader);
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(seen.data()), int(seen.size()), "PNG");
    EXPECT_EQ(image.width(), 128);
    struct stat after {};
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0600u);

    // A write that fails part-way leaves the file empty, as it was.
    const std::string cut = Write("cut.png", "");
    const Outcome failed = Run("--thumbnail " + graph + " " + cut + " 1024", "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(failed.status, 1) << failed.errors;
    EXPECT_NE(failed.errors.find("File too large"), std::string::npos) << failed.errors;
    EXPECT_EQ(Read(cut), "");
}
}  // namespace
