/*
 * Turns a graph document into bytes and back, and opens and saves it as a file. Opening reads the
 * whole file, rebuilds the document through an archive that is given the class registry, then
 * deals with data files that could not be read: the caller's mode decides between asking, dropping
 * their traces and failing. Saving serialises in memory first and writes afterwards.
 */
#include "document/GraphFile.h"

#include <filesystem>

#include "axes/AxesClasses.h"
#include "data/ColumnFile.h"
#include "data/TraceClasses.h"
#include "document/AnzaDoc.h"
#include "document/Legend.h"
#include "document/VisibleOLE.h"
#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "base/Failure.h"
#include "platform/FileBytes.h"
#include "model/scaleableobject.h"
#include "platform/FileBytes.h"

const ClassRegistry& GraphClasses()
{
    // Built once, on the first call, and shared by later loads; the archive that StoreGraph writes
    // with is not given it.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add(ColumnFile::Class());
        r.Add(FileName::Class());
        r.Add(filelist::Class());
        r.Add(Location::Class());
        r.Add(visibleobject::Class());
        r.Add(scaleableobject::Class());
        r.Add(visiblelist::Class());
        RegisterTraceClasses(r);
        RegisterAxesClasses(r);
        r.Add(VisibleOLE::Class());
        r.Add(Legend::Class());
        return r;
    }();
    return registry;
}

std::string StoreGraph(AnzaDoc& document)
{
    std::vector<uint8_t> bytes;
    Archive ar(bytes);
    document.Serialize(ar);
    return std::string(bytes.begin(), bytes.end());
}

// Takes in objects that were read from the archive but that nothing in the document took over.
// Data files join the file list and page objects the object list; an object of neither kind, or a
// null entry, stays in leftovers and goes with it on return.
void AdoptLeftovers(AnzaDoc& document, std::vector<std::unique_ptr<CObject>> leftovers)
{
    for (auto& object : leftovers) {
        if (auto* file = dynamic_cast<ColumnFile*>(object.get())) {
            // Ownership is released first because the cast pointer refers to the same object,
            // which would otherwise be deleted twice.
            object.release();
            document.files.AddFile(std::unique_ptr<ColumnFile>(file));
        } else if (auto* page = dynamic_cast<visibleobject*>(object.get())) {
            object.release();
            document.objects.AddIfAbsent(std::unique_ptr<visibleobject>(page));
        }
    }
}

std::unique_ptr<AnzaDoc> LoadGraph(std::span<const uint8_t> bytes, const Dialogs& dialogs, ProgramState& program)
{
    auto document = std::make_unique<AnzaDoc>(dialogs, program);
    Archive ar(bytes, GraphClasses());
    document->Serialize(ar);
    // Checked before the leftovers are adopted; Refresh comes last so that it runs on the complete
    // document.
    ar.RequireEnd();
    AdoptLeftovers(*document, ar.TakeUnadopted());
    document->Refresh();
    return document;
}

std::unique_ptr<AnzaDoc> OpenGraphFile(const std::string& given, const Dialogs& dialogs, ProgramState& program,
                                       MissingDataFiles missing)
{
    // Data files are relocated next to the graph and their directories stored again, so the
    // graph's path must not depend on the working directory (without one, a relative path cannot
    // be read either).
    std::error_code noWorkingDirectory;
    // The overload with an error code reports failure instead of throwing. Normalising works on
    // the text alone, so /a/b/../g.pnz becomes /a/g.pnz without following links.
    const std::filesystem::path absolute = std::filesystem::absolute(given, noWorkingDirectory);
    const std::string path = noWorkingDirectory ? given : absolute.lexically_normal().string();
    // Holds openedPath for the whole of loading and relocating; the destructor clears it on every
    // way out, exceptions included.
    struct OpenedPath {
        explicit OpenedPath(const std::string& path) { openedPath = path; }
        ~OpenedPath() { openedPath.clear(); }
    } opened(path);
    const std::optional<std::string> bytes = ReadFileBytes(path, GraphFileLimit);
    if (!bytes)
        ThrowFile(FileCause::NotFound, "cannot read " + path + ": " + ReasonNotReadable(path));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    std::unique_ptr<AnzaDoc> document = LoadGraph(std::span<const uint8_t>(data, bytes->size()), dialogs, program);
    document->SetPathName(path);
    if (missing == MissingDataFiles::Ask) {
        document->LocateUnreadFiles();
        return document;
    }
    if (missing == MissingDataFiles::Drop) {
        AnzaDoc::UnopenedFiles unopened;
        // The unread files are asked for again after relocation, so only those still unread lose
        // their traces.
        if (!document->RelocateUnreadFiles(unopened))
            for (const auto& [stored, file] : document->files.GetUnreadFiles())
                document->RemoveTracesOfFile(file);
        document->Refresh();
        return document;
    }
    // The stored paths, with the reason each cannot be read, before relocation changes them.
    std::vector<std::pair<ColumnFile*, std::string>> unread;
    for (const auto& [stored, file] : document->files.GetUnreadFiles())
        unread.emplace_back(file, stored + ": " + ReasonNotReadable(stored));
    AnzaDoc::UnopenedFiles unopened;
    if (document->RelocateUnreadFiles(unopened))
        return document;
    // A file found but not read is named where it was found, with the reason (the reader's own
    // account names it); the others where the graph stored them.
    std::string detail;
    bool allMissing = true;
    for (const auto& [file, account] : unread) {
        // Having columns by now means that relocation managed to read the file, so it is not part
        // of the error.
        if (file->GetColumnCount() != 0)
            continue;
        const auto found = unopened.find(file);
        // One file that was found but not read is enough to make the failure Generic: with one
        // file absent and another unreadable, detail names both, separated by a semicolon, and the
        // cause is not NotFound.
        allMissing = allMissing && found == unopened.end();
        const std::string why =
            found == unopened.end()   ? account + " (nor found next to the graph or in the working directory)"
            : found->second.opened ? found->second.failure.Detail()
                                   : file->GetFileName().GetPathName() + ": " + found->second.failure.Detail();
        detail += (detail.empty() ? "" : "; ") + ("cannot read the data file " + why);
    }
    ThrowFile(allMissing ? FileCause::NotFound : FileCause::Generic, detail);
}

void SaveGraphFile(AnzaDoc& document, const std::string& path)
{
    // StoreGraph finishes before the staged file is created, and the path and saved mark change
    // only after Commit, so an exception in either step leaves both as they were.
    StagedFile(path, StoreGraph(document)).Commit();
    document.SetPathName(path);
    document.history.MarkSaved();
}

// Judges by the extension alone, in either case; the content is not looked at.
bool IsGraphFile(const std::string& path) { return LowercaseExtension(path) == ".pnz"; }
