// Exports of the printed page stopped through their progress: nothing is written, and a file
// already there is kept.
#include "view/PageExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDirectory.h"
#include "view/ViewTestSupport.h"

namespace {

// Answers stop from report stopAt on; counts the reports.
class StopAt final : public Progress {
public:
    explicit StopAt(int stopAt) : stopAt(stopAt) {}
    bool Advance(int64_t done, int64_t total) override
    {
        EXPECT_TRUE(0 <= done && done <= total) << done << " of " << total;
        return reports++ < stopAt;
    }
    int reports = 0;

private:
    const int stopAt;
};

class PageExportTest : public ViewTest {};

TEST_F(PageExportTest, AStoppedExportWritesNothingAndKeepsTheOldFile)
{
    OpenData(400, 300, "x y\n1 1\n2 4\n3 9\n");
    const size_t objects = document->objects.GetCount();
    ASSERT_GE(objects, 3u);
    ScratchDirectory folder;
    for (const char* name : {"page.png", "page.svg", "page.pdf"}) {
        const std::string path = (folder.Folder() / name).string();
        // Stopped before the first object, and before the last.
        for (const int stopAt : {0, int(objects) - 1}) {
            StopAt stop(stopAt);
            EXPECT_FALSE(ExportPage(*document, path, 96, stop)) << name;
            EXPECT_EQ(stop.reports, stopAt + 1) << name;
            EXPECT_FALSE(std::filesystem::exists(path)) << name;
        }
        std::ofstream(path) << "old";
        StopAt stop(0);
        EXPECT_FALSE(ExportPage(*document, path, 96, stop)) << name;
        std::ifstream kept(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old") << name;

        // Told of every object and the end, the export is written.
        StopAt never(int(objects) + 1);
        EXPECT_TRUE(ExportPage(*document, path, 96, never)) << name;
        EXPECT_EQ(never.reports, int(objects) + 1) << name;
        EXPECT_GT(std::filesystem::file_size(path), 3u) << name;
    }
}

}
