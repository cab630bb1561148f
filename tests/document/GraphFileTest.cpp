// Graph files are read whole: the archive must end exactly where the graph's two lists end.
#include "document/GraphFile.h"

#include <gtest/gtest.h>

#include "base/Archive.h"
#include "base/Failure.h"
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
