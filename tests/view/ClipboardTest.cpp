// Copy, Cut and Paste of graph objects in the program's own format, driven through the graph
// windows' commands as a person drives them: clicks and bands select, the Edit commands run.
#include <QClipboard>
#include <QMimeData>
#include <sstream>

#include "base/Archive.h"
#include "data/MemTrace.h"
#include "document/SmoothCommand.h"
#include "model/CommandIds.h"
#include "model/Messages.h"
#include "view/ViewTestSupport.h"

namespace {

constexpr const char* PrivateMime = "application/x-plotanza";

QByteArray ClipboardBytes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(PrivateMime) : QByteArray();
}

class ClipboardTest : public ViewTest {
protected:
    // A second graph window beside view (a new one on a new graph each time).
    AnzaWindow& OpenOther()
    {
        other.reset();
        second = std::make_unique<AnzaDoc>(ui, programState);
        other = std::make_unique<AnzaWindow>(*second, printers, 1.0f);
        other->setFrameShape(QFrame::NoFrame);
        other->resize(900, 700);
        other->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(other.get()));
        return *other;
    }
    void Run(AnzaWindow& window, int command)
    {
        ASSERT_TRUE(window.Commands().IsEnabled(command));
        window.Commands().Run(command);
    }
    ~ClipboardTest() override
    {
        other.reset();
        second.reset();
    }

    std::unique_ptr<AnzaDoc> second;
    std::unique_ptr<AnzaWindow> other;
};
}

TEST_F(ClipboardTest, ACutWhoseCopyFailsDeletesNothingAndSaysWhy)
{
    OpenExample("damped.pnz", 900, 700);
    Trace* trace = Object<Trace>("1-damped.dat");
    ASSERT_NE(trace, nullptr);
    Click({300, 600});  // the X axis
    Run(*view, CommandId::EditCopy);
    const QByteArray axisCopied = ClipboardBytes();
    ASSERT_FALSE(axisCopied.isEmpty());

    // A name longer than an archive's string can hold: the trace cannot be stored.
    trace->name.assign(Archive::MaxStringLength + 1, 'n');
    Click({400, 400});
    ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{trace});
    Run(*view, CommandId::EditCut);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error cutting to clipboard!");
    EXPECT_NE(host.messages[0].detail.find("65535"), std::string::npos) << host.messages[0].detail;
    EXPECT_EQ(document->GetTraces(), std::vector<Trace*>{trace});
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ClipboardBytes(), axisCopied);

    // Copy says the same with its own text.
    Run(*view, CommandId::EditCopy);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "Error copying to clipboard!");
    EXPECT_EQ(host.messages[1].detail, host.messages[0].detail);
}

// A smoothed trace holds its own points, 16 bytes each: a million are 16 MB on the clipboard.
TEST_F(ClipboardTest, AMillionPointSmoothedTraceIsCutAndPastedWhole)
{
    constexpr int points = 1'000'000;
    std::ostringstream text;
    for (int i = 0; i < points; ++i)
        text << i << ' ' << (i % 1000) * 0.001 << '\n';
    Trace& source = OpenData(900, 700, text.str());
    const SmoothOutcome smoothed = SmoothCommand(*document, source, 5, host);
    ASSERT_NE(smoothed.trace, nullptr);
    ASSERT_EQ(smoothed.trace->GetPointCount(), points);
    const std::string name = smoothed.trace->name;
    const double last = smoothed.trace->yColumn->GetValue(points - 1);

    view->ReplaceSelection({smoothed.trace});
    Run(*view, CommandId::EditCut);
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text << ": " << host.messages[0].detail;
    EXPECT_EQ(document->GetTraces(), std::vector<Trace*>{&source});
    EXPECT_GT(ClipboardBytes().size(), 16 * points);

    AnzaWindow& window = OpenOther();
    Run(window, CommandId::EditPaste);
    const std::vector<Trace*> pasted = second->GetTraces();
    ASSERT_EQ(pasted.size(), 1u);
    auto* copy = dynamic_cast<MemTrace*>(pasted[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, name);
    ASSERT_EQ(copy->GetPointCount(), points);
    EXPECT_EQ(copy->yColumn->GetValue(points - 1), last);
    EXPECT_TRUE(second->IsModified());
}

// A trace pasted after its data file went: the file is asked for as opening a graph asks for it,
// and declined, nothing is pasted for the trace (axes selected with it are still pasted).
TEST_F(ClipboardTest, PastingATraceWhoseDataFileWentAsksForItAndPastesNothingForItWhenDeclined)
{
    Trace& trace = OpenData(900, 700, "1 2\n2 3\n3 5\n");
    const std::string path = trace.file->GetFileName().GetPathName();
    const std::string moved = (directory / "moved.dat").string();
    const std::string question = "Could not find file " + path + ".  Would you like to specify the new path name?";
    struct Case {
        const char* what;
        bool withAxes;
        std::optional<std::string> chosen;  // the answer to the question: Yes with this file
        size_t traces, objects;
    };
    for (const Case& c : {Case{"declined", false, std::nullopt, 0, 0},
                          Case{"declined, with the axes", true, std::nullopt, 0, 2}, Case{"located", false, moved, 1, 3}}) {
        SCOPED_TRACE(c.what);
        if (std::filesystem::exists(moved))
            std::filesystem::rename(moved, path);
        view->ClearSelection();
        if (c.withAxes)
            Drag({1, 1}, {898, 698});
        else
            Click(Centre(trace.bounds));
        ASSERT_EQ(view->Selection().size(), c.withAxes ? 3u : 1u);
        Run(*view, CommandId::EditCopy);
        std::filesystem::rename(path, moved);
        host.messages.clear();
        AnzaWindow& window = OpenOther();
        host.answers = {c.chosen ? MessageAnswer::Yes : MessageAnswer::No};
        if (c.chosen)
            host.files = {*c.chosen};
        Run(window, CommandId::EditPaste);
        ASSERT_EQ(host.messages.size(), 1u) << host.messages.back().text;
        EXPECT_EQ(host.messages[0].text, question);
        EXPECT_EQ(second->GetTraces().size(), c.traces);
        EXPECT_EQ(second->objects.GetCount(), c.objects);
        EXPECT_EQ(second->files.GetCount(), c.traces);
        EXPECT_EQ(second->IsModified(), c.objects != 0);
        if (c.chosen) {
            ASSERT_EQ(second->GetTraces().size(), 1u);
            EXPECT_EQ(second->GetTraces()[0]->GetPointCount(), 3);
            EXPECT_EQ(second->files.GetAt(0).GetFileName().GetPathName(), moved);
        }
    }
}

// Where a paste lands. The example's trace is copied alone from its own bounds, whose
// bottom-left corner is its origin (1, 1) inches: every paste brings copies of its axes with it.
TEST_F(ClipboardTest, APasteLandsAtTheBandAndNeverOnWhatItWasCopiedFrom)
{
    OpenExample("damped.pnz", 900, 700);
    Trace* original = Object<Trace>("1-damped.dat");
    ASSERT_NE(original, nullptr);
    Click({400, 400});
    ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{original});
    Run(*view, CommandId::EditCopy);
    // Pasted with the original selected: right and down of it, then of that copy. (A paste
    // refreshes the graph, which clears the selection; (300, 225) is on the original alone.)
    const auto lastPasted = [](AnzaDoc& graph) { return graph.GetTraces().back(); };
    const auto expectAt = [](const Trace* trace, float x, float y) {
        EXPECT_NEAR(trace->x, x, 1e-5f);
        EXPECT_NEAR(trace->y, y, 1e-5f);
        EXPECT_NEAR(trace->xAxis->x, x, 1e-5f) << "its X axis";
        EXPECT_NEAR(trace->yAxis->y, y, 1e-5f) << "its Y axis";
    };
    struct Case {
        const char* what;
        std::function<void()> before;  // the band or selection the paste is made with
        float x, y;                    // where the pasted trace and its axes land, inches
    };
    const std::vector<Case> cases{
        {"onto the originals", [] {}, 1.25f, 0.75f},
        {"again", [&] { Click({300, 225}); ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{original}); },
         1.5f, 0.5f},
        // A band's bottom-left corner at client (480, 604): 5 inches right, 1 up.
        {"at a band", [&] { view->ClearSelection(); Drag({480, 500}, {600, 604}); }, 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const size_t traces = document->GetTraces().size();
        Run(*view, CommandId::EditPaste);
        ASSERT_EQ(document->GetTraces().size(), traces + 1);
        expectAt(lastPasted(*document), c.x, c.y);
        EXPECT_EQ(lastPasted(*document)->xAxis == original->xAxis, false);
    }
    // The originals stayed where they were.
    expectAt(original, 1.0f, 1.0f);

    // Into another graph without a band: at its corner, the page's origin, with its axes.
    AnzaWindow& window = OpenOther();
    Run(window, CommandId::EditPaste);
    ASSERT_EQ(second->GetTraces().size(), 1u);
    expectAt(lastPasted(*second), 0.0f, 0.0f);

    // Cut: pasted from where it was cut, the trace comes back exactly there.
    view->ClearSelection();
    Click({400, 400});
    ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{original});
    const Rect cutFrom = original->bounds;  // the copies below the page scrolled it a little
    Run(*view, CommandId::EditCut);
    ASSERT_FALSE(document->objects.Contains(original));
    Drag({cutFrom.left, cutFrom.bottom - 100}, {cutFrom.left + 200, cutFrom.bottom});
    Run(*view, CommandId::EditPaste);
    expectAt(lastPasted(*document), 1.0f, 1.0f);
}
