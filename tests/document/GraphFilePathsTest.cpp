// Text and paths in graph files: names and titles are stored in the code page, data-file paths as
// the file system's bytes; a graph opened by a relative path stores full paths; openedPath
// holds the graph's full path for one load only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/CodePage.h"
#include "base/Failure.h"
#include "document/GraphFile.h"
#include "platform/FileBytes.h"
#include "support/GraphPageTest.h"

namespace fs = std::filesystem;

namespace {
// "Données/数据" in the file system's bytes.
const fs::path NonAsciiFolder = fs::path("Donn\xC3\xA9" "es") / "\xE6\x95\xB0\xE6\x8D\xAE";

class GraphFilePathsTest : public GraphPageTest {
protected:
    ~GraphFilePathsTest() override { fs::current_path(workingDirectory); }

    std::string WriteIn(const fs::path& folder, const std::string& name, const std::string& text)
    {
        fs::create_directories(directory / folder);
        return WriteFile((folder / name).string(), text);
    }

    const fs::path workingDirectory = fs::current_path();
};

std::string Record(const std::string& text) { return char(text.size()) + text; }

TEST_F(GraphFilePathsTest, NamesAreStoredInTheCodePageAndPathsAsTheFileSystemsBytes)
{
    const std::string data = WriteIn(NonAsciiFolder, "\xC3\xA9.dat", "1 1\n2 4\n3 9\n");
    Trace* trace = document.OpenDataFile(data, &view, {}, false);
    ASSERT_NE(trace, nullptr);
    const std::string counter = std::to_string(std::stoi(trace->name));
    ASSERT_EQ(trace->name, counter + "-\xE9.dat");
    const std::string graph = (directory / NonAsciiFolder / "\xE5\x9B\xBE\xC3\xA9.pnz").string();
    SaveGraphFile(document, graph);

    std::optional<std::string> stored = ReadFileBytes(graph, GraphFileLimit);
    ASSERT_TRUE(stored);
    const struct {
        const char* what;
        std::string bytes;
        bool present;
    } fields[] = {
        // For the program's first trace: 07 31 2D E9 2E 64 61 74.
        {"the trace's name in the code page", Record(counter + "-\xE9.dat"), true},
        {"the trace's name in UTF-8", Record(counter + "-\xC3\xA9.dat"), false},
        {"the data file's directory as it is", Record((directory / NonAsciiFolder).string()), true},
        {"the data file's name as it is", Record("\xC3\xA9.dat"), true},
    };
    for (const auto& field : fields)
        EXPECT_EQ(stored->find(field.bytes) != std::string::npos, field.present) << field.what;

    // Read back, found where it was, drawn, and stored again byte for byte.
    std::unique_ptr<AnzaDoc> opened = OpenGraphFile(graph, ui, programState);
    ASSERT_EQ(opened->GetTraces().size(), 1u);
    EXPECT_EQ(opened->FirstTrace()->name, trace->name);
    EXPECT_EQ(opened->FirstTrace()->file->GetPointCount(), 3);
    EXPECT_EQ(opened->GetPathName(), graph);
    EXPECT_TRUE(host.messages.empty());
    HeadlessPageView openedView(opened.get(), measuring, {960, 960});
    openedView.RefreshLayout();
    RecordingDC screen(measuring.Caps(), {960, 960});
    openedView.PrepareDC(screen);
    opened->objects.DrawAll(screen);
    screen.Flush();
    EXPECT_EQ(opened->FirstTrace()->GetPointCount(), 3);
    EXPECT_FALSE(screen.Calls().empty());
    EXPECT_EQ(StoreGraph(*opened), *stored);
}

// A file name in another encoding than UTF-8 (here Latin-1 "r\xE9sum\xE9.dat") is the file system's
// bytes too: the graph finds the file again where it was.
TEST_F(GraphFilePathsTest, ADataFileNamedInAnotherEncodingIsFoundAgain)
{
    const std::string latin1 = "r\xE9sum\xE9.dat";
    const std::string data = WriteIn("latin", latin1, "1 1\n2 4\n3 9\n");
    Trace* trace = document.OpenDataFile(data, &view, {}, false);
    ASSERT_NE(trace, nullptr);
    const std::string graph = (directory / "g.pnz").string();
    SaveGraphFile(document, graph);
    const std::optional<std::string> stored = ReadFileBytes(graph, GraphFileLimit);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find(Record(latin1)), std::string::npos);

    const std::unique_ptr<AnzaDoc> opened = OpenGraphFile(graph, ui, programState, MissingDataFiles::Fail);
    ASSERT_EQ(opened->GetTraces().size(), 1u);
    EXPECT_EQ(opened->FirstTrace()->file->GetFileName().GetPathName(), data);
    EXPECT_EQ(opened->FirstTrace()->file->GetPointCount(), 3);
    EXPECT_EQ(StoreGraph(*opened), *stored);
    EXPECT_TRUE(host.messages.empty());
}

// The search for a moved data file tries its name as the graph stored it: a name in another
// encoding is found next to the graph and in the working directory, and stored as it is again.
TEST_F(GraphFilePathsTest, ADataFileNamedInAnotherEncodingIsFoundWhereItMoved)
{
    const std::string latin1 = "r\xE9sum\xE9.dat";
    const struct {
        const char* what;
        fs::path graphTo;  // folders of the test's directory the graph and the data file move to
        fs::path dataTo;
    } cases[] = {
        {"moved with the graph", "together", "together"},
        {"moved to the working directory", "graphs", "working"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(workingDirectory);
        AnzaDoc made(ui, programState);
        HeadlessPageView madeView(&made, measuring, {960, 960});
        const std::string data = WriteIn("latin", latin1, "1 1\n2 4\n3 9\n");
        ASSERT_NE(made.OpenDataFile(data, &madeView, {}, false), nullptr);
        const std::string graph = (directory / "latin" / "g.pnz").string();
        SaveGraphFile(made, graph);

        fs::create_directories(directory / c.graphTo);
        fs::create_directories(directory / c.dataTo);
        fs::create_directories(directory / "working");
        const fs::path movedGraph = directory / c.graphTo / "g.pnz";
        const fs::path movedData = directory / c.dataTo / latin1;
        fs::rename(graph, movedGraph);
        fs::rename(data, movedData);
        fs::current_path(directory / "working");
        const std::unique_ptr<AnzaDoc> opened =
            OpenGraphFile(movedGraph.string(), ui, programState, MissingDataFiles::Fail);
        ASSERT_EQ(opened->GetTraces().size(), 1u);
        EXPECT_EQ(opened->FirstTrace()->file->GetFileName().GetPathName(), movedData.string());
        EXPECT_EQ(opened->FirstTrace()->file->GetPointCount(), 3);
        EXPECT_NE(StoreGraph(*opened).find(Record(latin1)), std::string::npos);
        EXPECT_TRUE(host.messages.empty());
        fs::remove_all(directory / "latin");
        fs::remove_all(directory / c.graphTo);
        fs::remove_all(directory / c.dataTo);
        fs::remove_all(directory / "working");
    }
}

// A backslash is a character of a file name here: the file is plotted, named after its whole
// name, stored and found again, where it was and next to the graph when both moved.
TEST_F(GraphFilePathsTest, AFileNameWithABackslashIsPlottedAndFoundAgain)
{
    const std::string name = "a\\b.dat";
    const std::string data = WriteIn("with", name, "1 1\n2 4\n3 9\n");
    Trace* trace = document.OpenDataFile(data, &view, {}, false);
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(trace->file->GetPointCount(), 3);
    EXPECT_EQ(trace->name, std::to_string(std::stoi(trace->name)) + "-" + name);
    EXPECT_EQ(trace->file->GetFileName().GetDirectory(), (directory / "with").string());
    const std::string graph = (directory / "with" / "g.pnz").string();
    SaveGraphFile(document, graph);
    const std::optional<std::string> stored = ReadFileBytes(graph, GraphFileLimit);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find(Record(name)), std::string::npos);

    const std::unique_ptr<AnzaDoc> opened = OpenGraphFile(graph, ui, programState, MissingDataFiles::Fail);
    ASSERT_EQ(opened->GetTraces().size(), 1u);
    EXPECT_EQ(opened->FirstTrace()->file->GetFileName().GetPathName(), data);
    EXPECT_EQ(StoreGraph(*opened), *stored);

    fs::create_directories(directory / "moved");
    fs::rename(graph, directory / "moved" / "g.pnz");
    fs::rename(data, directory / "moved" / name);
    const std::unique_ptr<AnzaDoc> moved =
        OpenGraphFile((directory / "moved" / "g.pnz").string(), ui, programState, MissingDataFiles::Fail);
    ASSERT_EQ(moved->GetTraces().size(), 1u);
    EXPECT_EQ(moved->FirstTrace()->file->GetFileName().GetPathName(), (directory / "moved" / name).string());
    EXPECT_EQ(moved->FirstTrace()->file->GetPointCount(), 3);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GraphFilePathsTest, AGraphOpenedByARelativePathStoresFullPaths)
{
    fs::current_path(directory);
    const struct {
        std::string argument;  // relative to the working directory
    } cases[] = {{"graphs/g.pnz"}, {"./graphs/g.pnz"}, {"other/../graphs/g.pnz"}};
    for (const auto& c : cases) {
        // The data file was plotted where it is no more, and lies next to the graph now.
        AnzaDoc made(ui, programState);
        HeadlessPageView madeView(&made, measuring, {960, 960});
        const std::string data = WriteIn("moved", "run1.dat", "1 1\n2 4\n");
        ASSERT_NE(made.OpenDataFile(data, &madeView, {}, false), nullptr);
        fs::create_directories(directory / "graphs");
        fs::create_directories(directory / "other");
        SaveGraphFile(made, (directory / "graphs" / "g.pnz").string());
        fs::rename(data, directory / "graphs" / "run1.dat");

        std::unique_ptr<AnzaDoc> opened = OpenGraphFile(c.argument, ui, programState);
        EXPECT_EQ(opened->GetPathName(), (directory / "graphs" / "g.pnz").string()) << c.argument;
        ASSERT_EQ(opened->GetTraces().size(), 1u) << c.argument;
        EXPECT_EQ(opened->FirstTrace()->file->GetPointCount(), 2) << c.argument;
        const std::string relocated = opened->FirstTrace()->file->GetFileName().GetDirectory();
        EXPECT_EQ(relocated, (directory / "graphs").string()) << c.argument;
        const std::string resaved = StoreGraph(*opened);
        EXPECT_NE(resaved.find(Record((directory / "graphs").string())), std::string::npos) << c.argument;
        EXPECT_EQ(resaved.find(Record("graphs")), std::string::npos) << c.argument;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GraphFilePathsTest, OpenedPathHoldsTheGraphForOneLoadOnly)
{
    const std::string nextToGraph = WriteIn("graphs", "run1.dat", "1 1\n2 4\n");
    const std::string graph = (directory / "graphs" / "g.pnz").string();
    {
        AnzaDoc made(ui, programState);
        HeadlessPageView madeView(&made, measuring, {960, 960});
        ASSERT_NE(made.OpenDataFile(nextToGraph, &madeView, {}, false), nullptr);
        SaveGraphFile(made, graph);
    }
    const std::string malformed = WriteFile("malformed.pnz", std::string("\x01\x00", 2));
    const struct {
        const char* what;
        std::string path;
        bool opens;
    } cases[] = {
        {"a graph that opens", graph, true},
        {"a graph that is missing", (directory / "graphs" / "missing.pnz").string(), false},
        {"a graph that is malformed", malformed, false},
    };
    for (const auto& c : cases) {
        try {
            OpenGraphFile(c.path, ui, programState);
            EXPECT_TRUE(c.opens) << c.what;
        } catch (const Failure&) {
            EXPECT_FALSE(c.opens) << c.what;
        }
        EXPECT_EQ(openedPath, "") << c.what;

        // A new graph does not look for its data next to the graph opened last.
        AnzaDoc fresh(ui, programState);
        HeadlessPageView freshView(&fresh, measuring, {960, 960});
        host.messages.clear();
        EXPECT_EQ(fresh.OpenDataFile((directory / "gone" / "run1.dat").string(), &freshView, {}, false), nullptr)
            << c.what;
        EXPECT_EQ(host.messages.size(), 1u) << c.what;
    }
}
}
