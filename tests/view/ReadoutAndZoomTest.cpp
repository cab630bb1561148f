// The Data Cursor window, Data Zoom and Data Unzoom, the choosers and printing, driven through
// the graph view.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

#include "base/Failure.h"
#include "base/NumberFormat.h"
#include "model/CommandIds.h"
#include "view/ChooserDialogs.h"
#include "view/DataCursorWindow.h"
#include "view/PagePrinting.h"
#include "view/ViewTestSupport.h"

namespace {
class ReadoutTest : public ViewTest {
protected:
    // The first client x (on the trace frame's middle row) whose cursor x is at least dataX.
    Point PointAtDataX(const Trace& trace, double dataX)
    {
        const int y = (trace.bounds.top + trace.bounds.bottom) / 2;
        for (int x = trace.bounds.left - 20; x < trace.bounds.right; ++x)
            if (trace.DeviceToData({x, y}).x >= dataX)
                return {x, y};
        ADD_FAILURE() << "no pixel reaches " << dataX;
        return {};
    }
    DataCursorWindow* OpenReadout()
    {
        view->Commands().Run(CommandId::DataReadout);
        return view->Readouts().empty() ? nullptr : view->Readouts().back();
    }
};
}

TEST_F(ReadoutTest, TheDataFieldsShowTheDataPointFoundForTheCursor)
{
    Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n");
    DataCursorWindow* window = OpenReadout();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Data Cursor");
    EXPECT_EQ(window->DataSetList().currentText().toStdString(), trace.name);

    // The data point is the one nearest to the cursor's x (the core's readout rule), the first
    // one left of all.
    const int y = (trace.bounds.top + trace.bounds.bottom) / 2;
    int seen[4] = {};
    for (int x = trace.bounds.left - 30; x < trace.bounds.right + 30; x += 3) {
        Move({x, y});
        const DataPoint cursor = trace.DeviceToData({x, y});
        const int expected = cursor.x > 2.5 ? 3 : cursor.x > 1.5 ? 2 : 1;
        ++seen[expected];
        EXPECT_EQ(window->FieldText(113), QString::number(expected)) << cursor.x;
        EXPECT_EQ(window->FieldText(114), QString::number(expected * 10)) << cursor.x;
        EXPECT_EQ(window->FieldText(111).toStdString(), FormatG(cursor.x));
        EXPECT_EQ(window->FieldText(112).toStdString(), FormatG(cursor.y));
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    Move(PointAtDataX(trace, 2.2));
    EXPECT_EQ(window->FieldText(113), "2");
}

// The mark is a NOT-XOR line: closing the window takes it away and leaves the picture as it was.
TEST_F(ReadoutTest, ClosingTheWindowRemovesItsMarkFromTheTrace)
{
    Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n");
    const QImage before = view->Picture().copy();
    DataCursorWindow* window = OpenReadout();
    Move(PointAtDataX(trace, 2.5));
    EXPECT_NE(view->Picture(), before);
    ASSERT_TRUE(window->Readout().Marked().has_value());
    QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_TRUE(view->Readouts().empty());
    EXPECT_EQ(view->Picture(), before);
}

// Every way of closing the window closes it: it is hidden and destroyed, it leaves the view's
// list and its mark leaves the trace.
TEST_F(ReadoutTest, EveryWayOfClosingTheWindowClosesIt)
{
    struct Case {
        const char* way;
        std::function<void(DataCursorWindow&)> close;
    };
    const Case cases[] = {
        {"Close button", [](DataCursorWindow& w) { QTest::mouseClick(w.findChild<QPushButton*>(), Qt::LeftButton); }},
        {"Escape", [](DataCursorWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"title bar", [](DataCursorWindow& w) { w.close(); }},
        {"window manager", [](DataCursorWindow& w) { w.windowHandle()->close(); }},
        {"the view", [this](DataCursorWindow&) { view->CloseReadouts(); }},
    };
    for (const Case& c : cases) {
        Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n");
        const QImage before = view->Picture().copy();
        DataCursorWindow* window = OpenReadout();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Move(PointAtDataX(trace, 2.5));
        ASSERT_TRUE(window->Readout().Marked().has_value());
        const QPointer<DataCursorWindow> watched(window);
        c.close(*window);
        EXPECT_TRUE(!watched || !watched->isVisible()) << c.way;
        EXPECT_TRUE(view->Readouts().empty()) << c.way;
        EXPECT_EQ(view->Picture(), before) << c.way;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull()) << c.way;
        Move(PointAtDataX(trace, 1.5));
        EXPECT_EQ(view->Picture(), before) << c.way;
        view.reset();
    }
}

// The window opens beside the page objects, never over them: a small graph in a short view
// leaves room below it on every test screen (400 x 400 at 200 %).
TEST_F(ReadoutTest, TheWindowOpensWhereItCoversNoPageObject)
{
    programState.settings.xAxisLength = 1.5f;
    programState.settings.yAxisLength = 1.0f;
    programState.settings.originX = 0.3f;
    programState.settings.originY = 0.3f;
    OpenData(300, 150, "1 10\n2 20\n3 30\n");
    view->RefreshLayout();
    QRect objects;
    for (const auto& object : document->objects) {
        const Rect& b = object->bounds;
        objects |= QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
    }
    objects = QRect(Client()->mapToGlobal(objects.topLeft()), objects.size());
    DataCursorWindow* window = OpenReadout();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect placed = window->frameGeometry();
    EXPECT_FALSE(placed.intersects(objects)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                             << placed.height() << " over " << objects.x() << "," << objects.y()
                                             << " " << objects.width() << "x" << objects.height();
    EXPECT_TRUE(window->screen()->availableGeometry().contains(placed));
}

TEST_F(ReadoutTest, TwoWindowsBothFollowTheMouse)
{
    Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n");
    DataCursorWindow* first = OpenReadout();
    DataCursorWindow* second = OpenReadout();
    ASSERT_EQ(view->Readouts().size(), 2u);
    Move(PointAtDataX(trace, 2.5));
    EXPECT_EQ(first->FieldText(113), "2");
    EXPECT_EQ(second->FieldText(113), "2");
    view->CloseReadouts();
    EXPECT_TRUE(view->Readouts().empty());
}

// Delete closes the view's readout windows before the trace goes.
TEST_F(ReadoutTest, DeletingTheTraceClosesTheReadouts)
{
    Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n");
    OpenReadout();
    Click(Centre(trace.bounds));
    ASSERT_EQ(view->Selection(), std::vector<visibleobject*>{&trace});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_TRUE(view->Readouts().empty());
    EXPECT_EQ(document->FirstTrace(), nullptr);
    Move({400, 400});
}

// A trace that leaves the graph by another way than the view's Delete, and a new trace made in its
// very storage (an address the allocator may well hand out again): the readout takes its trace as
// gone and closes at the next mouse move, leaving the new trace unmarked.
TEST_F(ReadoutTest, ANewTraceAtADeletedTracesAddressClosesTheReadout)
{
    Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n");
    OpenReadout();
    Move(PointAtDataX(trace, 2.5));
    auto* storage = static_cast<Trace*>(document->objects.Remove(&trace).release());
    ASSERT_EQ(typeid(*storage), typeid(Trace));
    const Trace source(*storage);
    std::destroy_at(storage);
    Trace* reborn = std::construct_at(storage, source);
    document->objects.AddIfAbsent(std::unique_ptr<visibleobject>(reborn));
    ASSERT_TRUE(document->objects.Contains(storage));

    Move(PointAtDataX(*reborn, 1.5));
    EXPECT_TRUE(view->Readouts().empty());
    EXPECT_FALSE(reborn->cursorMark);
}

TEST_F(ReadoutTest, DataZoomTakesTheBandAndDataUnzoomGivesTheLimitsBack)
{
    Trace& trace = OpenData(900, 700, "1 10\n2 20\n3 30\n4 40\n");
    const double start = trace.xAxis->start;
    const double end = trace.xAxis->end;
    EXPECT_FALSE(Enabled(CommandId::DataZoom));
    EXPECT_FALSE(Enabled(CommandId::DataUnzoom));
    const Point from = PointAtDataX(trace, 1.5);
    const Point to = PointAtDataX(trace, 3.5);
    Drag({from.x, trace.bounds.top + 20}, {to.x, trace.bounds.bottom - 20});
    ASSERT_TRUE(view->Selection().empty());
    ASSERT_TRUE(Enabled(CommandId::DataZoom));
    view->Commands().Run(CommandId::DataZoom);
    EXPECT_TRUE(trace.HasZoom());
    EXPECT_GT(trace.xAxis->start, start);
    EXPECT_LT(trace.xAxis->end, end);
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(Enabled(CommandId::DataUnzoom));
    view->Commands().Run(CommandId::DataUnzoom);
    EXPECT_FALSE(trace.HasZoom());
    EXPECT_EQ(trace.xAxis->start, start);
    EXPECT_EQ(trace.xAxis->end, end);
    EXPECT_FALSE(Enabled(CommandId::DataUnzoom));
}

TEST(ChooserDialog, ListsTheNamesAndAnswersTheSelectedOneOnOk)
{
    struct Case {
        ChooserDialog::Kind kind;
        const char* caption;
        const char* list;
    };
    for (const Case c : {Case{ChooserDialog::Kind::SelectDataSet, "Select Data Set...", "551"},
                         Case{ChooserDialog::Kind::SelectAxis, "Select Axis...", "603"},
                         Case{ChooserDialog::Kind::FormatObject, "Format Object", "1201"}}) {
        ChooserDialog dialog(c.kind, {"alpha", "Beta", "gamma"}, nullptr);
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        EXPECT_EQ(dialog.List().objectName(), c.list);
        ASSERT_EQ(dialog.List().count(), 3);
        EXPECT_EQ(dialog.List().item(1)->text(), "Beta");
        dialog.show();
        dialog.List().setCurrentRow(1);
        dialog.accept();
        EXPECT_EQ(dialog.Chosen(), "Beta");
    }
}

// Select Data Set and Select Axis open on their first name, so OK at once takes the row that
// shows the focus; Format Object waits for a choice.
TEST(ChooserDialog, OkAtOnceTakesTheFirstNameOfTheTraceAndAxisChoosers)
{
    struct Case {
        ChooserDialog::Kind kind;
        std::optional<std::string> chosen;
    };
    for (const Case& c : {Case{ChooserDialog::Kind::SelectDataSet, "a"}, Case{ChooserDialog::Kind::SelectAxis, "a"},
                          Case{ChooserDialog::Kind::FormatObject, std::nullopt}}) {
        const WhenShown ok([](QWidget* shown) {
            auto* dialog = qobject_cast<ChooserDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(RunChooser(c.kind, {"a", "b"}, nullptr), c.chosen);
    }
}

TEST(ChooserDialog, OkWithoutASelectionAndCancelAnswerNothing)
{
    ChooserDialog unselected(ChooserDialog::Kind::SelectDataSet, {"a", "b"}, nullptr);
    unselected.List().clearSelection();
    unselected.accept();
    EXPECT_EQ(unselected.Chosen(), std::nullopt);
    EXPECT_EQ(unselected.result(), QDialog::Accepted);

    ChooserDialog empty(ChooserDialog::Kind::SelectDataSet, {}, nullptr);
    empty.accept();
    EXPECT_EQ(empty.Chosen(), std::nullopt);

    const WhenShown cancel([](QWidget* shown) {
        auto* dialog = qobject_cast<ChooserDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->List().setCurrentRow(0);
        dialog->reject();
    });
    EXPECT_EQ(RunChooser(ChooserDialog::Kind::SelectAxis, {"x", "y"}, nullptr), std::nullopt);
}

TEST_F(ReadoutTest, PrintingWritesOnePageWithEveryObject)
{
    OpenExample("damped.pnz", 900, 700);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string path = (directory / "page.pdf").string();
    std::filesystem::create_directories(directory);
    printer.setOutputFileName(QString::fromStdString(path));
    PrintDocument(*document, printer);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    EXPECT_EQ(currentPpiX, 96.0f);  // the screen's resolution again after the page
}

// Printing to a file that cannot take the pages (a full disk; /dev/full answers every write so)
// fails with the system's reason instead of leaving a cut-off file without a word.
TEST_F(ReadoutTest, PrintingToAFileThatCannotBeWrittenFails)
{
    OpenExample("damped.pnz", 900, 700);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/dev/full");
    EXPECT_THROW(PrintDocument(*document, printer), Failure);
    EXPECT_EQ(currentPpiX, 96.0f);
}

// The preview draws the page through the same printing; closing it gives the screen back.
TEST_F(ReadoutTest, ClosingThePrintPreviewLaysTheViewOutAgain)
{
    OpenExample("damped.pnz", 900, 700);
    Click({400, 400});
    ASSERT_FALSE(view->Selection().empty());
    const WhenShown close([](QWidget* preview) { preview->close(); });
    view->Commands().Run(CommandId::PrintPreview);
    EXPECT_TRUE(view->Selection().empty());
    EXPECT_EQ(currentPpiX, 96.0f);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Object<Trace>("1-damped.dat")->bounds.left, 96);
}

// The preview's page shows its progress as printing does: told every object up to all of them;
// stopped there, the preview closes itself and gives the screen back.
TEST_F(ReadoutTest, ThePrintPreviewShowsProgressAndClosesWhenStopped)
{
    OpenExample("damped.pnz", 900, 700);
    const int64_t objects = int64_t(document->objects.GetCount());
    host.progressCaptions.clear();
    host.progressReported.clear();
    {
        const WhenShown close([](QWidget* preview) { preview->close(); });
        view->Commands().Run(CommandId::PrintPreview);
    }
    ASSERT_FALSE(host.progressCaptions.empty());
    EXPECT_EQ(host.progressCaptions, std::vector<std::string>(host.progressCaptions.size(), "Printing..."));
    host.ExpectProgressRisingTo({{"Printing...", objects}});

    host.progressCaptions.clear();
    host.progressReported.clear();
    host.progressStopCaption = "Printing...";
    QObject guard;
    bool leftOpen = false;
    QTimer::singleShot(5000, &guard, [&] {
        if (QWidget* preview = QApplication::activeModalWidget()) {
            leftOpen = true;
            preview->close();
        }
    });
    view->Commands().Run(CommandId::PrintPreview);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(host.progressCaptions, std::vector<std::string>{"Printing..."});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(currentPpiX, 96.0f);
    EXPECT_EQ(Object<Trace>("1-damped.dat")->bounds.left, 96);
}

// Choosing another data set takes the mark off the previous trace; closing takes the last one
// away, and the picture is as it was.
TEST_F(ReadoutTest, ChoosingAnotherDataSetMovesTheMarkToIt)
{
    Trace& first = OpenData(900, 700, "1 10\n2 20\n3 30\n");
    Trace* second = document->OpenDataFile((directory / "data.dat").string(), view.get(), {}, false);
    ASSERT_NE(second, nullptr);
    const QImage before = view->Picture().copy();
    DataCursorWindow* window = OpenReadout();
    QComboBox& list = window->DataSetList();
    ASSERT_EQ(list.count(), 2);
    Move(PointAtDataX(first, 2.2));
    ASSERT_TRUE(window->Readout().Marked().has_value());
    const int other = list.currentIndex() == 0 ? 1 : 0;
    list.setCurrentIndex(other);
    emit list.textActivated(list.itemText(other));
    EXPECT_FALSE(window->Readout().Marked().has_value());
    EXPECT_EQ(view->Picture(), before);
    Move(PointAtDataX(first, 1.2));
    EXPECT_TRUE(window->Readout().Marked().has_value());
    EXPECT_EQ(window->FieldText(113), "1");
    window->CloseReadout();
    EXPECT_EQ(view->Picture(), before);
}
