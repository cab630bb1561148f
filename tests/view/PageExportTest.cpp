// Exports of the printed page stopped through their progress: nothing is written, and a file
// already there is kept.
#include "view/PageExport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceContext.h"
#include "data/Trace.h"
#include "data/TraceDialogs.h"
#include "platform/FileBytes.h"
#include "support/RecordingDC.h"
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

// Prints a black line from 1 to 3 inches right at height yInches, widthLogical thousandths of an
// inch wide.
class PrintedLine final : public visibleobject {
public:
    PrintedLine(int yInches, int widthLogical) : yInches(yInches), widthLogical(widthLogical) {}
    void Print(DeviceContext& dc) override
    {
        dc.SelectPen(PenDescription::Make(PenStyle::Solid, widthLogical, MakeColor(0, 0, 0)));
        dc.MoveTo(1000, yInches * 1000);
        dc.LineTo(3000, yInches * 1000);
    }

private:
    int yInches;
    int widthLogical;
};

// The dark pixels of column x within 20 rows of row y.
int DarkRowsAround(const QImage& image, int x, int y)
{
    int dark = 0;
    for (int row = y - 20; row <= y + 20; ++row)
        dark += qGray(image.pixel(x, row)) < 128;
    return dark;
}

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

// A trace of many points asks the progress while it draws its line and symbols, so a stop takes
// effect inside it: far fewer symbols are drawn than the trace has.
TEST_F(PageExportTest, AStopTakesEffectInsideALongTrace)
{
    std::string rows;
    const int count = 20 * int(DeviceContext::StopCheckWork);
    for (int i = 0; i < count; ++i)
        rows += std::to_string(i) + " " + std::to_string(i % 97) + "\n";
    Trace& trace = OpenData(400, 300, rows);
    LineFormat both = trace.LineShown();
    both.draws = LineFormat::Draws::Both;
    both.symbolChar = 'o';
    trace.ApplyLine(both);
    document->Refresh();
    // Stopped at the first report made from inside the trace.
    StopAt stop(1);
    RecordingDC printed(RecordingDC::ScreenCaps(10, 10), {960, 960});
    EXPECT_FALSE(PrintPage(*document, printed, 96, 96, Point{0, 960}, stop));
    EXPECT_EQ(stop.reports, 2);
    EXPECT_LT(printed.CallsOf(CallKind::TextOut).size(), size_t(count / 4));
    EXPECT_FALSE(printed.CanStop());
}

}

// At 300 dpi a pen thinner than 1/96 inch (width 0, and 5 thousandths) is drawn 1/96 inch wide
// (3 to 4 pixels), as the screen at 100 % shows it, never narrower than a thinner pen; a wider pen
// keeps its own width (30 thousandths: 9 pixels). At 96 dpi the thin pen stays one pixel.
TEST_F(PageExportTest, ThinPensArePrintedOneScreenPixelWideInAThreeHundredDpiPng)
{
    Open(400, 300);
    document->objects.AddIfAbsent(std::make_unique<PrintedLine>(1, 0));
    document->objects.AddIfAbsent(std::make_unique<PrintedLine>(2, 5));
    document->objects.AddIfAbsent(std::make_unique<PrintedLine>(3, 30));
    ScratchDirectory folder;
    const std::string path = (folder.Folder() / "page.png").string();
    for (const int dpi : {300, 96}) {
        ASSERT_TRUE(ExportPage(*document, path, dpi));
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(path)));
        const PageSizeInches page = DefaultPageSize();
        ASSERT_EQ(image.height(), int(page.height * dpi));
        const auto rowOf = [&](int yInches) { return image.height() - yInches * dpi; };
        const int thin = DarkRowsAround(image, 2 * dpi, rowOf(1));
        if (dpi == 300) {
            EXPECT_GE(thin, 3);
            EXPECT_LE(thin, 4);
            EXPECT_EQ(DarkRowsAround(image, 2 * dpi, rowOf(2)), thin);
            EXPECT_EQ(DarkRowsAround(image, 2 * dpi, rowOf(3)), 9);
        } else {
            EXPECT_EQ(thin, 1);
        }
    }
}

// Cropped, an export holds the drawn objects and an eighth of an inch around them: a line from 1
// to 3 inches at a height of 2 inches gives a PNG 2.25 inches wide, the line an eighth from its
// left and top; an SVG of the same part; a blank page stays whole.
TEST_F(PageExportTest, ACroppedExportHoldsTheDrawnObjectsAndAnEighthOfAnInchAround)
{
    Open(400, 300);
    ScratchDirectory folder;
    const std::string png = (folder.Folder() / "page.png").string();
    const PageSizeInches page = DefaultPageSize();
    ASSERT_TRUE(ExportPage(*document, png, 100, NoProgress(), ExportArea::Drawn));
    QImage blank;
    ASSERT_TRUE(blank.load(QString::fromStdString(png)));
    EXPECT_EQ(blank.size(), QSize(int(page.width * 100), int(page.height * 100)));

    document->objects.AddIfAbsent(std::make_unique<PrintedLine>(2, 0));
    ASSERT_TRUE(ExportPage(*document, png, 100, NoProgress(), ExportArea::Drawn));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png)));
    EXPECT_NEAR(image.width(), 225, 2);
    EXPECT_NEAR(image.height(), 26, 2);
    EXPECT_LT(qGray(image.pixel(12 + 100, 12)), 128);
    EXPECT_EQ(qGray(image.pixel(8, 12)), 255);
    EXPECT_EQ(qGray(image.pixel(image.width() - 8, 12)), 255);

    const std::string svg = (folder.Folder() / "page.svg").string();
    ASSERT_TRUE(ExportPage(*document, svg, 100, NoProgress(), ExportArea::Drawn));
    const std::optional<std::string> text = ReadFileBytes(svg, {SmallFileMaxBytes, "an export"});
    ASSERT_TRUE(text.has_value());
    const size_t box = text->find("viewBox=\"0 0 ");
    ASSERT_NE(box, std::string::npos);
    EXPECT_NEAR(std::stoi(text->substr(box + 13)), 2250, 10);
}
