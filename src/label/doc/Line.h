#pragma once
// One line of a label: its characters from left to right, ending with exactly one end-of-line
// marker, laid out in pixels of the editing view, with the caret and the selection of the line.
//
// Units: offsets, caretOffset, maxDescent and bounds are pixels of the screen; x and y inches.
// Every operation that measures or places takes the editing view (whose currentFont typed
// characters get).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "label/doc/phraselet.h"
#include "label/doc/saveablefont.h"
#include "label/doc/visibleobject.h"

namespace label {

class Line : public visibleobject {
public:
    // An empty line for loading: no characters, not measured.
    Line() = default;
    // A new line: one end-of-line marker in view's currentFont, measured; the caret before it.
    static std::unique_ptr<Line> MakeNew(GlyphWindow& view);

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: the visibleobject record, phraselets as an object list, then fontRuns: WORD n and
    // n WORDs.
    void Serialize(Archive& ar) override;
    // Before storing: fontRuns from the characters' fonts, a pair at each change of font.
    void PrepareFontRuns(const FontList& fonts);
    // After loading: gives each character the font of its run (none for 0xFFFF or an index past
    // fonts; a last pair without its font index is ignored), measures the characters, lays the
    // line out and recomputes the descents. The caret goes before the marker.
    void ApplyFontRuns(GlyphWindow& view, const FontList& fonts);
    // True when the characters read end with exactly one marker and hold no other.
    bool IsWellFormed() const;

    int AppendText(std::string& text) const override;
    void SetPosition(GlyphWindow& view, int x, int y) override;
    void Draw(GlyphWindow& view, DeviceContext& dc) override;
    void DrawPicture(GlyphWindow& view, DeviceContext& dc) override;
    // Measures every character, sets offsets and caretOffset, and bounds: 2 pixels wider than the
    // characters, as high as the tallest (at least 1), the top-left at x, y.
    void ComputeBounds(GlyphWindow& view) override;

    // Each character's descent from its font; maxDescent their maximum.
    void RecomputeDescents(GlyphWindow& view);

    // Caret operations; each returns the new caretOffset.
    // Puts the caret before the last character whose offset is <= x (pixels from the left edge),
    // before the first when x is left of all.
    int CaretFromX(GlyphWindow& view, int x);
    int CaretToStart();
    int CaretToEnd();
    // One character left or right, when there is one; false at the edge.
    bool CaretLeft();
    bool CaretRight();
    // Inserts code before the caret in view's currentFont, shift 0.
    int InsertCharacter(GlyphWindow& view, uint8_t code);
    // Deletes the selection, or else the character left of the caret when there is one.
    int DeleteBeforeCaret(GlyphWindow& view);
    // Deletes the selected characters (none without an anchor) and clears the anchor; the caret
    // ends at the start of the former selection.
    int DeleteSelection(GlyphWindow& view);
    // Appends copies of every character of this line (the marker included) to target in place
    // of target's marker; target's caret goes to the join point. Returns target's caretOffset.
    int JoinInto(GlyphWindow& view, Line& target) const;
    // Moves the characters from the caret to the end (the marker excepted) into a new line placed
    // at the bottom-left of this one; this line keeps the rest with its caret at the end.
    std::unique_ptr<Line> SplitAtCaret(GlyphWindow& view);

    // Selection: from anchor to the caret, by character position.
    bool HasSelection() const { return anchor != nullptr; }
    void SetAnchorIfUnset() { if (!anchor) anchor = current; }
    void ClearSelection() { anchor = nullptr; }
    // Positions [first, last) of the selected characters; empty without an anchor.
    std::pair<size_t, size_t> SelectedRange() const;
    // The selected characters (markers contribute nothing).
    std::string SelectedText() const;
    // Gives the selected characters font or shift, measures them and lays the line out.
    void SetSelectionFont(GlyphWindow& view, const saveablefont* font);
    void SetSelectionShift(GlyphWindow& view, int16_t shift);
    // Gives the end-of-line marker font and lays the line out.
    void SetMarkerFont(GlyphWindow& view, const saveablefont* font);

    const std::vector<std::unique_ptr<phraselet>>& Characters() const { return phraselets; }
    size_t CurrentIndex() const { return IndexOf(current); }
    const phraselet* Current() const { return current; }
    const phraselet* Anchor() const { return anchor; }
    // The font of the character left of the caret, or null when the caret is at the start.
    const saveablefont* FontLeftOfCaret() const;
    const saveablefont* FontRightOfCaret() const { return current ? current->font : nullptr; }
    int OffsetAt(size_t index) const { return offsets[index]; }
    int Left() const { return bounds.left; }

    int maxDescent = 0;   // pixels: the baseline lies this far above the bottom of bounds
    int caretOffset = 0;  // pixels: offsets of current

private:
    size_t IndexOf(const phraselet* p) const;
    void SetCurrent(size_t index);
    std::unique_ptr<phraselet> CopyOf(const phraselet& p) const;

    std::vector<int> offsets;  // per character, pixels from the left edge; 0 for the first
    std::vector<std::unique_ptr<phraselet>> phraselets;
    phraselet* anchor = nullptr;   // where the selection in this line started
    phraselet* current = nullptr;  // just right of the caret
    // Pairs (character index, font index or 0xFFFF), both 0-based, as last read or prepared.
    std::vector<uint16_t> fontRuns;
};

}  // namespace label
