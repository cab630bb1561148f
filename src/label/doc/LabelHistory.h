#pragma once
// The label editor's undo history: each step is one editing command as the label's stored form
// (with the view's state) before and after it. Labels are small (a stored form is at most
// MaxBytes), so whole forms are kept; consecutive typed characters on one line make one step.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace label {

class GlyphWindow;

class LabelHistory {
public:
    // The most the steps may hold; past it the oldest go first (the newest always stays).
    static constexpr size_t MaxBytes = size_t(512) << 20;

    // Runs edit on window as one step called label, when it changed the stored form. A typed
    // character (typing) continues the step of the characters typed before it, until Break.
    // A failure leaves no step and goes on.
    void Record(GlyphWindow& window, const std::string& label, bool typing, const std::function<void()>& edit);
    // The caret moved, or another command ran: the next typed character starts a new step.
    void Break() { typingOpen = false; }

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The label of the step Undo (Redo) would take; empty when none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Shows the label as before the last step (after the next), in window. Returns whether the
    // label is then as last stored (saved, or sent to the client). Raises what loading raises
    // (memory); the label and the history are unchanged then.
    bool Undo(GlyphWindow& window);
    bool Redo(GlyphWindow& window);

    // The label now is as stored; Undo and Redo report whether they reach this state again.
    void MarkSaved();
    // A new or newly loaded label: no steps.
    void Clear();

private:
    struct Step {
        std::string label;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };
    void Trim();

    std::vector<Step> steps;
    size_t position = 0;  // steps done
    long savedAt = 0;     // the position stored last; -1: none the history reaches
    bool typingOpen = false;
};

}  // namespace label
