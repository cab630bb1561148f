/*
 * Undo and redo by comparing whole snapshots of a document and keeping only the records that
 * differ. Begin takes a snapshot, End takes another, and Difference turns the two into a step that
 * Push appends; Undo and Redo go through Apply, which restores list membership first and records
 * second. Steps name objects and files by raw pointer, so those a step took out are owned by
 * keptObjects and keptFiles until Collect finds that nothing names them. last is the document as
 * the history left it; CatchUp compares it with the present one to catch changes made outside a
 * step.
 */
#include "document/History.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"
#include "model/Messages.h"

struct History::State {
    CObject* object = nullptr;
    std::vector<uint8_t> bytes;
    Archive::SharedBlocks blocks;

    bool operator==(const State&) const = default;
    size_t Bytes() const { return sizeof(State) + bytes.capacity() + blocks.capacity() * sizeof(blocks[0]); }
};

// The lists' membership (objects with their ids, files, in list order) and, for a whole state,
// every object's and file's record in that order.
struct History::Snapshot {
    std::vector<std::pair<visibleobject*, ObjectId>> objects;
    std::vector<ColumnFile*> files;
    std::vector<State> states;

    bool SameMembership(const Snapshot& other) const { return objects == other.objects && files == other.files; }
};

struct History::Step {
    std::string label;
    Snapshot before;  // membership only
    Snapshot after;
    std::vector<State> beforeStates;  // of what the step changed, removed or added
    std::vector<State> afterStates;

    size_t Bytes() const
    {
        size_t total = sizeof(Step) + label.capacity();
        for (const Snapshot* s : {&before, &after})
            total += s->objects.capacity() * sizeof(s->objects[0]) + s->files.capacity() * sizeof(ColumnFile*);
        for (const auto* states : {&beforeStates, &afterStates})
            for (const State& state : *states)
                total += state.Bytes();
        return total;
    }
    // Bytes and every block the states hold, each as often as they hold it: at least what the
    // step adds to MemoryInUse.
    size_t MostBytes() const
    {
        // A block held in both lists counts twice here: 1 MB shared by the record before and the
        // one after adds 2 MB. The sum can only be too high, so Trim may skip the exact count when
        // even this fits.
        size_t total = Bytes();
        for (const auto* states : {&beforeStates, &afterStates})
            for (const State& state : *states)
                for (const Archive::SharedBlock& shared : state.blocks)
                    total += shared.bytes;
        return total;
    }
    size_t mostBytes = 0;  // MostBytes when the step was pushed
};

namespace {
// The record of object in a state archive.
void Store(CObject& object, std::vector<uint8_t>& bytes, Archive::SharedBlocks& blocks)
{
    Archive ar(bytes, blocks);
    object.Serialize(ar);
}

void Load(CObject& object, const std::vector<uint8_t>& bytes, const Archive::SharedBlocks& blocks)
{
    Archive ar(std::span<const uint8_t>(bytes), blocks);
    object.Serialize(ar);
}

// The state of object in states, or null.
template <class States>
auto Find(States& states, const CObject* object) -> decltype(&states[0])
{
    for (auto& state : states)
        if (state.object == object)
            return &state;
    return nullptr;
}
}

History::History(AnzaDoc& document) : document(document) {}

// Clearing goes through Collect, which unlinks the kept objects from each other before deleting
// them and reads the document's lists, so the document must still exist here.
History::~History() { Clear(); }

History::Snapshot History::Take() const
{
    Snapshot snapshot;
    snapshot.objects.reserve(document.objects.GetCount());
    snapshot.files.reserve(document.files.GetCount());
    snapshot.states.reserve(document.objects.GetCount() + document.files.GetCount());
    for (const auto& object : document.objects) {
        snapshot.objects.emplace_back(object.get(), object->Id());
        State& state = snapshot.states.emplace_back();
        state.object = object.get();
        Store(*object, state.bytes, state.blocks);
    }
    for (size_t i = 0; i < document.files.GetCount(); ++i) {
        ColumnFile& file = document.files.GetAt(i);
        snapshot.files.push_back(&file);
        State& state = snapshot.states.emplace_back();
        state.object = &file;
        Store(file, state.bytes, state.blocks);
    }
    return snapshot;
}

void History::Record(const std::string& label, const std::function<void()>& command)
{
    // Outside the try: when Begin runs out of memory it has already put depth back, and Abandon
    // would count it down once more.
    Begin();
    try {
        command();
    } catch (const std::exception&) {
        Abandon();
        throw;
    }
    End(label);
}

void History::Begin()
{
    if (depth++ > 0)
        return;
    try {
        before = std::make_unique<Snapshot>(Take());
        // A change made since the last step gets its own step before the command runs. Otherwise
        // it would be in the document but in no step, and undoing an older step could overwrite
        // it.
        CatchUp(*before);
        // Room for what the command may discard, so that keeping it does not fail.
        keptObjects.reserve(keptObjects.size() + document.objects.GetCount() + 16);
        keptFiles.reserve(keptFiles.size() + document.files.GetCount() + 4);
    } catch (const std::bad_alloc&) {
        depth = 0;
        before.reset();
        throw;
    }
    wasModified = document.IsModified();
    document.KeepDiscarded(true);
}

void History::KeepDiscarded()
{
    for (auto& object : document.TakeDiscarded())
        keptObjects.push_back(std::move(object));
    for (auto& file : document.TakeDiscardedFiles())
        keptFiles.push_back(std::move(file));
}

void History::Abandon()
{
    // The discarded objects must be in the kept lists first, as ApplyOnce looks there for every
    // object that before names.
    KeepDiscarded();
    if (before) {
        // A failure in a nested command goes back to the outermost state too. If the exception
        // goes on to an outer Record, its Abandon applies the same state again.
        Apply(*before, before->states, Take());
        document.SetModifiedFlag(wasModified);
        last = std::make_unique<Snapshot>(*before);
    }
    if (--depth == 0) {
        document.KeepDiscarded(false);
        before.reset();
        Collect();
    }
}

void History::End(const std::string& label)
{
    assert(depth > 0 && "History::End: Begin first");
    if (--depth > 0)
        return;
    document.KeepDiscarded(false);
    KeepDiscarded();
    std::unique_ptr<Step> step;
    try {
        last = std::make_unique<Snapshot>(Take());
        step = Difference(*before, *last);
        // Room for the new step once the redo steps are dropped, so that the push_back in Push
        // does not allocate and cannot fail halfway.
        steps.reserve(position + 1);
    } catch (const std::exception&) {
        // Without memory to record it, the command is taken back.
        ++depth;
        // depth was raised again just above because Abandon counts it down itself and cleans up at
        // zero.
        Abandon();
        throw;
    }
    before.reset();
    if (!step) {
        // Nothing changed, whatever the command said.
        document.SetModifiedFlag(wasModified);
        Collect();
        return;
    }
    step->label = label;
    Push(std::move(step));
    FollowSaved();
}

std::unique_ptr<History::Step> History::Difference(const Snapshot& was, const Snapshot& now)
{
    // A changed object gets a record in both lists, a removed one only in beforeStates, an added
    // one only in afterStates. With A changed, B removed and C added, beforeStates holds A and B,
    // afterStates A and C. Untouched objects leave no record.
    auto step = std::make_unique<Step>();
    for (const State& state : was.states)
        if (const State* then = Find(now.states, state.object); !then || !(*then == state))
            step->beforeStates.push_back(state);
    for (const State& state : now.states)
        if (const State* old = Find(was.states, state.object); !old || !(*old == state))
            step->afterStates.push_back(state);
    if (was.SameMembership(now) && step->beforeStates.empty() && step->afterStates.empty())
        return nullptr;
    step->before.objects = was.objects;
    step->before.files = was.files;
    step->after.objects = now.objects;
    step->after.files = now.files;
    return step;
}

void History::Push(std::unique_ptr<Step> step)
{
    // A new step replaces whatever could be redone: with five steps of which three are done, two
    // go and the new one becomes the fourth. Collect comes after that, so objects only the dropped
    // steps named are deleted.
    DropRedo();
    step->mostBytes = step->MostBytes();
    steps.push_back(std::move(step));
    ++position;
    Collect();
    Trim();
}

History::Snapshot History::Predict(const Snapshot& now, const Snapshot& membership, const std::vector<State>& states)
{
    // Works out the result from records already held, without serializing the document again: a
    // record from the step wins, and objects the step did not touch keep the one in now. Undo and
    // Redo call this before Apply, so running out of memory here leaves the document unchanged.
    Snapshot then;
    then.objects = membership.objects;
    then.files = membership.files;
    const auto add = [&](const CObject* object) {
        const State* state = Find(states, object);
        if (!state)
            state = Find(now.states, object);
        assert(state && "History::Predict: a step names an object whose state nobody holds");
        then.states.push_back(*state);
    };
    for (const auto& [object, id] : then.objects)
        add(object);
    for (const ColumnFile* file : then.files)
        add(file);
    return then;
}

void History::CatchUp(const Snapshot& now)
{
    if (!last)
        return;
    if (std::unique_ptr<Step> step = Difference(*last, now)) {
        step->label = LoadString(MessageId::StepChange);
        Push(std::move(step));
    }
    // Dropping it also gives up its share of the bulk data, which is what Release calls this for.
    last.reset();
}

std::string History::UndoLabel() const { return CanUndo() ? steps[position - 1]->label : std::string(); }

std::string History::RedoLabel() const { return CanRedo() ? steps[position]->label : std::string(); }

void History::Undo()
{
    if (depth > 0)
        return;
    const Snapshot now = Take();
    // A change made outside a step becomes the newest step first, so it is what this call takes
    // back, and any redo steps are gone.
    CatchUp(now);
    if (!CanUndo())
        return;
    // Looked up only after CatchUp, whose Push can reallocate, drop and renumber the steps.
    const Step& step = *steps[position - 1];
    auto then = std::make_unique<Snapshot>(Predict(now, step.before, step.beforeStates));
    Apply(step.before, step.beforeStates, now);
    // position moves only after Apply has succeeded, so an exception leaves it matching the
    // document that Apply put back.
    --position;
    last = std::move(then);
    FollowSaved();
}

void History::Redo()
{
    if (depth > 0)
        return;
    const Snapshot now = Take();
    CatchUp(now);
    if (!CanRedo())
        return;
    const Step& step = *steps[position];
    auto then = std::make_unique<Snapshot>(Predict(now, step.after, step.afterStates));
    Apply(step.after, step.afterStates, now);
    ++position;
    last = std::move(then);
    FollowSaved();
}

void History::Apply(const Snapshot& membership, const std::vector<State>& states, const Snapshot& current)
{
    // current carries a record for every object, unlike the states of a step, so applying it
    // brings back the whole document however far the first try got.
    try {
        ApplyOnce(membership, states);
    } catch (const std::exception&) {
        ApplyOnce(current, current.states);
        throw;
    }
}

void History::ApplyOnce(const Snapshot& membership, const std::vector<State>& states)
{
    // Step 1: room for every move below, so that the membership changes without allocating.
    keptObjects.reserve(keptObjects.size() + document.objects.GetCount());
    keptFiles.reserve(keptFiles.size() + document.files.GetCount());
    document.objects.Reserve(membership.objects.size());
    document.files.Reserve(membership.files.size());

    // Step 2: traces let go of the columns of files whose columns a state replaces, wherever the
    // traces are (in the document or kept), as a reread does.
    std::vector<const ColumnFile*> refilled;
    for (const State& state : states) {
        const auto* file = dynamic_cast<const ColumnFile*>(state.object);
        if (!file)
            continue;
        std::vector<uint8_t> bytes;
        Archive::SharedBlocks blocks;
        // The file is serialized only to see which blocks it holds now; blocks that differ from
        // the recorded ones mean its columns are about to be replaced. The cast is there because
        // Serialize is not const.
        Store(*const_cast<ColumnFile*>(file), bytes, blocks);
        if (blocks != state.blocks)
            refilled.push_back(file);
    }
    if (!refilled.empty()) {
        const auto release = [&](visibleobject* object) {
            if (auto* trace = dynamic_cast<Trace*>(object))
                for (const ColumnFile* file : refilled)
                    trace->ReleaseColumnsOf(*file);
        };
        for (const auto& object : document.objects)
            release(object.get());
        // Kept traces count as well, since a later undo or redo would otherwise bring them back
        // with pointers to replaced columns.
        for (const auto& object : keptObjects)
            release(object.get());
    }

    // Step 3: the membership, every object and file coming back as itself.
    document.objects.MoveAllTo(keptObjects);
    // Taking every object through the kept list, even those that stay, gives the document's list
    // exactly the recorded order, and Reenter is handed the id each object had.
    for (const auto& [object, id] : membership.objects) {
        auto at = std::find_if(keptObjects.begin(), keptObjects.end(), [&](const auto& k) { return k.get() == object; });
        assert(at != keptObjects.end() && "History: a step names an object nobody keeps");
        document.objects.Reenter(std::move(*at), id);
        keptObjects.erase(at);
    }
    document.files.MoveAllTo(keptFiles);
    for (ColumnFile* file : membership.files) {
        auto at = std::find_if(keptFiles.begin(), keptFiles.end(), [&](const auto& k) { return k.get() == file; });
        assert(at != keptFiles.end() && "History: a step names a file nobody keeps");
        document.files.AddFile(std::move(*at));
        keptFiles.erase(at);
    }

    // Step 4: the records.
    for (const State& state : states)
        Load(*state.object, state.bytes, state.blocks);
    document.Refresh();
    document.UpdateAllViews(UpdateHint::All);
}

void History::Release()
{
    if (depth > 0 || !last)
        return;
    CatchUp(Take());
    released = true;
}

void History::Accept()
{
    if (depth > 0 || (!last && !released))
        return;
    last = std::make_unique<Snapshot>(Take());
    released = false;
}

void History::MarkSaved()
{
    savedAt = long(position);
    FollowSaved();
}

// savedAt is signed so that -1 can mean no reachable state; a position is never negative, so the
// document then counts as modified at every step.
void History::FollowSaved() { document.SetModifiedFlag(savedAt != long(position)); }

void History::Clear()
{
    last.reset();
    steps.clear();
    position = 0;
    savedAt = 0;
    Collect();
}

size_t History::MemoryInUse() const
{
    // Bulk data count where the document no longer holds them, each block once.
    std::unordered_set<const void*> inDocument;
    for (const State& state : Take().states)
        for (const Archive::SharedBlock& shared : state.blocks)
            inDocument.insert(shared.block.get());
    std::unordered_map<const void*, size_t> heldHere;
    size_t total = 0;
    for (const auto& step : steps) {
        total += step->Bytes();
        for (const auto* states : {&step->beforeStates, &step->afterStates})
            for (const State& state : *states)
                for (const Archive::SharedBlock& shared : state.blocks)
                    if (shared.block && !inDocument.count(shared.block.get()))
                        heldHere[shared.block.get()] = shared.bytes;
    }
    for (const auto& [block, bytes] : heldHere)
        total += bytes;
    return total;
}

void History::Trim()
{
    const size_t budget = size_t(document.Program().settings.undoMemoryMB) << 20;
    // The exact count snapshots the document and walks every step; most commands stay far below
    // the budget, which the steps' upper bounds show without either.
    size_t bound = 0;
    for (const auto& step : steps)
        bound += step->mostBytes;
    if (bound <= budget)
        return;
    bool dropped = false;
    while (steps.size() > 1 && MemoryInUse() > budget) {
        if (position > 0) {
            steps.erase(steps.begin());
            --position;
            // Dropping the oldest step renumbers the states: a saved position of 3 becomes 2. From
            // 0 it becomes -1, because the state before the dropped step can no longer be reached.
            savedAt = savedAt > 0 ? savedAt - 1 : -1;
        } else {
            steps.pop_back();
            if (savedAt > long(steps.size()))
                savedAt = -1;
        }
        dropped = true;
    }
    if (dropped)
        Collect();
}

void History::DropRedo()
{
    // If the document was saved at position 4, undone to 2 and then changed, the saved state went
    // with the dropped steps; without the -1 below, a later position 4 would pass for it.
    steps.resize(position);
    if (savedAt > long(position))
        savedAt = -1;
}

void History::Collect()
{
    // Everything the document contains or a membership names stays. before and last count beside
    // the steps, because Abandon and CatchUp still need the objects they name.
    std::unordered_set<const void*> held;
    for (const auto& object : document.objects)
        held.insert(object.get());
    for (size_t i = 0; i < document.files.GetCount(); ++i)
        held.insert(&document.files.GetAt(i));
    std::vector<const Snapshot*> memberships;
    if (before)
        memberships.push_back(before.get());
    if (last)
        memberships.push_back(last.get());
    for (const auto& step : steps) {
        memberships.push_back(&step->before);
        memberships.push_back(&step->after);
    }
    {
        for (const Snapshot* s : memberships) {
            for (const auto& entry : s->objects)
                held.insert(entry.first);
            for (const ColumnFile* file : s->files)
                held.insert(file);
        }
    }
    // Objects let go of are unlinked from each other first, so that none reaches a deleted one.
    std::vector<std::unique_ptr<visibleobject>> doomed;
    for (auto& object : keptObjects)
        if (!held.count(object.get()))
            doomed.push_back(std::move(object));
    std::erase(keptObjects, nullptr);
    for (const auto& object : doomed)
        object->ForgetLinks();
    doomed.clear();
    std::erase_if(keptFiles, [&](const auto& file) { return !held.count(file.get()); });
}
