#include <algorithm>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"

namespace {
// The traces of file bind its columns again; their points are those of the rows appended added
// (appended, when the axes still map as they did) or are made anew at the next layout.
void RebindTracesOf(AnzaDoc& document, const ColumnFile& file, bool appended)
{
    for (Trace* trace : document.GetTraces()) {
        if (trace->file != &file || !trace->ColumnsFromFile())
            continue;
        trace->BindColumns();
        if (appended)
            trace->ExtendPoints();
        else
            trace->DropPoints();
    }
}

// Each data file of the traces followed once.
AnzaDoc::FollowReport FollowEachFile(AnzaDoc& document)
{
    AnzaDoc::FollowReport report;
    std::vector<ColumnFile*> followed;
    for (Trace* trace : document.GetTraces())
        if (trace->ColumnsFromFile() && std::find(followed.begin(), followed.end(), trace->file) == followed.end())
            followed.push_back(trace->file);
    for (ColumnFile* file : followed) {
        const std::string path = file->GetFileName().GetPathName();
        try {
            switch (file->Follow()) {
            case ColumnFile::FollowOutcome::Unchanged: break;
            case ColumnFile::FollowOutcome::Gone: report.gone.push_back(path); break;
            case ColumnFile::FollowOutcome::Appended:
                RebindTracesOf(document, *file, true);
                report.changed = true;
                break;
            case ColumnFile::FollowOutcome::Replaced:
                RebindTracesOf(document, *file, false);
                report.changed = true;
                break;
            case ColumnFile::FollowOutcome::Changed: {
                ColumnFile read;
                read.GetFileName().Assign(file->GetFileName());
                read.SetCommentPrefix(file->GetCommentPrefix());
                try {
                    if (!read.ReadData()) {
                        report.gone.push_back(path);
                        break;
                    }
                } catch (const Failure& failure) {
                    // Data that stop early are taken with their rows, as Open Data File takes them.
                    if (failure.Kind() != FailureKind::File || read.GetColumnCount() == 0)
                        throw;
                }
                for (Trace* user : document.GetTraces())
                    user->ReleaseColumnsOf(*file);
                file->TakeRead(read);
                RebindTracesOf(document, *file, false);
                report.changed = true;
                break;
            }
            }
        } catch (const Failure& failure) {
            if (failure.Kind() != FailureKind::File)
                throw;
            report.failures.push_back(failure.Detail());
        }
    }
    return report;
}
}

AnzaDoc::FollowReport AnzaDoc::FollowFiles()
{
    // Rows a followed file grows by are no undo step. The history lets go of the columns while
    // they grow: a column that only the document holds grows in place, not as a copy each time.
    history.Release();
    try {
        FollowReport report = FollowEachFile(*this);
        if (report.changed)
            Refresh();
        history.Accept();
        return report;
    } catch (...) {
        history.Accept();
        throw;
    }
}
