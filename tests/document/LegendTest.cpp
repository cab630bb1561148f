// The legend: placed at the top right inside the axes, one row per trace drawn from the traces as
// they are (line sample with the pen, symbol, name in the legend's font), following renames and
// deletions; Format on it chooses the traces and their order; stored and loaded whole.
#include "document/Legend.h"

#include <gtest/gtest.h>

#include "axes/Axis.h"
#include "base/Archive.h"
#include "document/GraphFile.h"
#include "document/PageClipboard.h"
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
    b.symbolFont = FontDescription::Make(-300, "Symbol");  // taller than the names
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
    // The symbol sits in the middle of its line sample, measured in the symbol font.
    const auto moves = dc.CallsOf(CallKind::MoveTo);
    ASSERT_EQ(moves.size(), 2u);
    DeviceContext& measuring = view.MeasuringDC();
    const int saved = measuring.SaveDC();
    measuring.SelectFont(Font(*b.symbolFont));
    const Size symbol = measuring.GetTextExtent(texts[1].text);
    measuring.RestoreDC(saved);
    EXPECT_NEAR(texts[1].logical[0].x + symbol.width / 2, (moves[1].logical[0].x + lines[1].logical[0].x) / 2, 1);
    EXPECT_NEAR(texts[1].logical[0].y - symbol.height / 2, lines[1].logical[0].y, 1);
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

    // Format: gamma then alpha, no frame, at 80 %.
    legend.scale = 120;
    LegendFormat shown;
    dialogs.formatLegend = [&](const LegendFormat& initial) {
        shown = initial;
        LegendFormat chosen = initial;
        chosen.listed = {2, 0};
        chosen.frame = false;
        chosen.scale = 80;
        return std::optional(chosen);
    };
    ASSERT_TRUE(legend.EditProperties(ui));
    EXPECT_EQ(shown.names, (std::vector<std::string>{"renamed", "beta", "gamma"}));
    EXPECT_EQ(shown.listed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(shown.scale, 120);
    EXPECT_FALSE(legend.everyTrace);
    EXPECT_FALSE(legend.frame);
    EXPECT_EQ(legend.scale, 80);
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
    legend.scale = 260;
    const std::string with = StoreGraph(document);
    // The record at the end: class "Legend" of schema 1, the visibleobject record, every-trace
    // byte 0, one reference, the 50-byte font, frame byte 0, WORD scale 260.
    const size_t at = with.find("Legend");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(with.substr(at - 4, 4), std::string("\x01\x00\x06\x00", 4));
    EXPECT_EQ(with.substr(0, 4), without.substr(0, 4));  // one data file... the lists' counts
    EXPECT_EQ(with.substr(with.size() - 3), std::string("\x00\x04\x01", 3));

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
    EXPECT_EQ(read->scale, 260);

    // Every cut of the stored graph ends in the end-of-file cause, never a half legend.
    for (size_t cut = at; cut < bytes.size(); ++cut)
        EXPECT_ANY_THROW(LoadGraph(std::span(bytes.data(), cut), ui, programState)) << cut;
}

// A legend stored before it could be resized (schema 0, no scale) loads at 100 % and is stored
// again with its scale; a schema the program does not know is refused.
TEST_F(LegendTest, ALegendOfSchemaZeroLoadsAtItsNaturalSize)
{
    AddTrace("alpha");
    Legend& legend = *InsertLegend(document);
    legend.scale = 150;
    const std::string current = StoreGraph(document);
    const size_t at = current.find("Legend");
    ASSERT_NE(at, std::string::npos);
    std::string old = current.substr(0, current.size() - 2);  // without the scale
    old[at - 4] = 0;

    const std::vector<uint8_t> bytes(old.begin(), old.end());
    const std::unique_ptr<AnzaDoc> loaded = LoadGraph(bytes, ui, programState);
    ASSERT_NE(loaded, nullptr);
    Legend* read = nullptr;
    for (const auto& object : loaded->objects)
        if (auto* l = dynamic_cast<Legend*>(object.get()))
            read = l;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->scale, 100);
    EXPECT_EQ(read->font, legend.font);
    read->scale = 150;
    EXPECT_EQ(StoreGraph(*loaded), current);

    std::string newer = current;
    newer[at - 4] = 2;
    try {
        LoadGraph(std::vector<uint8_t>(newer.begin(), newer.end()), ui, programState);
        ADD_FAILURE() << "a schema 2 legend loaded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.GetArchiveCause(), ArchiveCause::BadSchema);
    }
}

// The scale sizes every part of the box: twice the scale draws the names in a font twice as
// high, the samples twice as long and the box about twice as large; the symbols scale too.
TEST_F(LegendTest, ItsScaleSizesTheFontsTheSamplesAndTheBox)
{
    Trace& a = AddTrace("alpha");
    a.symbolFont = FontDescription::Make(-139, "Symbol");
    a.symbolChar = 108;
    Legend& legend = *InsertLegend(document);
    const auto draw = [&](int percent) {
        legend.scale = percent;
        RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
        legend.Draw(dc);
        return dc.Calls();
    };
    const Size natural = legend.BoxSize(view.MeasuringDC(), 100);
    const Size doubled = legend.BoxSize(view.MeasuringDC(), 200);
    EXPECT_NEAR(doubled.width, 2 * natural.width, natural.width / 20);
    EXPECT_NEAR(doubled.height, 2 * natural.height, natural.height / 20);

    const std::vector<RecordedCall> one = draw(100);
    const std::vector<RecordedCall> two = draw(200);
    const auto of = [](const std::vector<RecordedCall>& calls, CallKind kind) {
        std::vector<RecordedCall> chosen;
        std::ranges::copy_if(calls, std::back_inserter(chosen), [&](const RecordedCall& c) { return c.kind == kind; });
        return chosen;
    };
    const auto heights = [&](const std::vector<RecordedCall>& calls) {
        std::vector<int> h;
        for (const RecordedCall& call : of(calls, CallKind::TextOut))
            h.push_back(call.font.description.Height());
        return h;
    };
    std::vector<int> expected;
    for (const int h : heights(one))
        expected.push_back(2 * h);
    EXPECT_EQ(heights(two), expected);
    const auto sampleLength = [&](const std::vector<RecordedCall>& calls) {
        const auto moves = of(calls, CallKind::MoveTo);
        const auto lines = of(calls, CallKind::LineTo);
        return lines.at(0).logical.at(0).x - moves.at(0).logical.at(0).x;
    };
    EXPECT_EQ(sampleLength(two), 2 * sampleLength(one));
}

// The frame's corners are the bounds' (both leave out the right and bottom edges), so the
// selection outline drawn on the bounds covers the frame, at any scale.
TEST_F(LegendTest, ItsFrameLiesOnTheOutlineOfItsBounds)
{
    AddTrace("alpha");
    Legend& legend = *InsertLegend(document);
    for (const int percent : {100, 137, 250}) {
        legend.scale = percent;
        legend.ComputeBounds();
        RecordingDC dc(measuring.Caps(), {960, 960});
        view.PrepareDC(dc);
        legend.Draw(dc);
        const auto frames = dc.CallsOf(CallKind::Rectangle);
        ASSERT_EQ(frames.size(), 1u);
        const std::vector<Point>& corners = frames[0].device;
        EXPECT_EQ((Rect{corners.at(0).x, corners.at(0).y, corners.at(1).x, corners.at(1).y}), legend.bounds) << percent;
    }
}

// A second legend gets a name of its own, so that choosers keyed by name (a right click, Format
// Object) list both.
TEST_F(LegendTest, ASecondLegendIsNamedApart)
{
    AddTrace("alpha");
    EXPECT_EQ(InsertLegend(document)->name, "Legend");
    EXPECT_EQ(InsertLegend(document)->name, "Legend 2");
    EXPECT_EQ(InsertLegend(document)->name, "Legend 3");
}


// A legend copied without the traces it lists lists, pasted, the document's traces of those names
// and brings no copies of them; copied with them, it lists the pasted copies; a listed trace whose
// data file cannot be read is pasted neither as a trace nor as a row.
TEST_F(LegendTest, APastedLegendListsTheTracesItIsPastedWith)
{
    Trace& a = AddTrace("alpha");
    Trace& b = AddTrace("beta");
    Legend& legend = *InsertLegend(document);
    legend.everyTrace = false;
    legend.traces = {&b, &a};
    const auto paste = [&](const std::vector<uint8_t>& bytes) {
        const std::vector<visibleobject*> pasted = PastePrivateClipboard(document, &view, bytes, 0.25f, 0.25f);
        Legend* copy = nullptr;
        for (visibleobject* object : pasted)
            if (auto* l = dynamic_cast<Legend*>(object))
                copy = l;
        return copy;
    };
    const size_t objects = document.objects.GetCount();

    const std::vector<uint8_t> legendAlone = StorePrivateClipboard({&legend}, 0, 0);
    Legend* alone = paste(legendAlone);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->traces, (std::vector<Trace*>{&b, &a}));
    EXPECT_EQ(document.GetTraces().size(), 2u);
    EXPECT_EQ(document.objects.GetCount(), objects + 1);
    EXPECT_EQ(document.files.GetCount(), 2);

    a.name = "renamed";  // the copy's "alpha" is no longer in the document
    Legend* missing = paste(legendAlone);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->traces, std::vector<Trace*>{&b});
    EXPECT_EQ(document.GetTraces().size(), 2u);

    Legend* together = paste(StorePrivateClipboard({&legend, &a}, 0, 0));
    ASSERT_NE(together, nullptr);
    ASSERT_EQ(document.GetTraces().size(), 3u);
    Trace* copyOfA = document.GetTraces().back();
    EXPECT_NE(copyOfA, &a);
    EXPECT_EQ(together->traces, (std::vector<Trace*>{&b, copyOfA}));

    // The copied trace's file is gone and not located: neither it nor its row is pasted; the row
    // of the trace not copied lists the document's.
    const std::vector<uint8_t> bytes = StorePrivateClipboard({&legend, &b}, 0, 0);
    std::filesystem::remove(directory / "beta.dat");
    host.answers = {MessageAnswer::No};
    const std::vector<visibleobject*> pasted = PastePrivateClipboard(document, &view, bytes, 0.25f, 0.25f);
    ASSERT_EQ(pasted.size(), 1u);
    auto* without = dynamic_cast<Legend*>(pasted[0]);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->traces, std::vector<Trace*>{&a});
    EXPECT_EQ(document.GetTraces().size(), 3u);
}
