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
    // A second graph window beside view.
    AnzaWindow& OpenOther()
    {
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
