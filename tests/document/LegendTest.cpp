// The legend: placed at the top right inside the axes, one row per trace drawn from the traces as
// they are (line sample with the pen, symbol, name in the legend's font), following renames and
// deletions; Format on it chooses the traces and their order; stored and loaded whole.
#include "document/Legend.h"

#include <gtest/gtest.h>

#include "axes/Axis.h"
#include "base/Archive.h"
#include "document/GraphFile.h"
#include "support/GraphPageTest.h"

namespace {
class LegendTest : public GraphPageTest {
protected:
    Trace& AddTrace(const std::string& name)
    {
        Trace& trace = Append(Trace::MakeWithNewAxes(&view, AddFile(name + ".dat", "1 2\n2 4\n3 9\n")));
        trace.name = name;
        document.Refresh();
        return trace;
    }

    // The texts the legend draws, in order.
    std::vector<std::string> Texts(Legend& legend)
    {
        RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
        legend.Draw(dc);
        std::vector<std::string> texts;
        for (const RecordedCall& call : dc.CallsOf(CallKind::TextOut))
            texts.push_back(call.text);
        return texts;
    }
};
}  // namespace

TEST_F(LegendTest, InsertedAtTheTopRightInsideTheAxesItDrawsARowPerTraceWithPenSymbolAndName)
{
    EXPECT_EQ(InsertLegend(document), nullptr);  // no trace yet
    Trace& a = AddTrace("alpha");
    Trace& b = AddTrace("beta");
    b.pen = PenDescription::Make(PenStyle::Dash, 0, MakeColor(200, 0, 0));
    b.symbolFont = a.symbolFont ? a.symbolFont : std::optional(FontDescription::Make(-139, "Symbol"));
    b.symbolChar = 108;
    b.symbolColor = MakeColor(0, 0, 200);
    Legend* legend = InsertLegend(document);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->name, "Legend");
    EXPECT_TRUE(legend->everyTrace);
    EXPECT_TRUE(legend->frame);
    EXPECT_EQ(legend->Rows(), (std::vector<Trace*>{&a, &b}));
    EXPECT_TRUE(document.IsModified());
    // The box's top-right corner 0.1 inch inside the top right of the first trace's axes.
    const Size size = legend->BoxSize(view.MeasuringDC());
    EXPECT_NEAR(legend->x + size.width / 1000.0, a.xAxis->x + a.xAxis->length - 0.1, 0.002);
    EXPECT_NEAR(legend->y, a.yAxis->y + a.yAxis->length - 0.1, 1e-6);
    EXPECT_GT(legend->bounds.right, legend->bounds.left);
    EXPECT_GT(legend->bounds.bottom, legend->bounds.top);

    RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
    legend->Draw(dc);
    ASSERT_EQ(dc.CallsOf(CallKind::Rectangle).size(), 1u);  // the frame
    const auto texts = dc.CallsOf(CallKind::TextOut);
    ASSERT_EQ(texts.size(), 3u);  // alpha; beta's symbol, beta
    EXPECT_EQ(texts[0].text, "alpha");
    EXPECT_EQ(texts[1].text, std::string(1, char(108)));
    EXPECT_EQ(texts[1].textColor, MakeColor(0, 0, 200));
    EXPECT_EQ(texts[1].font, Font(*b.symbolFont));
    EXPECT_EQ(texts[2].text, "beta");
    EXPECT_EQ(texts[2].font, Font(legend->font));
    EXPECT_LT(texts[2].logical[0].y, texts[0].logical[0].y);  // rows go down
    const auto lines = dc.CallsOf(CallKind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].pen, *b.pen);
    EXPECT_EQ(lines[1].logical[0].x - lines[0].logical[0].x, 0);
}

TEST_F(LegendTest, ItFollowsRenamesAddedAndDeletedTracesAndFormatChoosesTheTracesAndTheirOrder)
{
    Trace& a = AddTrace("alpha");
    Trace& b = AddTrace("beta");
    Legend& legend = *InsertLegend(document);
    a.name = "renamed";
    EXPECT_EQ(Texts(legend), (std::vector<std::string>{"renamed", "beta"}));
    Trace& c = AddTrace("gamma");
    EXPECT_EQ(legend.Rows(), (std::vector<Trace*>{&a, &b, &c}));

    // Format: gamma then alpha, no frame.
    LegendFormat shown;
    dialogs.formatLegend = [&](const LegendFormat& initial) {
        shown = initial;
        LegendFormat chosen = initial;
        chosen.listed = {2, 0};
        chosen.frame = false;
        return std::optional(chosen);
    };
    ASSERT_TRUE(legend.EditProperties(ui));
    EXPECT_EQ(shown.names, (std::vector<std::string>{"renamed", "beta", "gamma"}));
    EXPECT_EQ(shown.listed, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(legend.everyTrace);
    EXPECT_FALSE(legend.frame);
    EXPECT_EQ(legend.Rows(), (std::vector<Trace*>{&c, &a}));
    RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
    legend.Draw(dc);
    EXPECT_TRUE(dc.CallsOf(CallKind::Rectangle).empty());

    // Cancel changes nothing; a deleted trace leaves its row.
    dialogs.formatLegend = [](const LegendFormat&) { return std::optional<LegendFormat>(); };
    EXPECT_FALSE(legend.EditProperties(ui));
    EXPECT_EQ(legend.Rows(), (std::vector<Trace*>{&c, &a}));
    ASSERT_TRUE(document.DeleteSelection({&c}));
    EXPECT_EQ(legend.Rows(), (std::vector<Trace*>{&a}));
    EXPECT_EQ(Texts(legend), (std::vector<std::string>{"renamed"}));
}

TEST_F(LegendTest, AGraphWithALegendStoresAndLoadsItWholeAndOneWithoutStoresNoLegendRecord)
{
    Trace& a = AddTrace("alpha");
    AddTrace("beta");
    const std::string without = StoreGraph(document);
    EXPECT_EQ(without.find("Legend"), std::string::npos);
    Legend& legend = *InsertLegend(document);
    legend.everyTrace = false;
    legend.traces = {&a};
    legend.frame = false;
    legend.font = FontDescription::Make(-250, "Times New Roman");
    const std::string with = StoreGraph(document);
    // The record at the end: class "Legend", the visibleobject record, every-trace byte 0, one
    // reference, the 50-byte font, frame byte 0.
    const size_t at = with.find("Legend");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(with.substr(0, 4), without.substr(0, 4));  // one data file... the lists' counts
    EXPECT_EQ(uint8_t(with.back()), 0);

    const std::vector<uint8_t> bytes(with.begin(), with.end());
    const std::unique_ptr<AnzaDoc> loaded = LoadGraph(bytes, ui, programState);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StoreGraph(*loaded), with);
    Legend* read = nullptr;
    for (const auto& object : loaded->objects)
        if (auto* l = dynamic_cast<Legend*>(object.get()))
            read = l;
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->everyTrace);
    EXPECT_FALSE(read->frame);
    ASSERT_EQ(read->traces.size(), 1u);
    EXPECT_EQ(read->traces[0]->name, "alpha");
    EXPECT_EQ(read->font, legend.font);

    // Every cut of the stored graph ends in the end-of-file cause, never a half legend.
    for (size_t cut = at; cut < bytes.size(); ++cut)
        EXPECT_ANY_THROW(LoadGraph(std::span(bytes.data(), cut), ui, programState)) << cut;
}
