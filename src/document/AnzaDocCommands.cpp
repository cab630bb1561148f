// The graph document's commands on its files and objects: rereading, relocating and pruning
// data files, centring the page, deleting with dependents.
#include <algorithm>
#include <cassert>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "axes/Axis.h"
#include "data/ColumnFile.h"
#include "data/FileMessages.h"
#include "data/Trace.h"
#include "document/DocumentDialogs.h"
#include "document/AnzaDoc.h"
#include "base/CodePage.h"
#include "base/Failure.h"
#include "base/Progress.h"
#include "model/ListBoxOrder.h"
#include "model/Messages.h"
#include "model/PageView.h"
#include "platform/Host.h"

namespace {
bool AskToLocate(Host& host, const ColumnFile& file)
{
    const std::string path = file.GetFileName().GetPathName();
    return host.Message(FormatMessage(MessageId::CouldNotFindFile, path), {}, MessageButtons::YesNo,
                        MessageIcon::Exclamation) == MessageAnswer::Yes;
}
}

void AnzaDoc::RemoveTracesOfFile(const ColumnFile* file)
{
    for (Trace* trace : GetTraces()) {
        if (trace->file != file)
            continue;
        UpdateAllViews(UpdateHint::Object, trace);
        Discard(objects.Remove(trace));
    }
    SetModifiedFlag();
}

void AnzaDoc::PruneFiles()
{
    filelist::FileMap unused = files.GetAllFiles();
    std::set<const ColumnFile*> used;
    for (Trace* trace : GetTraces()) {
        used.insert(trace->file);
        used.insert(trace->GetSecondFile());
    }
    for (auto it = unused.begin(); it != unused.end();)
        it = used.count(it->second) ? unused.erase(it) : std::next(it);
    for (const auto& [path, file] : unused)
        DiscardFile(files.RemoveFile(file));
}

std::optional<AnzaDoc::UnreadableFile> AnzaDoc::WhyUnread(const ColumnFile& file)
{
    if (const auto& read = file.GetReadFailure())
        return UnreadableFile{read->failure, true};
    if (file.GetOpenFailure().present)
        return UnreadableFile{Failure(FileCause::Generic, file.GetOpenFailure().reason)};
    return std::nullopt;
}

bool AnzaDoc::LocateMissingFile(Host& host, ColumnFile& file, const UnreadableFile* unreadable)
{
    if (unreadable) {
        ReportDataFileFailure(host, unreadable->failure, file);
        return false;
    }
    return AskToLocate(host, file) && filelist::AskForNewPath(file, host);
}

void AnzaDoc::AskForMissingFiles(const UnopenedFiles& unopened)
{
    for (const auto& [path, file] : files.GetUnreadFiles()) {
        const auto found = unopened.find(file);
        if (LocateMissingFile(GetHost(), *file, found != unopened.end() ? &found->second : nullptr))
            SetModifiedFlag();
        else
            RemoveTracesOfFile(file);
    }
}

bool AnzaDoc::RelocateUnreadFiles(UnopenedFiles& unopened)
{
    unopened.clear();
    std::map<const ColumnFile*, std::string> foundAt;  // where each file of unopened was found first
    const auto noteUnopened = [&] {
        for (const auto& [path, file] : files.GetUnreadFiles()) {
            if (unopened.contains(file))
                continue;
            // A read that failed put the file back where it was; its failure says where it read.
            if (std::optional<UnreadableFile> why = WhyUnread(*file)) {
                foundAt.emplace(file, why->opened ? file->GetReadFailure()->path : path);
                unopened.emplace(file, std::move(*why));
            }
        }
    };
    const auto relocate = [&](const std::string& directory) {
        std::optional<Failure> readInPart;
        const bool allRead = files.RelocateUnread(directory, GetHost(), readInPart);
        // Data that stop early fail the load as they do where the graph stored the file.
        if (readInPart)
            throw *readInPart;
        noteUnopened();
        return allRead;
    };
    noteUnopened();
    const bool allRead = [&] {
        if (files.AllFilesRead())
            return true;
        const std::string directory = DocumentDirectory();
        if (!directory.empty() && relocate(directory))
            return true;
        std::error_code error;
        const std::string working = std::filesystem::current_path(error).string();
        return !error && relocate(working);
    }();
    for (auto it = unopened.begin(); it != unopened.end();) {
        ColumnFile* file = it->first;
        if (file->GetColumnCount() != 0) {
            it = unopened.erase(it);
            continue;
        }
        file->GetFileName().SetPath(foundAt.at(file));
        ++it;
    }
    return allRead;
}

void AnzaDoc::LocateUnreadFiles()
{
    UnopenedFiles unopened;
    if (!RelocateUnreadFiles(unopened))
        AskForMissingFiles(unopened);
}

void AnzaDoc::RereadData()
{
    // First every file is read anew beside the columns the traces plot, asking for files that
    // moved, so that a read stopped by the person (WorkStopped) leaves everything as it was. Then,
    // file by file, every trace bound to a file's columns lets go of them before the new ones take
    // their place, and the file's traces are bound again: no trace is ever left on columns that
    // are gone, whatever fails (memory above all).
    struct Reread {
        ColumnFile* file;
        std::unique_ptr<ColumnFile> read;  // the file read at its path, or at the one chosen
        bool found = false;                // read (whole, or in part with failure set)
        std::optional<Failure> failure;    // a file failure of the read
    };
    std::vector<Reread> rereads;
    try {
        for (Trace* trace : GetTraces()) {
            ColumnFile* file = trace->file;
            if (!trace->ColumnsFromFile() ||
                std::any_of(rereads.begin(), rereads.end(), [&](const Reread& r) { return r.file == file; }))
                continue;
            Reread& reread = rereads.emplace_back(Reread{file, std::make_unique<ColumnFile>(), false, std::nullopt});
            reread.read->GetFileName().Assign(file->GetFileName());
            reread.read->SetCommentPrefix(Program().settings.commentPrefix);
            try {
                reread.found = reread.read->ReadShowingProgress(GetHost());
                // A file that is there but cannot be opened has not moved: it fails as a file error.
                if (!reread.found && reread.read->GetOpenFailure().present)
                    ThrowFile(FileCause::Generic, reread.read->GetOpenFailure().reason);
                reread.found = reread.found ||
                               (AskToLocate(GetHost(), *file) && filelist::AskForNewPath(*reread.read, GetHost()));
            } catch (const Failure& failure) {
                if (failure.Kind() != FailureKind::File)
                    throw;
                reread.failure = failure;
            }
        }
    } catch (const WorkStopped&) {
        return;
    }

    for (Reread& reread : rereads) {
        ColumnFile* file = reread.file;
        const std::string path = file->GetFileName().GetPathName();
        for (Trace* user : GetTraces())
            user->ReleaseColumnsOf(*file);
        // A read that made no column keeps the old ones for the error bars that may stay.
        if (reread.failure && reread.read->GetColumnCount() == 0)
            file->GetFileName().Swap(reread.read->GetFileName());
        else
            file->TakeRead(*reread.read);
        if (reread.failure) {
            ShowFileMessage(GetHost(), MessageId::FileError, std::nullopt, path, reread.failure->Detail());
            RemoveTracesOfFile(file);
            // A trace may still draw error bars from the file; it then stays.
            const auto traces = GetTraces();
            if (std::none_of(traces.begin(), traces.end(), [&](Trace* t) { return t->GetSecondFile() == file; }))
                DiscardFile(files.RemoveFile(file));
            continue;
        }
        if (!reread.found) {
            RemoveTracesOfFile(file);
            continue;
        }
        for (Trace* trace : GetTraces()) {
            if (trace->file != file || !trace->ColumnsFromFile())
                continue;
            trace->BindColumns();
            trace->ComputePoints();
        }
    }
    Refresh();
}

void AnzaDoc::CenterPage()
{
    if (Views().empty())
        return;
    PageView& view = *Views().front();
    const double s = view.ViewScale();
    const double ppiX = view.PpiX();
    const double ppiY = view.PpiY();
    const double pageW = view.PageWidth();
    const double pageH = view.PageHeight();
    Rect r = objects.BoundsUnion();
    r.left += view.HScroll();
    r.right += view.HScroll();
    r.top += view.VScroll();
    r.bottom += view.VScroll();
    const Rect c = view.ClientRect();
    const double dx = (pageW - (r.right - r.left) / s) / 2.0 - r.left / s;
    const double dy = (pageH - (r.bottom - r.top) / s) / 2.0 - (c.bottom / s - r.bottom / s);
    objects.OffsetAll(float(dx / ppiX), float(dy / ppiY));
    SetModifiedFlag();
    Refresh();
}

bool AnzaDoc::DeleteOne(visibleobject* object)
{
    const auto dependents = objects.FindDependents(object);
    if (dependents.empty()) {
        objects.NotifyRemoval(object);
        Discard(objects.Remove(object));
        return true;
    }
    const std::string question =
        LoadString(MessageId::DependOnPrefix) + CodePageToUtf8(object->name) + LoadString(MessageId::DependOnSuffix);
    if (GetHost().Message(question, LoadString(MessageId::AppTitle), MessageButtons::YesNo,
                          MessageIcon::Information) != MessageAnswer::Yes)
        return false;
    objects.NotifyRemoval(object);
    std::unique_ptr<visibleobject> removed = objects.Remove(object);
    for (const auto& [name, dependent] : dependents) {
        if (!dependent->EditProperties(GetDialogs())) {
            objects.AddIfAbsent(std::move(removed));
            return false;
        }
    }
    Discard(std::move(removed));
    return true;
}

bool AnzaDoc::DeleteSelection(std::vector<visibleobject*> selection)
{
    if (selection.empty())
        return false;
    if (selection.size() == 1) {
        DeleteOne(selection.front());
        SetModifiedFlag();
        Refresh();
        return true;
    }
    if (GetHost().Message(LoadString(MessageId::DeleteSelected), {}, MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes) {
        // Only the one object picked among the selected goes.
        std::vector<std::string> names;
        for (const visibleobject* object : selection)
            names.push_back(object->name);
        const std::optional<std::string> picked = GetDialogs().document.ChooseObject(ListBoxEntries(std::move(names)));
        SetModifiedFlag();  // whenever there was a selection, as after every delete
        if (!picked)
            return true;
        for (visibleobject* object : selection) {
            if (object->name == *picked) {
                DeleteOne(object);
                break;
            }
        }
        SetModifiedFlag();
        Refresh();
        return true;
    }
    // Deleting one object may take others with it (an axis its title) and append replacements
    // (a trace's new axis, possibly where a deleted object was), so every object is looked up by
    // its id before it is used.
    std::vector<ObjectId> ids;
    for (const visibleobject* object : selection)
        ids.push_back(object->Id());
    std::vector<ObjectId> kept;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        visibleobject* object = objects.Find(*it);
        if (!object)
            continue;
        if (!objects.FindDependents(object).empty()) {
            kept.push_back(*it);
            continue;
        }
        objects.NotifyRemoval(object);
        Discard(objects.Remove(object));
    }
    for (const ObjectId id : kept)
        if (visibleobject* object = objects.Find(id))
            DeleteOne(object);
    for (PageView* view : Views())
        view->RefreshLayout();
    SetModifiedFlag();
    return true;
}
