/*
 * Builds, edits and stores one line of text as two parallel lists, the owned characters and their
 * pixel offsets, with a marker closing the line. The caret and the selection's start are plain
 * pointers to characters, so they survive insertions elsewhere in the list but must be moved off a
 * character before the layout next looks them up. Edits change both lists together and then call
 * ComputeBounds, which refills the offsets and caretOffset. Fonts are saved as index pairs:
 * PrepareFontRuns runs before storing, and ApplyFontRuns after loading turns the pairs back into
 * pointers and lays the line out.
 */
#include "label/doc/Line.h"

#include <algorithm>
#include <cassert>

#include "base/Archive.h"
#include "label/doc/GlyphWindow.h"

namespace label {

namespace {
constexpr uint16_t NoFont = 0xFFFF;
}

const RuntimeClass& Line::Class()
{
    static const RuntimeClass c{"Line", 1, &CreateObject<Line>};
    return c;
}

// The marker is measured here, but bounds stay unset until SetPosition or an edit runs
// ComputeBounds.
std::unique_ptr<Line> Line::MakeNew(GlyphWindow& view)
{
    auto line = std::make_unique<Line>();
    auto marker = std::make_unique<phraselet>();
    marker->font = view.currentFont;
    view.Measure(*marker);
    line->current = marker.get();
    line->phraselets.push_back(std::move(marker));
    line->offsets.assign(1, 0);
    return line;
}

void Line::Serialize(Archive& ar)
{
    visibleobject::Serialize(ar);
    if (ar.IsLoading()) {
        // The caret and anchor point into the list being cleared, so they are reset with it.
        phraselets.clear();
        offsets.clear();
        anchor = current = nullptr;
    }
    ar.OwnedList(phraselets);
    uint16_t count = uint16_t(fontRuns.size());
    ar.Word(count);
    if (ar.IsLoading()) {
        fontRuns.clear();
        // Each WORD is read before it is kept, so a huge count costs nothing before the stream ends.
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t v = 0;
            ar.Word(v);
            fontRuns.push_back(v);
        }
        // Zeros keep one offset per character until ApplyFontRuns can measure with the real fonts.
        offsets.assign(phraselets.size(), 0);
        current = phraselets.empty() ? nullptr : phraselets.back().get();
    } else {
        for (uint16_t& v : fontRuns)
            ar.Word(v);
    }
}

void Line::PrepareFontRuns(const FontList& fonts)
{
    fontRuns.clear();
    // Starting from null means leading characters without a font get no pair; ApplyFontRuns also
    // starts from null, so they come back the same. With fonts A at 0 and B at 1, characters A A B
    // and a marker in B give 0, 0, 2, 1.
    const saveablefont* last = nullptr;
    for (size_t i = 0; i < phraselets.size(); ++i) {
        const saveablefont* font = phraselets[i]->font;
        if (font == last)
            continue;
        auto at = std::find_if(fonts.begin(), fonts.end(), [font](const auto& f) { return f.get() == font; });
        fontRuns.push_back(uint16_t(i));
        fontRuns.push_back(at == fonts.end() ? NoFont : uint16_t(at - fonts.begin()));
        last = font;
    }
}

void Line::ApplyFontRuns(GlyphWindow& view, const FontList& fonts)
{
    const saveablefont* runFont = nullptr;
    size_t k = 0;
    for (size_t i = 0; i < phraselets.size(); ++i) {
        // Pairs are consumed in order, and a font holds until the next pair's index is reached.
        // Pairs (0, 1) and (2, 0) over five characters give font 1 to the first two and font 0 to
        // the other three.
        if (k + 1 < fontRuns.size() && fontRuns[k] == i) {
            const uint16_t index = fontRuns[k + 1];
            runFont = index < fonts.size() ? fonts[index].get() : nullptr;
            k += 2;
        }
        phraselets[i]->font = runFont;
    }
    current = phraselets.empty() ? nullptr : phraselets.back().get();
    ComputeBounds(view);
    RecomputeDescents(view);
}

bool Line::IsWellFormed() const
{
    // The empty test comes first because back() and end() - 1 both need at least one character.
    if (phraselets.empty() || !phraselets.back()->IsMarker())
        return false;
    return std::none_of(phraselets.begin(), phraselets.end() - 1, [](const auto& p) { return p->IsMarker(); });
}

int Line::AppendText(std::string& text) const
{
    int n = 0;
    for (const auto& p : phraselets) {
        if (!p->IsMarker()) {
            text.push_back(char(p->character));
            ++n;
        }
    }
    text.push_back('\n');
    return n + 1;
}

void Line::SetPosition(GlyphWindow& view, int deviceX, int deviceY)
{
    visibleobject::SetPosition(view, deviceX, deviceY);
    ComputeBounds(view);
}

void Line::RecomputeDescents(GlyphWindow& view)
{
    // Insertion and joining only raise maxDescent; restarting from 0 lets it fall when a smaller
    // font replaces a larger one.
    maxDescent = 0;
    for (const auto& p : phraselets) {
        p->descent = view.FontDescent(p->font);
        maxDescent = std::max(maxDescent, p->descent);
    }
}

// Searches by identity, not by character value, so p must point to a character this line owns.
size_t Line::IndexOf(const phraselet* p) const
{
    auto at = std::find_if(phraselets.begin(), phraselets.end(), [p](const auto& e) { return e.get() == p; });
    assert(at != phraselets.end() && "Line: the caret and the anchor point at characters of the line");
    return size_t(at - phraselets.begin());
}

// Takes caretOffset from the stored offsets, so the layout must be current and index within the
// list.
void Line::SetCurrent(size_t index)
{
    current = phraselets[index].get();
    caretOffset = offsets[index];
}

const saveablefont* Line::FontLeftOfCaret() const
{
    const size_t at = IndexOf(current);
    return at > 0 ? phraselets[at - 1]->font : nullptr;
}

// With offsets 0, 10 and 18, x = 12 picks index 1, x = -3 index 0 and x = 500 the marker at index
// 2. Typing then continues in the font left of the caret; at the start of the line currentFont is
// left alone.
int Line::CaretFromX(GlyphWindow& view, int x)
{
    size_t at = 0;
    for (size_t i = 0; i < phraselets.size(); ++i)
        if (offsets[i] <= x)
            at = i;
    SetCurrent(at);
    if (at > 0)
        view.currentFont = phraselets[at - 1]->font;
    return caretOffset;
}

int Line::CaretToStart()
{
    SetCurrent(0);
    return caretOffset;
}

int Line::CaretToEnd()
{
    SetCurrent(phraselets.size() - 1);
    return caretOffset;
}

bool Line::CaretLeft()
{
    const size_t at = IndexOf(current);
    if (at == 0)
        return false;
    SetCurrent(at - 1);
    return true;
}

bool Line::CaretRight()
{
    const size_t at = IndexOf(current);
    if (at + 1 >= phraselets.size())
        return false;
    SetCurrent(at + 1);
    return true;
}

int Line::InsertCharacter(GlyphWindow& view, uint8_t code)
{
    assert(code != 0 && "only the end-of-line marker is character 0: callers refuse it");
    auto p = std::make_unique<phraselet>();
    p->character = code;
    p->font = view.currentFont;
    view.Measure(*p);
    p->descent = view.FontDescent(view.currentFont);
    maxDescent = std::max(maxDescent, p->descent);
    const size_t at = IndexOf(current);
    // The new character goes in front of current, which keeps pointing to the same character, so
    // the caret ends up right of what was typed once ComputeBounds refreshes caretOffset.
    phraselets.insert(phraselets.begin() + std::ptrdiff_t(at), std::move(p));
    offsets.insert(offsets.begin() + std::ptrdiff_t(at), 0);
    ComputeBounds(view);
    return caretOffset;
}

int Line::DeleteBeforeCaret(GlyphWindow& view)
{
    if (anchor)
        return DeleteSelection(view);
    const size_t at = IndexOf(current);
    if (at == 0)
        return caretOffset;
    phraselets.erase(phraselets.begin() + std::ptrdiff_t(at - 1));
    offsets.erase(offsets.begin() + std::ptrdiff_t(at - 1));
    ComputeBounds(view);
    // After the erase, at - 2 is the character now left of the caret: from caret index 3,
    // character 2 goes and typing takes the font of character 1.
    if (at - 1 > 0)
        view.currentFont = phraselets[at - 2]->font;
    return caretOffset;
}

std::pair<size_t, size_t> Line::SelectedRange() const
{
    if (!anchor)
        return {0, 0};
    const size_t a = IndexOf(anchor);
    const size_t c = IndexOf(current);
    // The anchor may lie on either side of the caret: anchor 4 and caret 1 give [1, 4).
    return {std::min(a, c), std::max(a, c)};
}

int Line::DeleteSelection(GlyphWindow& view)
{
    if (!anchor)
        return caretOffset;
    const auto [first, last] = SelectedRange();
    // The character after the selection stays and takes the caret.
    current = phraselets[last].get();
    // Both pointers leave the range before it is erased. Since last is excluded and is at most the
    // marker's index, the marker survives.
    anchor = nullptr;
    phraselets.erase(phraselets.begin() + std::ptrdiff_t(first), phraselets.begin() + std::ptrdiff_t(last));
    offsets.erase(offsets.begin() + std::ptrdiff_t(first), offsets.begin() + std::ptrdiff_t(last));
    ComputeBounds(view);
    if (first > 0)
        view.currentFont = phraselets[first - 1]->font;
    return caretOffset;
}

// The font pointer is shared with the original; the line does not own fonts.
std::unique_ptr<phraselet> Line::CopyOf(const phraselet& p) const
{
    auto copy = std::make_unique<phraselet>();
    copy->character = p.character;
    copy->reserved = p.reserved;
    copy->shift = p.shift;
    copy->font = p.font;
    copy->extent = p.extent;
    copy->descent = p.descent;
    return copy;
}

int Line::JoinInto(GlyphWindow& view, Line& target) const
{
    // The index of target's marker becomes that of the first character copied. Joining "CD" to
    // "AB" gives join 2, so the caret lands before C, or before the copied marker if this line has
    // no text. Target must be another line, as the loop grows its list.
    const size_t join = target.phraselets.size() - 1;
    target.anchor = nullptr;
    target.phraselets.pop_back();
    target.offsets.pop_back();
    for (const auto& p : phraselets) {
        target.phraselets.push_back(CopyOf(*p));
        target.offsets.push_back(0);
        target.maxDescent = std::max(target.maxDescent, p->descent);
    }
    target.current = target.phraselets[join].get();
    target.ComputeBounds(view);
    view.currentFont = target.current->font;
    return target.caretOffset;
}

std::unique_ptr<Line> Line::SplitAtCaret(GlyphWindow& view)
{
    std::unique_ptr<Line> next = MakeNew(view);
    const size_t from = IndexOf(current);
    const size_t marker = phraselets.size() - 1;
    for (size_t i = from; i < marker; ++i) {
        // Inserting before the end keeps the order and leaves the new line's own marker last.
        next->phraselets.insert(next->phraselets.end() - 1, CopyOf(*phraselets[i]));
        next->offsets.push_back(0);
        next->maxDescent = std::max(next->maxDescent, phraselets[i]->descent);
    }
    next->current = next->phraselets.front().get();
    assert(!anchor && "Line::SplitAtCaret: delete the selection first");
    phraselets.erase(phraselets.begin() + std::ptrdiff_t(from), phraselets.begin() + std::ptrdiff_t(marker));
    offsets.erase(offsets.begin() + std::ptrdiff_t(from), offsets.begin() + std::ptrdiff_t(marker));
    // The old current may just have been erased, so it is replaced before ComputeBounds looks it
    // up.
    current = phraselets.back().get();
    ComputeBounds(view);
    // Placed after this line's layout, because losing characters can change its height and so
    // bounds.bottom.
    next->SetPosition(view, bounds.left, bounds.bottom);
    return next;
}

std::string Line::SelectedText() const
{
    std::string text;
    const auto [first, last] = SelectedRange();
    for (size_t i = first; i < last; ++i)
        if (!phraselets[i]->IsMarker())
            text.push_back(char(phraselets[i]->character));
    return text;
}

void Line::SetSelectionFont(GlyphWindow& view, const saveablefont* font)
{
    const auto [first, last] = SelectedRange();
    for (size_t i = first; i < last; ++i)
        phraselets[i]->font = font;
    ComputeBounds(view);
    // Descent depends on the font, so a new font needs this pass; SetSelectionShift does without
    // it.
    RecomputeDescents(view);
}

void Line::SetSelectionShift(GlyphWindow& view, int16_t shift)
{
    const auto [first, last] = SelectedRange();
    for (size_t i = first; i < last; ++i)
        phraselets[i]->shift = shift;
    ComputeBounds(view);
}

// The marker is measured like any character, so its font sets the height of a line without text.
void Line::SetMarkerFont(GlyphWindow& view, const saveablefont* font)
{
    phraselets.back()->font = font;
    ComputeBounds(view);
}

}  // namespace label
