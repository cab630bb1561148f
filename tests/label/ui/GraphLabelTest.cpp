// Labels on a graph page made by a real glyphora child process: insertion, editing, the graph
// stored and read again without any server, and a server killed while its label is open.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <fstream>

#include "document/GraphFile.h"
#include "document/VisibleOLE.h"
#include "label/doc/GlyphDoc.h"
#include "label/doc/GlyphWindow.h"
#include "label/ui/BatchSurface.h"
#include "platform/qt/ProcessLauncher.h"
#include "support/GraphPageTest.h"
#include "support/WidgetApplication.h"

namespace {

using namespace std::chrono_literals;

// Makes the stored form in this process, without a server. The characters go through OnChar as
// typed keys do, so "\r" begins a new line, and OnInitialUpdate has to come before the first of
// them.
std::vector<uint8_t> LabelBytes(const std::string& typed)
{
    label::BatchSurface surface({400, 200});
    label::GlyphDoc document;
    label::GlyphWindow view(surface, document);
    view.OnInitialUpdate();
    for (char c : typed)
        view.OnChar(uint8_t(c));
    return view.NativeData();
}

// Collects the text records in drawing order and skips the others; without a picture the list is
// empty.
std::vector<std::string> Texts(const std::optional<Picture>& picture)
{
    std::vector<std::string> texts;
    if (picture)
        for (const auto& record : picture->Records())
            if (const auto* text = std::get_if<PictureRecord::TextOut>(&record))
                texts.push_back(text->text);
    return texts;
}

// The process ids of this process's children.
std::vector<int> Children()
{
    std::vector<int> pids;
    // The file lists the children of one thread. The main thread's id equals the process id, so
    // this finds the processes started from there; reading stops at the end of the list, and a
    // file that does not open gives an empty one.
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    for (int pid = 0; children >> pid;)
        pids.push_back(pid);
    return pids;
}

// Runs the event loop until done() holds or five seconds have passed. What a child process sends
// or its end is noticed only while events are handled, so sleeping alone would not do. done() is
// asked once more at the end, so a change in the last round still counts.
template <class F> bool Spin(F done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

class GraphLabelTest : public GraphPageTest {
protected:
    std::vector<std::string> Drawn(AnzaDoc& graph, PageView& onView)
    {
        RecordingDC dc(RecordingDC::ScreenCaps(10, 10), {960, 960});
        onView.PrepareDC(dc);
        std::vector<std::string> texts;
        for (auto& object : graph.objects)
            object->Print(dc);  // replayed: on a screen the picture comes as pixels
        for (const auto& call : dc.CallsOf(CallKind::TextOut))
            texts.push_back(call.text);
        return texts;
    }

    // Whatever class is asked for, the launcher starts the glyphora just built, so no registration
    // is needed.
    ProcessLauncher launcher{[](const std::string&) { return std::filesystem::path(GLYPHORA_BINARY); }, 10000ms};
};

TEST_F(GraphLabelTest, InsertedEditedStoredAndReadAgainWithoutTheServer)
{
    // A new label in a 2 x 1 inch band: glyphora makes it at the band's size.
    VisibleOLE& made = VisibleOLE::Insert(document, view, launcher, "glyphlabel", {96, 960 - 288, 288, 960 - 192});
    EXPECT_TRUE(made.Item().IsOpen());
    EXPECT_EQ(made.Item().Kept().className, "glyphlabel");
    // The page is 960 pixels high at 96 per inch. The band's left edge gives 96 / 96 = 1 inch, and
    // its lower edge at 768 gives (960 - 768) / 96 = 2 inches from the bottom.
    EXPECT_FLOAT_EQ(made.x, 1.0f);
    EXPECT_FLOAT_EQ(made.y, 2.0f);
    // In hundredths of a millimetre: 192 pixels are 2 inches or 5080, and 96 pixels are 1 inch or
    // 2540.
    EXPECT_EQ(made.naturalWidth, 5080);
    EXPECT_EQ(made.naturalHeight, 2540);

    // A stored label embedded at (3, 4) inches: the server gives its picture and size.
    VisibleOLE& label =
        VisibleOLE::Embed(document, view, launcher, "glyphlabel", LabelBytes("Hello graph\rsecond line"), 3.0f, 4.0f);
    EXPECT_FALSE(label.Item().IsOpen());
    EXPECT_EQ(Texts(label.Item().Kept().picture), (std::vector<std::string>{"Hello graph", "second line"}));
    EXPECT_GT(label.naturalWidth, 500);
    EXPECT_GT(label.naturalHeight, 500);
    label.angle = 900;
    view.RefreshLayout();
    // 900 tenths of a degree are a quarter turn, so the width on the page comes from the label's
    // natural height, converted from 2540 to 96 units per inch.
    EXPECT_EQ(label.bounds.Width(), MulDiv(label.naturalHeight, 96, 2540));

    // Editing opens it again in glyphora; the kept object stays as it was.
    const ObjectStream before = label.Item().Kept();
    label.Activate(launcher);
    EXPECT_TRUE(label.Item().IsOpen());
    EXPECT_EQ(label.Item().Kept().nativeData, before.nativeData);

    const std::string stored = StoreGraph(document);
    const auto* data = reinterpret_cast<const uint8_t*>(stored.data());
    // Loading is given no launcher, so the texts drawn below can come only from the picture kept
    // in the graph. The new label is empty and adds no text to them.
    std::unique_ptr<AnzaDoc> loaded = LoadGraph({data, stored.size()}, ui, programState);
    RecordingDC measuring2(RecordingDC::ScreenCaps(10, 10), {960, 960});
    HeadlessPageView view2(loaded.get(), measuring2, {960, 960});
    view2.RefreshLayout();
    EXPECT_EQ(StoreGraph(*loaded), stored);
    EXPECT_EQ(Drawn(*loaded, view2), (std::vector<std::string>{"Hello graph", "second line"}));
}

TEST_F(GraphLabelTest, AServerKilledWhileItsLabelIsOpenLeavesTheGraphIntactAndEditable)
{
    VisibleOLE& label = VisibleOLE::Embed(document, view, launcher, "glyphlabel", LabelBytes("Survivor"), 1.0f, 1.0f);
    const std::string stored = StoreGraph(document);
    // Taken before the label is opened, so that the difference afterwards is the server started
    // for it. Exactly one must remain, or the signal could hit another child.
    const std::vector<int> before = Children();
    label.Activate(launcher);
    ASSERT_TRUE(label.Item().IsOpen());
    std::vector<int> started = Children();
    std::erase_if(started, [&](int pid) { return std::find(before.begin(), before.end(), pid) != before.end(); });
    ASSERT_EQ(started.size(), 1u);
    // SIGKILL cannot be caught, so the server gets no chance to close the conversation itself.
    ASSERT_EQ(kill(started[0], SIGKILL), 0);
    ASSERT_TRUE(Spin([&] { return !label.Item().IsOpen(); }));
    // The message may come after the label has already stopped being open, hence a second wait.
    Spin([&] { return !host.messages.empty(); });
    ASSERT_FALSE(host.messages.empty());  // the user is told the server ended
    // Same bytes as before the label was opened: neither opening it nor losing the server has
    // touched the kept object.
    EXPECT_EQ(StoreGraph(document), stored);
    view.RefreshLayout();
    EXPECT_EQ(Drawn(document, view), std::vector<std::string>{"Survivor"});
    // And it opens again.
    label.Activate(launcher);
    EXPECT_TRUE(label.Item().IsOpen());
    EXPECT_EQ(StoreGraph(document), stored);
}

}  // namespace
