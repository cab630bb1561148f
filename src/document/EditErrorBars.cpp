#include "document/EditErrorBars.h"

#include <cassert>
#include <memory>
#include <optional>
#include <string>

#include "data/ColumnFile.h"
#include "data/DataFileDialog.h"
#include "data/ErrorTrace.h"
#include "data/FileMessages.h"
#include "document/Legend.h"
#include "document/AnzaDoc.h"
#include "document/DocumentDialogs.h"
#include "base/Failure.h"
#include "base/Progress.h"
#include "model/Messages.h"
#include "platform/DisplayName.h"
#include "platform/Host.h"

namespace {
std::string NamePart(const ColumnFile* file) { return file ? DisplayName(file->GetFileName().GetPathName()) : std::string(); }

ErrorBarChoice Shown(const Trace& trace, const ColumnFile* errorFile, int column)
{
    return {NamePart(trace.file), NamePart(errorFile), errorFile ? errorFile->GetColumnCount() : 0, column, false};
}

// replacement takes the place of old in the document's objects at the end of the painting order;
// old is deleted.
Trace& Replace(AnzaDoc& document, Trace& old, std::unique_ptr<Trace> replacement)
{
    Trace& placed = *replacement;
    for (const auto& object : document.objects)
        if (auto* legend = dynamic_cast<Legend*>(object.get()))
            legend->ReplaceTrace(&old, placed);
    std::unique_ptr<visibleobject> removed = document.objects.Remove(&old);
    document.objects.AddIfAbsent(std::move(replacement));
    document.Discard(std::move(removed));
    return placed;
}

// The error file at path: the document's file of exactly this path, or the file read there
// (showing "Reading NAME..." as Open Data File does), which joins the document's files at once.
// Null when it cannot be used, after the message Open Data File shows for the same outcome
// (captioned with the path), and null without a word when the person stopped the read; a file
// whose data stop early is used with the rows before.
ColumnFile* ErrorFileAt(const std::string& path, AnzaDoc& document)
{
    if (ColumnFile* known = document.files.FindFile(path))
        return known;
    auto file = std::make_unique<ColumnFile>(path);
    file->SetCommentPrefix(document.Program().settings.commentPrefix);
    try {
        if (!file->ReadShowingProgress(document.GetHost()))
            ThrowFile(FileCause::NotFound, file->GetOpenFailure().reason);
    } catch (const WorkStopped&) {
        return nullptr;
    } catch (const Failure& failure) {
        if (!IsDataFileFailure(failure))
            throw;
        if (!ReportDataFileFailure(document.GetHost(), failure, *file))
            return nullptr;
    }
    return &document.files.AddFile(std::move(file));
}
}

Trace& EditErrorBars(Trace& trace, AnzaDoc& document)
{
    assert(document.objects.Contains(&trace) && "EditErrorBars: give a trace of the document");
    bool changed = false;
    Trace* edited = &trace;
    if (!trace.GetSecondFile()) {
        edited = &Replace(document, trace, std::make_unique<ErrorTrace>(trace));
        changed = true;
    }
    auto* bars = dynamic_cast<ErrorTrace*>(edited);
    assert(bars && "EditErrorBars: a trace with a second file must be an ErrorTrace");

    // The dialog edits this file and commits it on OK.
    ColumnFile* shownFile = bars->errorFile;
    const ErrorBarChange change = [&]() -> std::optional<ErrorBarChoice> {
        const std::optional<std::string> path = document.GetHost().ChooseFile(DataFileOpenRequest());
        ColumnFile* chosen = path ? ErrorFileAt(*path, document) : nullptr;
        if (!chosen)
            return std::nullopt;
        shownFile = chosen;
        return Shown(*bars, chosen, chosen->GetColumnCount());
    };
    const std::optional<ErrorBarChoice> result =
        document.GetDialogs().document.ErrorBars(Shown(*bars, shownFile, bars->errorColumnNumber), change);
    if (result) {
        bars->errorFile = result->remove ? nullptr : shownFile;
        if (bars->errorFile) {
            assert(result->column >= 0 && result->column <= bars->errorFile->GetColumnCount() &&
                   "DocumentDialogs::ErrorBars: return a column of the error file's list, or 0");
            bars->errorColumnNumber = uint16_t(result->column);
        }
        bars->BindErrorColumn();
        changed = true;
    }
    if (!bars->errorFile)
        edited = &Replace(document, *bars, bars->PlainCopy());

    document.PruneFiles();
    document.Refresh();
    if (changed)
        document.SetModifiedFlag();
    return *edited;
}
