// Graph files are read whole: the archive must end exactly where the graph's two lists end.
#include "document/GraphFile.h"

#include <gtest/gtest.h>

#include "base/Archive.h"
#include "base/Failure.h"
#include "base/Progress.h"
#include "support/GraphPageTest.h"

namespace {
class GraphFileTest : public GraphPageTest {
protected:
    // The graph of one data file plotted once, as stored; objectsCountAt is the place of the
    // page-object list's count (right after the data-file list).
    std::vector<uint8_t> StoredGraph(size_t& objectsCountAt)
    {
        ColumnFile& file = AddFile("line.dat", "1 1\n2 4\n3 9\n");
        Append(Trace::MakeWithNewAxes(&view, file));
        document.Refresh();
        std::vector<uint8_t> files;
        Archive ar(files);
        document.files.Serialize(ar);
        objectsCountAt = files.size();
        const std::string stored = StoreGraph(document);
        return {stored.begin(), stored.end()};
    }
};

TEST_F(GraphFileTest, TheArchiveMustEndWhereTheRecordsEnd)
{
    size_t countAt = 0;
    const std::vector<uint8_t> whole = StoredGraph(countAt);
    ASSERT_EQ(whole[countAt], 3);  // the trace and its two axes
    ASSERT_NO_THROW(LoadGraph(whole, ui, programState));

    std::vector<uint8_t> trailing = whole;
    trailing.push_back(0x00);
    std::vector<uint8_t> countLowered = whole;
    countLowered[countAt] = 2;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a trailing byte", trailing},
        {"the object count lowered by one", countLowered},
        {"an empty graph and a byte", {0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        try {
            LoadGraph(c.bytes, ui, programState);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::Archive) << c.name;
        }
    }
}
}

namespace {
// Opening a graph shows the reading of each data file, where the graph says and where the file
// is found; stopped at any of them, the open raises WorkStopped and no document is made.
TEST_F(GraphFileTest, OpeningAGraphShowsTheDataFilesReadingAndCanBeStopped)
{
    std::string rows;
    for (int i = 1; i <= 30000; ++i)
        rows += std::to_string(i) + " " + std::to_string(i % 13) + "\n";
    std::filesystem::create_directories(directory / "made");
    const std::string small = WriteFile("made/small.dat", rows.substr(0, rows.size() / 2 + 1 + rows.substr(rows.size() / 2).find('\n')));
    const std::string big = WriteFile("made/big.dat", rows);
    for (const std::string& path : {small, big}) {
        auto file = std::make_unique<ColumnFile>(path);
        ASSERT_TRUE(file->ReadData());
        Append(Trace::MakeWithNewAxes(&view, document.files.AddFile(std::move(file))));
    }
    document.Refresh();
    SaveGraphFile(document, (directory / "made/g.pnz").string());
    const std::string other = WriteFile("other.dat", rows);

    const struct {
        const char* what;
        const char* folder;  // the graph's folder: "made" as saved, "moved" renamed with its data
        bool bigGone;        // big.dat is gone: asked for, other.dat is chosen
        const char* stopAt;
    } cases[] = {
        {"where the graph says", "made", false, "Reading big.dat..."},
        {"moved with the graph", "moved", false, "Reading big.dat..."},
        {"chosen for a missing file", "made", true, "Reading other.dat..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder == std::string("moved"))
            std::filesystem::rename(directory / "made", directory / "moved");
        if (c.bigGone) {
            std::filesystem::rename(big, big + ".away");
            host.answers.push_back(MessageAnswer::Yes);  // locate it?
            host.files.push_back(other);
        }
        const std::string graph = (directory / c.folder / "g.pnz").string();
        host.progressCaptions.clear();
        host.progressReported.clear();
        host.progressStopCaption = c.stopAt;
        std::unique_ptr<AnzaDoc> opened;
        EXPECT_THROW(opened = OpenGraphFile(graph, ui, programState), WorkStopped);
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(openedPath, "");
        ASSERT_FALSE(host.progressCaptions.empty());
        EXPECT_EQ(host.progressCaptions.back(), c.stopAt);
        EXPECT_TRUE(host.answers.empty() && host.files.empty());

        host.progressStopCaption.clear();
        host.progressCaptions.clear();
        host.progressReported.clear();
        if (c.bigGone) {
            host.answers.push_back(MessageAnswer::Yes);
            host.files.push_back(other);
        }
        opened = OpenGraphFile(graph, ui, programState);
        ASSERT_EQ(opened->GetTraces().size(), 2u);
        EXPECT_EQ(opened->GetTraces()[1]->file->GetPointCount(), 30000);
        const int64_t smallSize = int64_t(std::filesystem::file_size(directory / c.folder / "small.dat"));
        const int64_t bigSize = int64_t(rows.size());
        host.ExpectProgressRisingTo({{"Reading small.dat...", smallSize}, {c.bigGone ? "Reading other.dat..." : "Reading big.dat...", bigSize}});
        if (c.folder == std::string("moved"))
            std::filesystem::rename(directory / "moved", directory / "made");
        if (c.bigGone)
            std::filesystem::rename(big + ".away", big);
        host.messages.clear();
    }
}
}  // namespace
