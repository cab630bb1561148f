#pragma once
// A document whose contents are page objects, shown by any number of page views.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Dialogs.h"
#include "model/PageView.h"
#include "model/ProgramState.h"
#include "model/visiblelist.h"

class Axis;
class oledoc;

// The document whose objects are being read from an archive (a graph file or pasted objects),
// set by the reader for the read and reset after it, null otherwise: objects read attach
// themselves to it and take its program's settings where their record leaves a field out.
inline oledoc* loadingDocument = nullptr;

class oledoc {
public:
    // dialogs (its references) and program must outlive the document.
    oledoc(const Dialogs& dialogs, ProgramState& program) : dialogs(dialogs), program(program) {}
    virtual ~oledoc() = default;
    oledoc(const oledoc&) = delete;
    oledoc& operator=(const oledoc&) = delete;

    // The most dots a duplicate name gets; later duplicates get one dot and a number.
    static constexpr size_t MaxUniqueDots = 8;

    // Makes object names unique, then refreshes every view within one LayoutPass. A later holder
    // of a name gets the first free of the name with 1 to MaxUniqueDots dots appended, and past
    // them the name, "." and the first free number from MaxUniqueDots + 1 on ("a........",
    // then "a.9", "a.10").
    virtual void Refresh();

    // While one lives (they nest), the objects, the traces' axes and columns do not change, so
    // that DataRangeForAxis may answer every axis from ranges gathered in one pass over the
    // traces: a layout of n traces then takes O(n), not O(n^2). Drawing a page opens one too.
    class LayoutPass {
    public:
        explicit LayoutPass(oledoc& document);
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;

    private:
        oledoc& document;
    };
    bool InLayoutPass() const { return layoutPassDepth > 0; }

    // True when an object other than except carries exactly this name (case-sensitive).
    bool IsNameUsed(const std::string& name, const visibleobject* except) const;

    // The range of the data plotted along axis: false when nothing is plotted along it. A
    // document without data plots nothing.
    virtual bool DataRangeForAxis(const Axis* axis, double& minimum, double& maximum) const;

    // Tells every view of a change (UpdateHint values; object or rect as the hint says).
    void UpdateAllViews(UpdateHint hint, const visibleobject* object = nullptr, const Rect& rect = {});

    // Views register themselves while they show the document; not owned.
    void AddView(PageView* view);
    void RemoveView(PageView* view);
    const std::vector<PageView*>& Views() const { return views; }

    void SetModifiedFlag(bool modified = true) { this->modified = modified; }
    bool IsModified() const { return modified; }

    Host& GetHost() const { return dialogs.host; }
    // The host and the object dialogs, for the commands of the document and its objects.
    const Dialogs& GetDialogs() const { return dialogs; }
    // What the documents of this run of the program share.
    ProgramState& Program() const { return program; }

    // The history seam: a command that changes the document runs inside RecordStep, or between
    // BeginStep and EndStep when it spans several events (a drag), and so becomes one step of the
    // document's history called label ("Move"). A document without a history just runs it.
    virtual void RecordStep(const std::string& label, const std::function<void()>& command);
    virtual void BeginStep() {}
    virtual void EndStep(const std::string& label);

    // Takes an object that left objects for good (deleted): Unlink runs and every object still
    // there Forgets it, then it is deleted, or
    // kept while KeepDiscarded is on, for the history recording the command to keep.
    void Discard(std::unique_ptr<visibleobject> removed);
    // While on, Discard keeps what it is given; TakeDiscarded hands it over.
    void KeepDiscarded(bool keep) { keepDiscarded = keep; }
    bool KeepsDiscarded() const { return keepDiscarded; }
    std::vector<std::unique_ptr<visibleobject>> TakeDiscarded() { return std::exchange(discarded, {}); }

    visiblelist objects;  // every page object, in painting order; owns them

protected:
    // The outermost LayoutPass ends: whatever was gathered for it is stale from now on.
    virtual void LayoutPassEnded() {}

private:
    Dialogs dialogs;
    ProgramState& program;
    int layoutPassDepth = 0;
    std::vector<PageView*> views;
    bool modified = false;
    bool keepDiscarded = false;
    std::vector<std::unique_ptr<visibleobject>> discarded;
};
