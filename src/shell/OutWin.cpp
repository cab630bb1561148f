/*
 * Shows the log in a scrolling fixed-pitch view with mouse selection, copying and printing. The
 * selection is a pair of cells: the press sets selAnchor, the drag moves selEnd, and painting and
 * copying put them in reading order, so dragging backwards works. The cells may lie outside the
 * text; SelectedText clamps them when the text is taken. An appended line arrives through
 * OnUpdate, which renews the scroll ranges before it scrolls. Scroll positions are pixels, turned
 * into cells with lineHeight and charWidth.
 */
#include "shell/OutWin.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

#include "base/Failure.h"
#include "model/CommandIds.h"
#include "model/Messages.h"
#include "platform/Host.h"
#include "platform/qt/CodePage.h"
#include "shell/OutDoc.h"
#include "view/PagePrinting.h"
#include "view/PrinterSetup.h"
#include "platform/qt/HelpWindow.h"

namespace {
// The two ends in reading order.
std::pair<TextCell, TextCell> Ordered(TextCell anchor, TextCell end)
{
    const bool anchorFirst = anchor.row < end.row || (anchor.row == end.row && anchor.column < end.column);
    return anchorFirst ? std::pair{anchor, end} : std::pair{end, anchor};
}

// A cell moved onto the existing lines.
TextCell Clamped(const std::vector<std::string>& lines, TextCell cell)
{
    // A cell above the text becomes its start and one below it the end of the last line: with
    // three lines, the last "abc", row 7 gives column 3, row 2. The list must not be empty.
    // Columns past a line's end are left for Part to cut.
    if (cell.row < 0)
        return {0, 0};
    if (cell.row >= int(lines.size()))
        return {int(lines.back().size()), int(lines.size()) - 1};
    return {std::max(cell.column, 0), cell.row};
}

// Takes the columns from from up to but not including to, cut to the line: "hello" with 3 and 99
// gives "lo". A range that is empty after cutting gives an empty string.
std::string Part(const std::string& line, int from, int to)
{
    const size_t begin = std::min(size_t(std::max(from, 0)), line.size());
    const size_t finish = std::min(size_t(std::max(to, 0)), line.size());
    return finish > begin ? line.substr(begin, finish - begin) : std::string();
}
}

std::string SelectedText(const std::vector<std::string>& lines, TextCell anchor, TextCell end)
{
    if (lines.empty())
        return {};
    // Clamped before ordering, so that the order is that of the cells really used.
    auto [first, last] = Ordered(Clamped(lines, anchor), Clamped(lines, end));
    if (first.row == last.row)
        return Part(lines[first.row], first.column, last.column);
    // INT32_MAX stands for the line's end. Lines are joined by CR LF with none after the last:
    // from column 1 of "ab" over "cd" to column 1 of "ef" gives "b\r\ncd\r\ne".
    std::string text = Part(lines[first.row], first.column, INT32_MAX) + "\r\n";
    for (int row = first.row + 1; row < last.row; ++row)
        text += lines[row] + "\r\n";
    return text + Part(lines[last.row], 0, last.column);
}

void PrintLines(const std::vector<std::string>& lines, QPrinter& printer)
{
    PrintPages(printer, [&](QPainter& painter, QPagedPaintDevice& device) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
        painter.setFont(font);
        // Measured for the print device, so the line height is in its pixels and not the screen's.
        const QFontMetrics metrics(font, &device);
        const int lineHeight = std::max(1, metrics.height() + metrics.leading());
        // At least 1, because it divides the row number below. A height of 1000 with lines of 30
        // gives 33 lines, so row 33 opens the second page.
        const int perPage = std::max(1, device.height() / lineHeight);
        painter.setClipRect(QRect(0, 0, device.width(), device.height()));
        for (size_t row = 0; row < lines.size(); ++row) {
            const int onPage = int(row % size_t(perPage));
            // Row 0 goes on the page that is already open; a new page before it would leave a
            // blank sheet.
            if (row > 0 && onPage == 0)
                device.newPage();
            painter.drawText(0, onPage * lineHeight + metrics.ascent(), ToQString(lines[row]));
        }
        return true;
    });
}

OutWin::OutWin(OutDoc& document, PrinterSetup& printers, QWidget* parent)
    : QAbstractScrollArea(parent), document(document), printers(printers)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    viewport()->setFont(font);
    setFont(font);
    const QFontMetrics metrics(font);
    lineHeight = metrics.height() + metrics.leading();
    // At least 1, because CellAt divides by it.
    charWidth = std::max(1, metrics.averageCharWidth());
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewId = document.AddView([this](int hint) { OnUpdate(hint); });
    commands.Add(CommandId::EditCopy, [this] { Copy(); }, [this] { return !SelectionEmpty(); });
    commands.Add(CommandId::Print, [this] { Print(); });
    SetScrollSizes();
}

// The registered callback holds this view's address, so it has to go with the view. The document
// must therefore outlive the view.
OutWin::~OutWin() { document.RemoveView(viewId); }

void OutWin::SetScrollSizes()
{
    const int width = charWidth * document.LongestLine();
    const int height = lineHeight * int(document.Lines().size());
    const QSize client = viewport()->size();
    // The range ends where the last column meets the right edge, and is 0 when everything fits.
    // Vertically, 100 lines of 16 pixels in a height of 400 give a maximum of 1200.
    horizontalScrollBar()->setRange(0, std::max(0, width - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(charWidth);
    verticalScrollBar()->setRange(0, std::max(0, height - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(lineHeight);
}

void OutWin::OnUpdate(int hint)
{
    SetScrollSizes();
    if (hint == OutDoc::LineAppended) {
        // Empties the selection. The scroll ranges were renewed first, so the maximum used below
        // includes the new line.
        selEnd = selAnchor;
        // The newest line at the bottom.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        horizontalScrollBar()->setValue(0);
    }
    viewport()->update();
}

void OutWin::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    SetScrollSizes();
}

void OutWin::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setPen(palette().text().color());
    painter.setFont(font());
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const QFontMetrics metrics(font());
    const auto& lines = document.Lines();
    // Draws only the rows that meet the viewport: offset 40, line height 16 and height 100 give
    // rows 2 to 8. An empty log makes lastRow -1 and the loop does not run.
    const int firstRow = std::max(0, dy / lineHeight);
    const int lastRow = std::min(int(lines.size()) - 1, (dy + viewport()->height()) / lineHeight);
    for (int row = firstRow; row <= lastRow; ++row)
        painter.drawText(-dx, row * lineHeight - dy + metrics.ascent(), ToQString(lines[row]));
    if (SelectionEmpty())
        return;
    // The selected cells inverted.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // Difference with white turns each colour into its inverse, so this must follow the text, and
    // overlapping bands would cancel out.
    const QColor invert(Qt::white);
    const auto [first, last] = Ordered(selAnchor, selEnd);
    const int right = viewport()->width();
    const auto band = [&](int row, int left, int rightEdge) {
        // A QRect made from two points includes both, hence the 1 taken off the right and bottom
        // edges.
        painter.fillRect(QRect(QPoint(left, row * lineHeight - dy), QPoint(rightEdge - 1, (row + 1) * lineHeight - dy - 1)),
                         invert);
    };
    if (first.row == last.row) {
        band(first.row, first.column * charWidth - dx, last.column * charWidth - dx);
        return;
    }
    band(first.row, first.column * charWidth - dx, right);
    for (int row = first.row + 1; row < last.row; ++row)
        band(row, 0, right);
    band(last.row, 0, last.column * charWidth - dx);
}

TextCell OutWin::CellAt(QPoint client) const
{
    const int x = client.x() + horizontalScrollBar()->value();
    const int y = client.y() + verticalScrollBar()->value();
    // Integer division towards zero, as the cell formula has it.
    return {x / charWidth, y / lineHeight};
}

void OutWin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Both ends start on one cell, so a click without a drag clears the selection.
    selAnchor = selEnd = CellAt(event->position().toPoint());
    selecting = true;
    viewport()->update();
}

void OutWin::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    const TextCell cell = CellAt(p);
    if (cell == selEnd)
        return;
    const QRect client = viewport()->rect();
    // Inside, the end follows the pointer. Outside, each move event shifts it by one cell and
    // scrolls by one step, with the vertical direction tested first, so beyond a corner only the
    // row changes.
    if (client.contains(p)) {
        selEnd = cell;
    } else if (p.y() >= client.bottom()) {
        selEnd.row += 1;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lineHeight);
    } else if (p.y() < client.top()) {
        selEnd.row -= 1;
        verticalScrollBar()->setValue(verticalScrollBar()->value() - lineHeight);
    } else if (p.x() >= client.right()) {
        selEnd.column += 1;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + charWidth);
    } else {
        selEnd.column -= 1;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - charWidth);
    }
    viewport()->update();
}

void OutWin::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selecting = false;
    viewport()->update();
}

void OutWin::Copy()
{
    if (SelectionEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(ToQString(SelectedText(document.Lines(), selAnchor, selEnd)));
}

void OutWin::Print()
{
    // The dialog and the printing below use the same printer object, so the choices made here take
    // effect.
    QPrintDialog dialog(&printers.Printer(), this);
    SetHelpTopic(dialog, QStringLiteral("dlg-print"));
    dialog.setWindowTitle("Print");
    if (dialog.exec() != QDialog::Accepted)
        return;
    WaitCursor wait(document.GetHost());
    try {
        PrintLines(document.Lines(), printers.Printer());
    } catch (const Failure& failure) {
        // Only file failures become a message; others pass to the caller.
        if (failure.Kind() != FailureKind::File)
            throw;
        document.GetHost().Message(LoadString(MessageId::PrintFailed), {}, MessageButtons::Ok, MessageIcon::Exclamation,
                                   failure.Detail());
    }
}
