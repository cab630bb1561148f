/*
 * Keeps undo steps as pairs of whole stored labels, so undoing loads the older form and redoing
 * the newer one. Steps below position are done, those from position on can be redone, and a new
 * step discards the latter. savedAt counts the same way, so comparing it with position tells
 * whether the label is as stored.
 */
#include "label/doc/LabelHistory.h"

#include <exception>
#include <span>

#include "label/doc/GlyphWindow.h"

namespace label {

void LabelHistory::Record(GlyphWindow& window, const std::string& label, bool typing,
                          const std::function<void()>& edit)
{
    std::vector<uint8_t> before = window.NativeData();
    edit();
    std::vector<uint8_t> after = window.NativeData();
    if (after == before)
        return;
    if (typing && typingOpen && position == steps.size() && position > 0 && steps.back().label == label) {
        steps.back().after = std::move(after);
        if (savedAt == long(position))
            savedAt = -1;
        return;
    }
    steps.resize(position);
    if (savedAt > long(position))
        savedAt = -1;
    steps.push_back({label, std::move(before), std::move(after)});
    ++position;
    typingOpen = typing;
    Trim();
}

std::string LabelHistory::UndoLabel() const { return CanUndo() ? steps[position - 1].label : std::string(); }

std::string LabelHistory::RedoLabel() const { return CanRedo() ? steps[position].label : std::string(); }

bool LabelHistory::Undo(GlyphWindow& window)
{
    typingOpen = false;
    if (!CanUndo())
        return savedAt == long(position);
    // Loaded before position moves, so a load that throws leaves position where it was.
    window.Load(steps[position - 1].before);
    --position;
    return savedAt == long(position);
}

bool LabelHistory::Redo(GlyphWindow& window)
{
    typingOpen = false;
    if (!CanRedo())
        return savedAt == long(position);
    window.Load(steps[position].after);
    ++position;
    return savedAt == long(position);
}

void LabelHistory::MarkSaved()
{
    savedAt = long(position);
    typingOpen = false;
}

void LabelHistory::Clear()
{
    steps.clear();
    position = 0;
    savedAt = 0;
    typingOpen = false;
}

void LabelHistory::Trim()
{
    size_t total = 0;
    for (const Step& step : steps)
        total += step.before.size() + step.after.size();
    size_t dropped = 0;
    while (steps.size() - dropped > 1 && position > dropped && total > MaxBytes) {
        total -= steps[dropped].before.size() + steps[dropped].after.size();
        ++dropped;
    }
    if (dropped == 0)
        return;
    steps.erase(steps.begin(), steps.begin() + long(dropped));
    position -= dropped;
    // The stored position shifts with the dropped steps: with 2 dropped, 3 becomes 1, while 1 lies
    // before all that remains and becomes -1.
    savedAt = savedAt >= long(dropped) ? savedAt - long(dropped) : -1;
}

}  // namespace label
