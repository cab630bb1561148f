// Typing, Enter, Backspace, the arrow keys, selection with Shift and the mouse, cut and copy.
#include <algorithm>
#include <cassert>

#include "label/doc/GlyphWindow.h"

namespace label {

namespace {
constexpr uint8_t EnterCode = 13;
constexpr uint8_t BackspaceCode = 8;
// Character 0 is the end-of-line marker: inside a line it would make the label unreadable.
constexpr uint8_t MarkerCode = 0;
}  // namespace

Line* GlyphWindow::LineAt(Point point) const
{
    for (Line* line : document->lines.lines)
        if (RectContains(line->bounds, point))
            return line;
    return nullptr;
}

void GlyphWindow::InvalidateLine(const Line& line) { surface.Invalidate(line.bounds); }

// The area reaches to the bottom because lines below top may have moved; a top scrolled out above
// is clipped to the client area's edge.
void GlyphWindow::InvalidateFrom(int top)
{
    const Rect c = ClientRect();
    surface.Invalidate({c.left, std::max(c.top, top), c.right, c.bottom});
}

void GlyphWindow::PlaceCaret()
{
    caretX = currentLine->Left() + currentLine->caretOffset;
    caretY = currentLine->bounds.top;
}

void GlyphWindow::ClearSelections()
{
    for (Line* line : document->lines.lines) {
        if (line->HasSelection()) {
            line->ClearSelection();
            InvalidateLine(*line);
        }
    }
    anchorLine.reset();
}

// The line list holds plain pointers, while document->objects received the line's ownership in
// Enter, so the line has to leave both. Afterwards the pointer must not be used, and the caller
// sees to it that currentLine is on another line.
void GlyphWindow::RemoveLine(Line* line)
{
    auto& lines = document->lines.lines;
    lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
    document->objects.Remove(line);
}

// Runs an edit that may change line heights and moves the lines below by the growth, so the gaps
// between lines stay as they were. The edit must keep the lines and leave their bounds up to date,
// because heights are compared by index right after it. With heights 20, 20, 20 and the first
// growing to 26, the second and third move down 6 pixels.
void GlyphWindow::KeepLineSpacing(const std::function<void()>& edit)
{
    auto& lines = document->lines.lines;
    std::vector<int> heights;
    heights.reserve(lines.size());
    for (const Line* line : lines)
        heights.push_back(line->bounds.Height());
    edit();
    assert(lines.size() == heights.size() && "KeepLineSpacing: the edit keeps the lines");
    int moved = 0;  // pixels: how much the lines above have grown
    std::optional<int> changedTop;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = *lines[i];
        // moved holds the growth of the lines above only, since the line's own is added afterwards
        // and does not shift it. y is in inches and falls towards the bottom, hence the division
        // and the minus.
        if (moved != 0)
            line.y -= float(moved / pxPerInchY);
        const int grown = line.bounds.Height() - heights[i];
        if (grown != 0 && !changedTop)
            changedTop = line.bounds.top;
        moved += grown;
    }
    if (!changedTop)
        return;
    // Recalculated first, so that the page extent, the scroll ranges and the caret's top are taken
    // from the new positions.
    document->objects.RecalculateAll(*this);
    objectsExtent = document->objects.PageExtent(*this);
    SetScrollRanges(objectsExtent, surface.ClientSize());
    UpdateItemExtent(objectsExtent);
    if (currentLine)
        caretY = currentLine->bounds.top;
    InvalidateFrom(*changedTop);
}

void GlyphWindow::DeleteSelection()
{
    if (!anchorLine)
        return;
    document->modified = true;
    auto& lines = document->lines.lines;
    Line* anchor = *anchorLine < lines.size() ? lines[*anchorLine] : currentLine;
    if (anchor == currentLine) {
        // Deleting within one line keeps the number of lines, as KeepLineSpacing demands; the
        // branch below removes lines and so uses RestackLines.
        KeepLineSpacing([this] { currentLine->DeleteSelection(*this); });
        InvalidateLine(*currentLine);
    } else {
        const bool anchorAbove = anchor->bounds.top < currentLine->bounds.top;
        Line* upper = anchorAbove ? anchor : currentLine;
        Line* lower = anchorAbove ? currentLine : anchor;
        // The selection runs on past the upper line's end, so the caret has to stand there before
        // its part is deleted. With the anchor below, the caret already is in the upper line and
        // stays.
        if (anchorAbove)
            upper->CaretToEnd();
        currentLine = upper;
        upper->DeleteSelection(*this);
        lower->DeleteSelection(*this);
        lower->JoinInto(*this, *upper);
        const size_t from = document->lines.Find(upper) + 1;
        const size_t to = document->lines.Find(lower);
        if (to + 1 > from) {
            const std::vector<Line*> removed(lines.begin() + std::ptrdiff_t(from), lines.begin() + std::ptrdiff_t(to + 1));
            for (Line* line : removed)
                RemoveLine(line);
        }
        RestackLines();
        InvalidateFrom(upper->bounds.top);
    }
    // Lines passed on the way keep no selection of their own.
    ClearSelections();
    PlaceCaret();
}

void GlyphWindow::OnChar(uint8_t code)
{
    if (code == EnterCode)
        Enter();
    else if (code == BackspaceCode)
        Backspace();
    else if (currentLine && code != MarkerCode)
        TypeCharacter(code);
}

void GlyphWindow::TypeCharacter(uint8_t code)
{
    DeleteSelection();
    surface.HideCaret();
    // Read after DeleteSelection, which places the caret anew; taken earlier, advance would mix in
    // the width of the deleted text.
    const int oldX = caretX;
    KeepLineSpacing([&] { caretX = currentLine->Left() + currentLine->InsertCharacter(*this, code); });
    const int advance = caretX - oldX;
    EnsureCaretVisible();
    surface.ShowCaret();
    // With the caret going from 100 to 108 and the line now ending at 200, the strip from 100 to
    // 208 is repainted. A caret left of its old place gives no such strip, so the whole window is
    // repainted.
    if (caretX >= oldX) {
        const Rect b = currentLine->bounds;
        surface.Invalidate({oldX, b.top, b.right + advance, b.bottom});
    } else {
        surface.InvalidateAll();
    }
    surface.UpdateNow();
    document->modified = true;
}

void GlyphWindow::Backspace()
{
    if (anchorLine) {
        DeleteSelection();
        EnsureCaretVisible();
        return;
    }
    if (!currentLine)
        return;
    // At a line's start the line is joined to the one above; on the first line there is nothing to
    // join and the label stays unmodified. JoinInto has to come before RemoveLine, as it still
    // needs the line.
    if (currentLine->CurrentIndex() == 0) {
        const size_t at = document->lines.Find(currentLine);
        if (at == 0 || at >= document->lines.lines.size())
            return;
        Line* previous = document->lines.lines[at - 1];
        currentLine->JoinInto(*this, *previous);
        RemoveLine(currentLine);
        currentLine = previous;
        RestackLines();
        PlaceCaret();
        EnsureCaretVisible();
        InvalidateFrom(caretY);
    } else {
        KeepLineSpacing([this] { currentLine->DeleteBeforeCaret(*this); });
        PlaceCaret();
        EnsureCaretVisible();
        InvalidateLine(*currentLine);
    }
    document->modified = true;
}

void GlyphWindow::Enter()
{
    DeleteSelection();
    if (!currentLine)
        return;
    surface.HideCaret();
    const int oldTop = currentLine->bounds.top;
    std::unique_ptr<Line> next = currentLine->SplitAtCaret(*this);
    Line* added = next.get();
    auto& lines = document->lines.lines;
    // Looked up while currentLine still is the line that was split, so the new one lands right
    // below it.
    const size_t at = document->lines.Find(currentLine);
    document->objects.AddIfAbsent(std::move(next));
    lines.insert(at < lines.size() ? lines.begin() + std::ptrdiff_t(at + 1) : lines.end(), added);
    currentLine = added;
    RestackLines();
    PlaceCaret();
    EnsureCaretVisible();
    surface.ShowCaret();
    InvalidateFrom(oldTop);
    // A new line is a change of the label like any other.
    document->modified = true;
}

// index must be that of an existing line. Only caretY follows here; caretX stays the old line's
// until PlaceCaret runs.
void GlyphWindow::MoveToLine(size_t index)
{
    currentLine = document->lines.lines[index];
    caretY = currentLine->bounds.top;
}

// Without Shift the selection is dropped and the caret moves; with Shift anchorLine stays on the
// line where the selection began while currentLine moves on. When the caret can go no further in
// its line, Left and Right step to the neighbouring line, if there is one.
void GlyphWindow::OnArrowKey(ArrowKey key, bool shift)
{
    if (!currentLine)
        return;
    const auto& lines = document->lines.lines;
    const size_t at = document->lines.Find(currentLine);
    const bool hasPrevious = at > 0 && at < lines.size();
    const bool hasNext = at + 1 < lines.size();
    if (!shift) {
        ClearSelections();
        switch (key) {
        case ArrowKey::Left:
            if (currentLine->CaretLeft()) {
                currentFont = currentLine->FontRightOfCaret();
            } else if (hasPrevious) {
                MoveToLine(at - 1);
                currentLine->CaretToEnd();
                if (const saveablefont* left = currentLine->FontLeftOfCaret())
                    currentFont = left;
            }
            break;
        case ArrowKey::Right:
            if (currentLine->CaretRight()) {
                currentFont = currentLine->FontRightOfCaret();
            } else if (hasNext) {
                MoveToLine(at + 1);
                currentLine->CaretToStart();
            }
            break;
        case ArrowKey::Up:
        case ArrowKey::Down:
            if (key == ArrowKey::Up ? hasPrevious : hasNext) {
                // caretX is a window position, so the new line's left edge is taken off: from 150,
                // a line starting at 40 gets 110.
                const int x = caretX;
                MoveToLine(key == ArrowKey::Up ? at - 1 : at + 1);
                currentLine->CaretFromX(*this, x - currentLine->Left());
            }
            break;
        }
        PlaceCaret();
        EnsureCaretVisible();
        return;
    }

    if (!anchorLine)
        anchorLine = at;
    switch (key) {
    case ArrowKey::Left:
        currentLine->SetAnchorIfUnset();
        if (currentLine->CaretLeft()) {
            // At the line's start no character is left of the caret: the font stays.
            if (const saveablefont* left = currentLine->FontLeftOfCaret())
                currentFont = left;
            InvalidateLine(*currentLine);
        } else if (hasPrevious) {
            MoveToLine(at - 1);
            currentLine->CaretToEnd();
        }
        break;
    case ArrowKey::Right:
        currentLine->SetAnchorIfUnset();
        if (currentLine->CaretRight()) {
            currentFont = currentLine->FontRightOfCaret();
            InvalidateLine(*currentLine);
        } else if (hasNext) {
            MoveToLine(at + 1);
            currentLine->CaretToStart();
        }
        break;
    case ArrowKey::Up: ExtendSelectionUp(); return;
    case ArrowKey::Down: ExtendSelectionDown(); return;
    }
    PlaceCaret();
    EnsureCaretVisible();
}

void GlyphWindow::ExtendSelectionToX(int x)
{
    if (!anchorLine)
        anchorLine = document->lines.Find(currentLine);
    currentLine->SetAnchorIfUnset();
    currentLine->CaretFromX(*this, x - currentLine->Left());
    InvalidateLine(*currentLine);
    PlaceCaret();
    EnsureCaretVisible();
}

// Selects from the caret to the line's start, then anchors the line above at its end and extends
// from there back to the old x. The caret goes to the end before SetAnchorIfUnset so that a new
// anchor lies there. On the first line the selection stops at its start.
void GlyphWindow::ExtendSelectionUp()
{
    if (!anchorLine)
        anchorLine = document->lines.Find(currentLine);
    const int oldX = caretX;
    currentLine->SetAnchorIfUnset();
    currentLine->CaretToStart();
    InvalidateLine(*currentLine);
    const size_t at = document->lines.Find(currentLine);
    if (at > 0 && at < document->lines.lines.size()) {
        MoveToLine(at - 1);
        currentLine->CaretToEnd();
        currentLine->SetAnchorIfUnset();
        ExtendSelectionToX(oldX);
        return;
    }
    PlaceCaret();
    EnsureCaretVisible();
}

void GlyphWindow::ExtendSelectionDown()
{
    if (!anchorLine)
        anchorLine = document->lines.Find(currentLine);
    const int oldX = caretX;
    currentLine->SetAnchorIfUnset();
    currentLine->CaretToEnd();
    InvalidateLine(*currentLine);
    const size_t at = document->lines.Find(currentLine);
    if (at + 1 < document->lines.lines.size()) {
        MoveToLine(at + 1);
        currentLine->CaretToStart();
        currentLine->SetAnchorIfUnset();
        ExtendSelectionToX(oldX);
        return;
    }
    PlaceCaret();
    EnsureCaretVisible();
}

// A press outside the lines leaves caret and selection alone. The caret stays hidden until
// OnLButtonUp, and the selection's anchor is set only when the mouse moves.
void GlyphWindow::OnLButtonDown(Point point)
{
    Line* line = LineAt(point);
    if (!line)
        return;
    ClearSelections();
    currentLine = line;
    caretY = line->bounds.top;
    caretX = line->Left() + line->CaretFromX(*this, point.x - line->Left());
    EnsureCaretVisible();
    surface.HideCaret();
    dragging = true;
}

// Each event goes at most one line up or down and keeps the old x; a further move inside the
// reached line then brings the caret to the pointer. Over no line the selection stays as it is.
void GlyphWindow::OnMouseMove(Point point, bool leftButton)
{
    if (!dragging || !leftButton || !currentLine || !LineAt(point))
        return;
    if (point.y < currentLine->bounds.top)
        ExtendSelectionUp();
    else if (point.y >= currentLine->bounds.bottom)
        ExtendSelectionDown();
    else
        ExtendSelectionToX(point.x);
}

void GlyphWindow::OnLButtonUp()
{
    if (!dragging)
        return;
    dragging = false;
    surface.ShowCaret();
}

// Each selected line ends in a line break, the last one too: "AB" and "CD" give "AB\r\nCD\r\n".
// The order is the document's, whichever way the selection was made.
std::string GlyphWindow::SelectedText() const
{
    std::string text;
    for (const Line* line : document->lines.lines) {
        if (line->HasSelection()) {
            text += line->SelectedText();
            text += "\r\n";
        }
    }
    return text;
}

void GlyphWindow::OnCopy()
{
    if (anchorLine)
        surface.SetClipboardText(SelectedText());
}

void GlyphWindow::OnCut()
{
    if (!anchorLine)
        return;
    // Text that could not reach the clipboard stays in the label.
    if (!surface.SetClipboardText(SelectedText()))
        return;
    DeleteSelection();
    EnsureCaretVisible();
}

}  // namespace label
