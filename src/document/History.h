#pragma once
// The undo history of one graph document. Each step is one command that changed the document:
// the lists' membership before and after (objects with their ids, files) and the state records
// (Archive state archives) of the objects and files it changed, before and after. Objects that
// leave the document stay alive here, so they come back as the same objects with the same ids,
// and bulk data (columns, a label's kept object) are shared with the document, never copied.
//
// Exact: a state record is the object's own Serialize, so every stored field goes back as it
// was; undoing every step gives the bytes of the document as the history began.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Archive.h"
#include "model/visibleobject.h"

class AnzaDoc;
class ColumnFile;

class History {
public:
    // document must outlive the history (it holds it).
    explicit History(AnzaDoc& document);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Runs command as one step called label (what the Edit menu shows: "Undo label"). A command
    // that changes nothing leaves no step. A command that fails or is stopped (any exception)
    // leaves no change: the document goes back to its state before the outermost step being
    // recorded, then the exception goes on. A command recorded inside another is part of the
    // outer one.
    void Record(const std::string& label, const std::function<void()>& command);
    // A step spanning several events (a mouse drag): Begin as it starts, End as it ends; what
    // changed in between is one step called label. They nest with Record.
    void Begin();
    void End(const std::string& label);

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The label of the step Undo (Redo) would take back (do again); empty when there is none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Takes back the last step done, or does the next step again, and refreshes the views. A
    // failure (memory) leaves the document and the history as they were and is raised.
    void Undo();
    void Redo();

    // The document now is as stored (opened or saved): the modified flag is cleared in this state
    // and set in every other the history reaches.
    void MarkSaved();
    // Before the document changes in a way that is no step (a followed data file grows): a change
    // made outside any step so far becomes a step of its own, and the history lets go of the
    // document as it is, so that data no step holds (the columns) can grow in place instead of
    // as copies. Accept takes the document up again.
    void Release();
    // The document changed outside any step in a way that is no step (a followed data file grew):
    // the history takes it as it now is, so the next undo or command makes no "Change" of it.
    void Accept();
    // Forgets every step (the objects kept for them are deleted).
    void Clear();
    // The history holds at most the settings' undoMemoryMB (MemoryInUse): past it, the oldest
    // steps go first, the newest always stays.

    // The bytes the steps' records hold, and the bulk data they hold that the document does not.
    size_t MemoryInUse() const;

private:
    struct State;
    struct Snapshot;
    struct Step;

    Snapshot Take() const;
    // The step from was to now, or null when nothing differs.
    static std::unique_ptr<Step> Difference(const Snapshot& was, const Snapshot& now);
    void Push(std::unique_ptr<Step> step);
    // A change made outside any step since the history last saw the document (a command that is
    // no step) becomes a step of its own ("Change"), so that no undo or redo ever loses it.
    void CatchUp(const Snapshot& now);
    // The document as applying membership and states to now makes it, as Take would find it.
    static Snapshot Predict(const Snapshot& now, const Snapshot& membership, const std::vector<State>& states);
    // The command being recorded failed: back to the state before the outermost step.
    void Abandon();
    void KeepDiscarded();
    // The document's membership becomes snapshot's and each state of states is loaded; the views
    // are refreshed. On a failure the document goes back to current (what Take gave just before)
    // and the failure is raised.
    void Apply(const Snapshot& membership, const std::vector<State>& states, const Snapshot& current);
    void ApplyOnce(const Snapshot& membership, const std::vector<State>& states);
    void Trim();
    void DropRedo();
    // Deletes the kept objects and files no step and not the document holds.
    void Collect();
    void FollowSaved();

    AnzaDoc& document;
    std::vector<std::unique_ptr<Step>> steps;
    size_t position = 0;      // steps done; steps[position] is the next to redo
    long savedAt = 0;         // the position whose state is stored; -1: none the history reaches
    int depth = 0;            // Begin nesting
    std::unique_ptr<Snapshot> before;  // while depth > 0: the state the outermost Begin found
    bool wasModified = false;          // and the modified flag then
    std::unique_ptr<Snapshot> last;    // the document as the history last left it; null: unknown
    bool released = false;             // Release let go of last; Accept takes it again
    std::vector<std::unique_ptr<visibleobject>> keptObjects;  // out of the document, for steps
    std::vector<std::unique_ptr<ColumnFile>> keptFiles;
};
