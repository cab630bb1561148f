#include "document/AnzaDoc.h"

#include <cassert>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>

#include "axes/Axis.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/ColumnFile.h"
#include "data/DataFileDialog.h"
#include "data/DataTextDescription.h"
#include "data/FileMessages.h"
#include "data/Trace.h"
#include "base/Archive.h"
#include "base/Failure.h"
#include "model/Messages.h"
#include "model/PageView.h"
#include "platform/Host.h"

AnzaDoc::AnzaDoc(const Dialogs& dialogs, ProgramState& program) : oledoc(dialogs, program) {}

// What the history keeps goes first, then the page objects: traces point into files, which must
// outlive them.
AnzaDoc::~AnzaDoc()
{
    history.Clear();
    objects.DeleteAll();
}

void AnzaDoc::RecordStep(const std::string& label, const std::function<void()>& command)
{
    history.Record(label, command);
}

void AnzaDoc::DiscardFile(std::unique_ptr<ColumnFile> removed)
{
    if (removed && KeepsDiscarded())
        discardedFiles.push_back(std::move(removed));
}

void AnzaDoc::Serialize(Archive& ar)
{
    oledoc* const previous = loadingDocument;
    if (ar.IsLoading())
        loadingDocument = this;
    struct Restore {
        oledoc* previous;
        ~Restore() { loadingDocument = previous; }
    } restore{previous};
    files.Serialize(ar);
    objects.Serialize(ar);
}

// Every trace's file is in files and its axes in objects from the moment the trace is made or
// loaded (leftovers of a loaded file are adopted by the loader), so only names and views need
// refreshing here.
void AnzaDoc::Refresh() { oledoc::Refresh(); }

std::vector<Trace*> AnzaDoc::GetTraces() const
{
    std::vector<Trace*> traces;
    for (const auto& object : objects)
        if (auto* trace = dynamic_cast<Trace*>(object.get()))
            traces.push_back(trace);
    return traces;
}

std::map<std::string, Trace*> AnzaDoc::GetTraceMap() const
{
    std::map<std::string, Trace*> map;
    for (Trace* trace : GetTraces())
        map[trace->name] = trace;
    return map;
}

std::vector<Axis*> AnzaDoc::GetAxes() const
{
    std::vector<Axis*> axes;
    for (const auto& object : objects)
        if (auto* axis = dynamic_cast<Axis*>(object.get()))
            axes.push_back(axis);
    return axes;
}

std::map<std::string, Axis*> AnzaDoc::GetAxisMap() const
{
    std::map<std::string, Axis*> map;
    for (Axis* axis : GetAxes())
        map[axis->name] = axis;
    return map;
}

Trace* AnzaDoc::FirstTrace() const
{
    for (const auto& object : objects)
        if (auto* trace = dynamic_cast<Trace*>(object.get()))
            return trace;
    return nullptr;
}

bool AnzaDoc::DataRangeForAxis(const Axis* axis, double& minimum, double& maximum) const
{
    if (axis && InLayoutPass()) {
        if (!axisRanges)
            axisRanges = std::make_unique<std::unordered_map<const Axis*, AxisRange>>(GatherAxisRanges());
        const auto found = axisRanges->find(axis);
        if (found == axisRanges->end())
            return false;
        minimum = found->second.minimum;
        maximum = found->second.maximum;
        return true;
    }
    minimum = std::numeric_limits<double>::max();
    maximum = -std::numeric_limits<double>::max();
    bool found = false;
    for (Trace* trace : GetTraces()) {
        if (trace->xAxis != axis && trace->yAxis != axis)
            continue;
        found = true;
        if (DataColumn* column = trace->ColumnForAxis(axis)) {
            minimum = std::min(minimum, column->GetMinimum());
            maximum = std::max(maximum, column->GetMaximum());
        }
    }
    return found;
}

std::unordered_map<const Axis*, AnzaDoc::AxisRange> AnzaDoc::GatherAxisRanges() const
{
    std::unordered_map<const Axis*, AxisRange> ranges;
    const auto fold = [&ranges](Trace& trace, const Axis* axis) {
        const auto [at, added] = ranges.try_emplace(
            axis, AxisRange{std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()});
        if (DataColumn* column = trace.ColumnForAxis(axis)) {
            at->second.minimum = std::min(at->second.minimum, column->GetMinimum());
            at->second.maximum = std::max(at->second.maximum, column->GetMaximum());
        }
    };
    // A trace on one axis both ways gives it one column, as DataRangeForAxis does.
    for (Trace* trace : GetTraces()) {
        if (trace->xAxis)
            fold(*trace, trace->xAxis);
        if (trace->yAxis && trace->yAxis != trace->xAxis)
            fold(*trace, trace->yAxis);
    }
    return ranges;
}

void AnzaDoc::OnOpenDataFile(PageView* view, const Rect& focusRect, bool anySelected)
{
    const std::optional<std::string> path = GetHost().ChooseFile(DataFileOpenRequest());
    if (path)
        OpenDataFile(*path, view, focusRect, anySelected);
}

std::string AnzaDoc::DocumentDirectory() const
{
    const std::string& path = pathName.empty() ? openedPath : pathName;
    return std::filesystem::path(path).parent_path().string();
}

Trace* AnzaDoc::OpenDataFile(const std::string& path, PageView* view, const Rect& focusRect, bool anySelected,
                             PageLayout layout)
{
    if (ColumnFile* known = files.FindFile(path))
        return AddTrace(nullptr, *known, view, focusRect, anySelected, layout);

    auto file = std::make_unique<ColumnFile>(path);
    file->SetCommentPrefix(Program().settings.commentPrefix);
    try {
        bool read = file->ReadShowingProgress(GetHost());
        if (!read && !file->GetOpenFailure().present) {
            // Retry next to the document itself, when nothing is at the path: a file that is
            // there but cannot be opened is reported as it is.
            const std::string directory = DocumentDirectory();
            if (!directory.empty() && directory != file->GetFileName().GetDirectory()) {
                file->GetFileName().SetDirectory(directory);
                read = file->ReadShowingProgress(GetHost());
            }
        }
        if (!read)
            ThrowFile(FileCause::NotFound, file->GetOpenFailure().reason);
    } catch (const WorkStopped&) {
        return nullptr;
    } catch (const Failure& failure) {
        if (!IsDataFileFailure(failure))
            throw;
        if (!ReportDataFileFailure(GetHost(), failure, *file))
            return nullptr;
        // The rows before the bad line are plotted.
    }
    ColumnFile& opened = *file;
    return AddTrace(std::move(file), opened, view, focusRect, anySelected, layout);
}

namespace {
// How file was read: its first lines read again as the reader takes them, and its rows.
DataFilePreview PreviewOf(const ColumnFile& file)
{
    DataFilePreview preview;
    preview.rowCount = file.GetPointCount();
    preview.stopLine = file.GetStopLine();
    try {
        preview.head = DescribeFileHead(file.GetFileName().GetPathName(), file.GetCommentPrefix());
    } catch (const Failure& failure) {
        if (failure.Kind() != FailureKind::File)
            throw;
        preview.unreadable = failure.Detail();
    }
    return preview;
}
}

Trace* AnzaDoc::AddTraceForFile(ColumnFile* file, PageView* view, const Rect& focusRect, bool anySelected)
{
    assert(file && files.Contains(file) && "AnzaDoc::AddTraceForFile: add the file to files first");
    return AddTrace(nullptr, *file, view, focusRect, anySelected);
}

Trace* AnzaDoc::AddTrace(std::unique_ptr<ColumnFile> newFile, ColumnFile& file, PageView* view, const Rect& focusRect,
                         bool anySelected, PageLayout layout)
{
    // Step 1: everything the trace needs is made while the document is untouched, room in the
    // lists included.
    const bool inRectangle = !(focusRect == Rect{}) && !anySelected;
    Trace::NewTrace made = inRectangle ? Trace::MakeInFocusRect(view, file, focusRect)
                                       : Trace::MakeWithNewAxes(view, file);
    Trace* trace = made.trace.get();
    if (!inRectangle) {
        if (Trace* first = FirstTrace()) {
            trace->xAxis = first->xAxis;
            trace->yAxis = first->yAxis;
            made.xAxis.reset();
            made.yAxis.reset();
            trace->BindColumns();
            trace->ComputePoints();
        }
    }
    do {
        trace->MakeDefaultName();
    } while (IsNameUsed(trace->name, trace));
    objects.Reserve(3);
    if (newFile)
        files.Reserve(1);

    // Step 2: the commit, which allocates nothing and so cannot fail.
    ColumnFile* const addedFile = newFile ? &files.AddFile(std::move(newFile)) : nullptr;
    const visibleobject* const addedX = made.xAxis.get();
    const visibleobject* const addedY = made.yAxis.get();
    objects.AddIfAbsent(std::move(made.trace));
    if (made.xAxis)
        objects.AddIfAbsent(std::move(made.xAxis));
    if (made.yAxis)
        objects.AddIfAbsent(std::move(made.yAxis));

    // Step 3: the data settings and the refresh. Should they fail, what step 2 added leaves again
    // (nothing there allocates), so the document is as it was.
    const auto takeBack = [&] {
        for (const visibleobject* added : {static_cast<const visibleobject*>(trace), addedX, addedY})
            if (added)
                objects.Remove(added);
        if (addedFile)
            files.RemoveFile(addedFile);
    };
    try {
        const DataFilePreview preview = PreviewOf(file);
        trace->EditProperties(GetDialogs(), &preview);
        if (layout == PageLayout::Now)
            Refresh();
    } catch (const Failure&) {
        takeBack();
        throw;
    } catch (const std::bad_alloc&) {
        takeBack();
        throw;
    }
    SetModifiedFlag();
    return trace;
}
