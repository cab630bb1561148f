#pragma once
// The graph document: the page objects of one graph and the data files its traces plot. It
// keeps the two lists consistent (every trace's file in files, its axes in objects, names
// unique), turns data files into traces, rereads, relocates and prunes data files, deletes
// objects with their dependents and centres the drawing on the page.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Failure.h"
#include "data/filelist.h"
#include "document/History.h"
#include "model/oledoc.h"

class Axis;
class ColumnFile;
class Host;
class Trace;

class AnzaDoc : public oledoc {
public:
    // dialogs (its references) and program must outlive the document.
    AnzaDoc(const Dialogs& dialogs, ProgramState& program);
    ~AnzaDoc() override;

    // Both lists with one archive: files, then objects (the graph file's whole content).
    void Serialize(Archive& ar);

    // Makes names unique and refreshes the views. The other invariants (every trace's file in
    // files, its axes in objects) hold by construction.
    void Refresh() override;

    // Through history.
    void RecordStep(const std::string& label, const std::function<void()>& command) override;
    void BeginStep() override { history.Begin(); }
    void EndStep(const std::string& label) override { history.End(label); }

    // Queries on objects, in list order; the containers do not own their elements.
    std::vector<Trace*> GetTraces() const;
    std::map<std::string, Trace*> GetTraceMap() const;
    std::vector<Axis*> GetAxes() const;
    std::map<std::string, Axis*> GetAxisMap() const;
    Trace* FirstTrace() const;
    bool DataRangeForAxis(const Axis* axis, double& minimum, double& maximum) const override;

    // Open Data File with its dialog; view is the active page view of this document,
    // focusRect its focus rectangle (client pixels) and anySelected whether it has a selection.
    void OnOpenDataFile(PageView* view, const Rect& focusRect, bool anySelected);
    // Open Data File for a chosen path. The read shows its progress through the host; stopped
    // there, it adds nothing and says nothing. Failures of the read are reported to the person
    // with the data file's messages; returns the new trace, or null when nothing was added. Other
    // failures (memory above all) are raised and leave the document as it was.
    // With PageLayout::Later the page is not refreshed for the new trace: the caller refreshes
    // once after adding many (batch mode with N data files lays the page out once, not N times).
    enum class PageLayout { Now, Later };
    Trace* OpenDataFile(const std::string& path, PageView* view, const Rect& focusRect, bool anySelected,
                        PageLayout layout = PageLayout::Now);
    // A new trace on file, which must be in files: on new axes in focusRect when it is not
    // empty and nothing is selected; otherwise on the first trace's axes, or on new default axes
    // in a graph without traces. Names it, appends it and its axes, opens its data settings; a
    // failure leaves the document as it was.
    Trace* AddTraceForFile(ColumnFile* file, PageView* view, const Rect& focusRect, bool anySelected);

    // Reread Data: rereads every trace's file, asking for moved files, each read showing its
    // progress through the host. Stopped there, nothing changes. A file that fails ("File error"
    // with the failure's detail), or is there but cannot be opened, is dropped with its traces.
    void RereadData();
    // Data > Follow Data Files, one step over the data and error files of the traces: each read on as it
    // grew (ColumnFile::Follow), its traces binding their columns again; one that changed
    // otherwise read again whole (without question or progress) and taken as Reread Data takes
    // it; one gone or failing keeps its data. Derived traces stay as made, and nothing of it is a
    // step of the history. Refreshes the views when anything changed.
    struct FollowReport {
        bool changed = false;
        std::vector<std::string> gone;      // the full paths of the files not there
        std::vector<std::string> failures;  // the details of the files that could not be read
    };
    FollowReport FollowFiles();
    // The files FollowFiles reads: those the traces plot and their error files, each once.
    std::vector<ColumnFile*> FollowedFiles() const;
    // Removes and deletes every trace of file; the file stays in files.
    void RemoveTracesOfFile(const ColumnFile* file);
    // Drops the files that no trace uses.
    void PruneFiles();
    // An unread file the search found but could not read.
    struct UnreadableFile {
        // The reader's own failure (opened, its detail names the path), or one of the generic
        // cause whose detail is the system's reason the file did not open.
        Failure failure;
        bool opened = false;
    };
    using UnopenedFiles = std::map<ColumnFile*, UnreadableFile>;
    // Why the last read of file left it unread though the file was found: its reader's failure,
    // or the reason it did not open; none for a file that is not there.
    static std::optional<UnreadableFile> WhyUnread(const ColumnFile& file);
    // What loading does with one unread file: one found but unreadable is reported
    // (ReportDataFileFailure, captioned with its path); one not found is asked for ("Could not
    // find file PATH.  Would you like to specify the new path name?", then the open dialog).
    // True when file is read now.
    static bool LocateMissingFile(Host& host, ColumnFile& file, const UnreadableFile* unreadable);
    // Asks for a new path of every unread file; the traces of a file not found are removed. A
    // file of unopened is not asked for: its failure is reported as a data file's read failure
    // (ReportDataFileFailure: "File error" with the reason, or the reader's message), captioned
    // with its path, and its traces are removed.
    void AskForMissingFiles(const UnopenedFiles& unopened);
    // Retries the unread files next to the document, then in the working directory; true when
    // every file is read. A file left unread that was found on the way (where the graph stored it
    // too) but could not be opened, or opened but not read (not a data file), gets back the path
    // it was first found at, and is added to unopened (emptied first) with why.
    // A file found on the way whose data stop early raises the reader's failure, as its read
    // where the graph stored it does.
    bool RelocateUnreadFiles(UnopenedFiles& unopened);
    // RelocateUnreadFiles, then asks for the files still unread (AskForMissingFiles).
    void LocateUnreadFiles();
    // Center Page on the first view.
    void CenterPage();

    // Delete with dependents of the page view's selection (in selection order). Returns true when
    // the document changed.
    bool DeleteSelection(std::vector<visibleobject*> selection);

    // The document's file, empty for a new graph.
    const std::string& GetPathName() const { return pathName; }
    void SetPathName(const std::string& path) { pathName = path; }

    // Takes a file that left files for good: deleted, or kept while KeepDiscarded is on, as
    // oledoc::Discard keeps objects.
    void DiscardFile(std::unique_ptr<ColumnFile> removed);
    std::vector<std::unique_ptr<ColumnFile>> TakeDiscardedFiles() { return std::exchange(discardedFiles, {}); }

    filelist files;  // the data files of the traces; owns them
    History history{*this};  // after files: it lets go of what it keeps before they go

protected:
    void LayoutPassEnded() override { axisRanges.reset(); }

private:
    struct AxisRange {
        double minimum;
        double maximum;
    };
    // The range plotted along each axis that a trace uses, folded in list order as
    // DataRangeForAxis folds one axis.
    std::unordered_map<const Axis*, AxisRange> GatherAxisRanges() const;
    // AddTraceForFile on file, which is newFile when that is given (then it joins files with the
    // trace); a failure, of memory above all, leaves the document as it was.
    Trace* AddTrace(std::unique_ptr<ColumnFile> newFile, ColumnFile& file, PageView* view, const Rect& focusRect,
                    bool anySelected, PageLayout layout = PageLayout::Now);
    // Deletes one object, asking about its dependents; returns true when it was deleted.
    bool DeleteOne(visibleobject* object);
    // The directory of the document file, or of openedPath while it is being opened.
    std::string DocumentDirectory() const;

    std::string pathName;
    std::vector<std::unique_ptr<ColumnFile>> discardedFiles;
    // Gathered on the first DataRangeForAxis of a layout pass, dropped at its end.
    mutable std::unique_ptr<std::unordered_map<const Axis*, AxisRange>> axisRanges;
};

// The full path of the graph file being opened while a graph is read (set by OpenGraphFile for
// one load, empty otherwise, so a new graph never looks for data next to the graph opened last).
// The document being read is loadingDocument (model/oledoc.h).
inline std::string openedPath;
