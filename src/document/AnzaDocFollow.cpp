#include <algorithm>

#include "data/ColumnFile.h"
#include "data/Trace.h"
#include "document/AnzaDoc.h"

namespace {
// The traces that plot file or draw their error bars from it bind their columns again; the
// points of those that plot it are those of the rows appended added (appended, when the axes
// still map as they did) or are made anew at the next layout. Bars are drawn from the error
// column as it is.
void RebindTracesOf(AnzaDoc& document, const ColumnFile& file, bool appended)
{
    for (Trace* trace : document.GetTraces()) {
        const bool plots = trace->file == &file && trace->ColumnsFromFile();
        if (!plots && trace->GetSecondFile() != &file)
            continue;
        trace->BindColumns();
        if (!plots)
            continue;
        if (appended)
            trace->ExtendPoints();
        else
            trace->DropPoints();
    }
}

// Each data and error file of the traces followed once.
AnzaDoc::FollowReport FollowEachFile(AnzaDoc& document)
{
    AnzaDoc::FollowReport report;
    for (ColumnFile* file : document.FollowedFiles()) {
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

std::vector<ColumnFile*> AnzaDoc::FollowedFiles() const
{
    std::vector<ColumnFile*> followed;
    const auto add = [&](ColumnFile* file) {
        if (file && std::find(followed.begin(), followed.end(), file) == followed.end())
            followed.push_back(file);
    };
    for (Trace* trace : GetTraces()) {
        if (trace->ColumnsFromFile())
            add(trace->file);
        add(trace->GetSecondFile());
    }
    return followed;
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
