// The log: OutDoc's lines and file, OutWin's selection with the mouse and its copy, and the
// hidden-not-closed frame.
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "base/Failure.h"
#include "model/CommandIds.h"
#include "platform/FileBytes.h"
#include "shell/OutDoc.h"
#include "shell/OutFramWindow.h"
#include "shell/OutWin.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedHost.h"
#include "support/WidgetApplication.h"
#include "view/PrinterSetup.h"

namespace {
// Both the text cases and the mouse drag count on these lengths, 5, 5 and 3: column 4 still lies
// inside "hello" and column 10 is past the end of "world". Changing a line means changing the
// expected texts of both tests.
const std::vector<std::string> Three = {"hello", "world", "xyz"};

// Cells are given as column, then row. The later cell is exclusive: columns 1 to 4 of "hello" give
// "ell", the characters 1, 2 and 3.
struct SelectionCase {
    TextCell anchor, end;
    std::string text;
};
}

TEST(LogWindowTest, SelectedTextJoinsRowsWithCrLfInReadingOrder)
{
    // For {2, 0} to {1, 2}, row 0 gives "hello" from column 2, row 1 is taken whole, and row 2
    // gives the one character before column 1. CR LF stands between rows, with none after the
    // last. The two cells may come in either order and may name rows outside the list.
    const SelectionCase cases[] = {
        {{2, 0}, {1, 2}, "llo\r\nworld\r\nx"},  // across three rows
        {{1, 2}, {2, 0}, "llo\r\nworld\r\nx"},  // the same dragged backwards
        {{1, 0}, {4, 0}, "ell"},                // one row
        {{4, 0}, {1, 0}, "ell"},                // right to left on one row
        {{3, 1}, {10, 1}, "ld"},                // beyond the end of a five-character line
        {{2, 1}, {2, 1}, ""},                   // a click
        {{0, 1}, {3, 9}, "world\r\nxyz"},       // a drag below the last line ends at its end
        {{5, -3}, {2, 0}, "he"},                // above the first line starts at its start
    };
    for (const SelectionCase& c : cases)
        EXPECT_EQ(SelectedText(Three, c.anchor, c.end), c.text)
            << c.anchor.column << "," << c.anchor.row << " to " << c.end.column << "," << c.end.row;
    // With no lines there is no row to limit the cells to, so the result has to be empty without a
    // line being looked up.
    EXPECT_EQ(SelectedText({}, {0, 0}, {3, 3}), "");
}

TEST(LogWindowTest, LinesGrowLongestLineAndTheFileIsEveryLineWithCrLf)
{
    ScriptedHost host;
    OutDoc log(host);
    int updates = 0;
    // The comparison adds 1 for an appended line and 0 for another hint, so updates counts just
    // the notices that matter here.
    log.AddView([&](int hint) { updates += hint == OutDoc::LineAppended; });
    log.AddLine("a");
    log.AddLine("bc");
    // An empty line is a line like the others: it notifies the view, leaves the longest length at
    // 2, and adds a bare CR LF to the file.
    log.AddLine("");
    EXPECT_EQ(log.LongestLine(), 2);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(log.Title(), "Log");
    EXPECT_EQ(OutDoc(host).Text(), "");

    ScratchDirectory folder;
    const std::string path = folder.Path() + "/Output.txt";
    // The file name is queued before SaveAs asks for it; the request it made can be read back from
    // fileRequests afterwards.
    host.files.push_back(path);
    log.SaveAs();
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_FALSE(host.fileRequests[0].open);
    EXPECT_EQ(host.fileRequests[0].defaultExtension, "TXT");
    EXPECT_EQ(host.fileRequests[0].initialFile, "Output.txt");
    EXPECT_TRUE(host.fileRequests[0].options & FileDialogOption::OverwritePrompt);
    // Every line ends with CR LF, the last one too, so "a", "bc" and "" become three terminators.
    // A log without lines gives no bytes at all, as checked above.
    EXPECT_EQ(ReadFileBytes(path, {SmallFileMaxBytes, "a log"}).value(), std::string("a\r\nbc\r\n\r\n"));
    EXPECT_TRUE(host.messages.empty());
}

TEST(LogWindowTest, SaveAsReportsANameThatCannotBeCreatedAndKeepsNoFile)
{
    ScriptedHost host;
    OutDoc log(host);
    log.AddLine("a");
    ScratchDirectory folder;
    // The folder "missing" is never made, so the name cannot be created and the first of the two
    // messages is due.
    const std::string path = folder.Path() + "/missing/Output.txt";
    host.files.push_back(path);
    log.SaveAs();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, path + "\nThis file name is not valid.");
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder that takes no new file: the message names the path, the detail says why.
    host.files.push_back(std::string("/proc/Output.txt"));
    log.SaveAs();
    // Messages pile up over the test: index 0 belongs to the first attempt and index 1 to this
    // one.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "/proc/Output.txt\nThe file could not be written.");
    EXPECT_FALSE(host.messages[1].detail.empty());
    // Back at zero after two failed saves: each wait cursor that was set has been taken away
    // again.
    EXPECT_EQ(host.waitCursorDepth, 0);
    // Cancel writes nothing and says nothing.
    host.files.push_back(std::nullopt);
    log.SaveAs();
    EXPECT_EQ(host.messages.size(), 2u);
    // The log does answer for Save, but keeps it disabled.
    EXPECT_TRUE(log.Commands().Has(CommandId::FileSave));
    EXPECT_FALSE(log.Commands().IsEnabled(CommandId::FileSave));
}

TEST(LogWindowTest, DraggingSelectsCellsCopyPutsThemOnTheClipboardAndAnAppendedLineCollapsesIt)
{
    ScriptedHost host;
    OutDoc log(host);
    for (const std::string& line : Three)
        log.AddLine(line);
    PrinterSetup printers;
    OutWin view(log, printers);
    view.resize(400, 200);
    view.show();
    const int w = view.CharWidth();
    const int h = view.LineHeight();
    QWidget* client = view.viewport();
    // Aims at the middle of a character cell, so that rounding cannot land on a neighbour. With w
    // = 8 and h = 16, column 2 of row 0 is the point (20, 8). It holds while the view is not
    // scrolled.
    const auto at = [&](int column, int row) { return QPoint(column * w + w / 2, row * h + h / 2); };

    // A click selects nothing and leaves Copy disabled.
    QTest::mouseClick(client, Qt::LeftButton, {}, at(2, 0));
    EXPECT_FALSE(view.Commands().IsEnabled(CommandId::EditCopy));

    QTest::mousePress(client, Qt::LeftButton, {}, at(2, 0));
    // A move event names no button as its cause but lists the left one as held, which is what
    // makes it a drag.
    QMouseEvent move(QEvent::MouseMove, at(1, 2), client->mapToGlobal(at(1, 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    QTest::mouseRelease(client, Qt::LeftButton, {}, at(1, 2));
    EXPECT_EQ(view.SelectionAnchor(), (TextCell{2, 0}));
    EXPECT_EQ(view.SelectionEnd(), (TextCell{1, 2}));
    ASSERT_TRUE(view.Commands().IsEnabled(CommandId::EditCopy));
    view.Commands().Run(CommandId::EditCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "llo\r\nworld\r\nx");

    log.AddLine("new");
    // The selection's two ends meet, the same state a click leaves, and so Copy is disabled again.
    EXPECT_EQ(view.SelectionEnd(), view.SelectionAnchor());
    EXPECT_FALSE(view.Commands().IsEnabled(CommandId::EditCopy));
}

TEST(LogWindowTest, AnAppendedLineScrollsTheNewestLineToTheBottomAndDragsBelowScrollOneLine)
{
    ScriptedHost host;
    OutDoc log(host);
    PrinterSetup printers;
    OutWin view(log, printers);
    view.resize(300, 120);
    view.show();
    for (int i = 0; i < 40; ++i)
        log.AddLine("line " + std::to_string(i));
    QScrollBar* bar = view.verticalScrollBar();
    // Checked first, because with a range of 0 the next line would hold without any scrolling.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Starting from the top lets the scroll position after the drag be read as the distance
    // scrolled.
    bar->setValue(0);
    QWidget* client = view.viewport();
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(5, 5));
    const TextCell start = view.SelectionEnd();
    const QPoint below(5, client->height() + 20);
    QMouseEvent move(QEvent::MouseMove, below, client->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    // The pointer is 20 pixels below the client area, yet one move takes the selection one row on
    // and the view one line height down, however far out the mouse is.
    EXPECT_EQ(view.SelectionEnd().row, start.row + 1);
    EXPECT_EQ(bar->value(), view.LineHeight());
    QTest::mouseRelease(client, Qt::LeftButton, {}, below);
}

TEST(LogWindowTest, TheFrameHidesInsteadOfClosingAndGivesTheActivationBack)
{
    ScriptedHost host;
    OutDoc log(host);
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    auto* other = area.addSubWindow(new QWidget);
    other->show();
    PrinterSetup printers;
    auto* frame = new OutFramWindow(log, printers);
    area.addSubWindow(frame);
    frame->show();
    area.setActiveSubWindow(frame);
    // Tells the frame which window was active before it, the one that gets the activation back on
    // closing.
    frame->Activated(other);
    log.AddLine("kept");

    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(area.activeSubWindow(), other);
    // The frame is still a child of the area and its document still has the line; closing only
    // took it out of sight.
    EXPECT_TRUE(area.subWindowList().contains(frame));
    EXPECT_EQ(log.Lines().size(), 1u);

    frame->Activated(other);
    EXPECT_TRUE(frame->isVisible());
    frame->Commands().Run(CommandId::LogClose);
    EXPECT_FALSE(frame->isVisible());
}

// Printing the log to a file that cannot take the pages (/dev/full answers every write with a
// full disk) fails instead of reporting nothing.
TEST(LogWindowTest, PrintingToAFileThatCannotBeWrittenFails)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/dev/full");
    EXPECT_THROW(PrintLines({"one line"}, printer), Failure);
}

TEST(LogWindowTest, PrintingPutsTheLinesOnAsManyPagesAsTheyNeed)
{
    ScratchDirectory folder;
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back("line " + std::to_string(i));
    // Prints the lines to a PDF and counts its page objects. The number of lines is part of the
    // file name, so the two runs write log1.pdf and log200.pdf and neither reads the other's
    // pages.
    const auto pages = [&](const std::vector<std::string>& printed) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        const std::string path = folder.Path() + "/log" + std::to_string(printed.size()) + ".pdf";
        printer.setOutputFileName(QString::fromStdString(path));
        PrintLines(printed, printer);
        // A file that cannot be read counts as 0 pages, which fails both expectations below.
        const std::string pdf = ReadFileBytes(path, {SmallFileMaxBytes, "a log"}).value_or("");
        int count = 0;
        // The line break in the pattern keeps "/Type /Pages", the node that holds the page list,
        // out of the count.
        for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(pages({"one line"}), 1);
    // 10-point lines on a letter page: some fifty to seventy to a page.
    const int many = pages(lines);
    // 200 lines at 70 to a page need 3 pages, at 50 to a page 4.
    EXPECT_GE(many, 3);
    EXPECT_LE(many, 4);
}
