#pragma once
// The editing view of a label, without its window: the state and behaviour of the one view the
// label editor has (measuring, stacking, scrolling, the caret, painting, editing and the Format
// commands). The Qt widget feeds it input and gives it a WindowSurface.
//
// Units: caretX, caretY, scroll positions and bounds are client pixels (y down); line positions
// inches; fonts and shifts thousandths of an inch.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "label/doc/GlyphDoc.h"
#include "label/doc/WindowSurface.h"

namespace label {

class LabelHost;

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };
enum class ArrowKey { Left, Right, Up, Down };

// The caret's width in pixels (the platform has no system border width).
inline constexpr int CaretWidth = 1;

class GlyphWindow {
public:
    // A view of document in surface's window; takes the screen's pixels per inch.
    GlyphWindow(WindowSurface& surface, GlyphDoc& document);
    GlyphWindow(const GlyphWindow&) = delete;
    GlyphWindow& operator=(const GlyphWindow&) = delete;

    GlyphDoc& Document() const { return *document; }
    DeviceContext& ScreenContext() { return surface.ScreenContext(); }
    // (0, 0, client width, client height).
    Rect ClientRect() const;

    // The first update: windowHeight from the window, a first empty line in the default font,
    // the caret shown. Later calls do nothing.
    void OnInitialUpdate();
    // A new, empty label in this view: ClearLabel, then a first line as on the first update.
    void NewLabel();
    // Deletes the label's lines and fonts (also what the view knows of them).
    void ClearLabel();
    // The window's client area became cx x cy pixels: lines keep their distance from the top.
    void OnSize(int cx, int cy, bool minimized);
    // Paints every object on dc (plain pixel coordinates of the client area).
    void OnDraw(DeviceContext& dc);
    void OnSetFocus();
    void OnKillFocus();
    void OnScroll(ScrollBar bar, ScrollCode code, int thumbPosition);

    // The stored form of the label with this view's state.
    std::vector<uint8_t> NativeData();
    // Reads a stored form and shows it (raises as GlyphDoc::Read; the label is unchanged then).
    void Load(std::span<const uint8_t> bytes);
    // Shows a label read by GlyphDoc::Read: every line moves by the change of windowHeight since
    // it was stored, the caret goes to the end of the current line.
    void ShowLoaded(LoadedLabel& loaded);

    // Layout.
    // Sets p's extent (pixels; the height includes the shift) on the screen at screenPpi.
    void Measure(phraselet& p);
    // The descent of font in pixels, from the document's cache.
    int FontDescent(const saveablefont* font);
    // The character height of currentFont in pixels.
    int CurrentFontHeight();
    // Stacks the lines edge to edge from the top of the window, left-aligned.
    void RestackLines();
    // Scrolls so that the current line and the caret are in the client area; shows the caret.
    void EnsureCaretVisible();
    // The picture's size for the client (HIMETRIC) from a rectangle of rect's size in pixels,
    // turned by the label's angle, plus 5 mm each way: the document's itemBounds.
    void UpdateItemExtent(const Rect& rect);

    // Editing (the current line and its caret).
    // A character message: 13 splits the line, 8 deletes, 0 (the end-of-line marker's code, which
    // Ctrl+Space, Ctrl+2 and Ctrl+@ give) does nothing, any other code is typed.
    void OnChar(uint8_t code);
    void OnArrowKey(ArrowKey key, bool shift);
    void OnLButtonDown(Point point);
    void OnMouseMove(Point point, bool leftButton);
    void OnLButtonUp();
    bool CanCutOrCopy() const { return anchorLine.has_value(); }
    void OnCut();
    void OnCopy();
    // Each line's selected characters followed by CR LF, for lines with a selection.
    std::string SelectedText() const;
    // The first line whose bounds hold point, or null.
    Line* LineAt(Point point) const;

    // Format commands.
    void OnFont(LabelHost& host);
    void OnAngle(LabelHost& host);
    void OnShift(LabelHost& host);
    // 13-point Arial for the current line's marker and every selection; not a change of the
    // document.
    void ApplyDefaultFont();

    int lineStep = 10;
    int hScrollPos = 0;
    int vScrollPos = 0;
    Rect objectsExtent;
    bool firstUpdate = true;
    int caretX = 0;
    int caretY = 0;
    int caretHeight = 0;
    float pxPerInchX = 0;
    float pxPerInchY = 0;
    int16_t windowHeight = 0;
    Line* currentLine = nullptr;
    std::optional<size_t> anchorLine;  // position in lines where the selection started
    float screenPpi = 0;               // of the device last painted on
    const saveablefont* currentFont = nullptr;

private:
    // Editing helpers (GlyphWindowEditing.cpp).
    void ClearSelections();
    void DeleteSelection();
    void RemoveLine(Line* line);
    void Backspace();
    void Enter();
    void TypeCharacter(uint8_t code);
    void ExtendSelectionToX(int x);
    void ExtendSelectionUp();
    void ExtendSelectionDown();
    void MoveToLine(size_t index);
    // Runs edit, which changes characters of lines without adding or removing lines; every line
    // below one that grew or shrank moves down or up by as much, so the lines keep their spacing
    // (and the picture its size). Then the caret goes to the current line's top.
    void KeepLineSpacing(const std::function<void()>& edit);
    void PlaceCaret();
    void InvalidateFrom(int top);
    void InvalidateLine(const Line& line);

    void AddNewLine();
    void SetScrollRanges(const Rect& extent, Size client);
    void ScrollTo(ScrollBar bar, int position);

    WindowSurface& surface;
    GlyphDoc* document;
    int hScrollMax = 0;
    int vScrollMax = 0;
    bool dragging = false;  // the left button went down on a line and is held
};

}  // namespace label
