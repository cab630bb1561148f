#pragma once
// A view of the log: its lines in the fixed-pitch font, scrolled, with a selection of text cells
// made with the mouse and copied as plain text with CR LF between lines.
#include <QAbstractScrollArea>
#include <string>

#include "model/CommandTable.h"

class OutDoc;
class PrinterSetup;
class QPrinter;

// A text cell: row indexes the log's lines, column a character position in the row.
struct TextCell {
    int column = 0;
    int row = 0;
    bool operator==(const TextCell&) const = default;
};

// The text of the selection from anchor to end (either order) of lines: the first row from its
// column to its end, the rows between whole, the last row up to its column, joined by CR LF.
// Cells beyond a line's end give fewer characters; rows beyond the last line count as the end of
// the last line, rows before the first as its start.
std::string SelectedText(const std::vector<std::string>& lines, TextCell anchor, TextCell end);

// Prints lines on printer in the fixed-pitch font at 10 points, as many lines to a page as its
// printable area holds, cut at its right edge. Raises a file failure when the printer cannot be
// started or the file printed to cannot be written (PrintPages).
void PrintLines(const std::vector<std::string>& lines, QPrinter& printer);

class OutWin : public QAbstractScrollArea {
public:
    // printers is the program's print setup, used by Print.
    OutWin(OutDoc& document, PrinterSetup& printers, QWidget* parent = nullptr);
    ~OutWin() override;

    OutDoc& Document() { return document; }
    // Copy (enabled while the selection is not empty) and Print (the print dialog, then the log).
    const CommandTable& Commands() const { return commands; }

    TextCell SelectionAnchor() const { return selAnchor; }
    TextCell SelectionEnd() const { return selEnd; }
    int CharWidth() const { return charWidth; }
    int LineHeight() const { return lineHeight; }
    // Puts the selection's text on the clipboard.
    void Copy();
    void Print();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnUpdate(int hint);
    void SetScrollSizes();
    TextCell CellAt(QPoint client) const;
    bool SelectionEmpty() const { return selAnchor == selEnd; }

    OutDoc& document;
    PrinterSetup& printers;
    int viewId = 0;
    int charWidth = 0;   // average character width of the fixed-pitch font, pixels
    int lineHeight = 0;  // its height plus external leading, pixels
    TextCell selAnchor;  // where the button went down
    TextCell selEnd;     // where the selection ends now
    bool selecting = false;
    CommandTable commands;
};
