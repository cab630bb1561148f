/*
 * Holds a graph's data files through owning pointers in one vector; the maps and pointers handed
 * out only borrow them, so they dangle once a file is deleted. Whether a file has been read is
 * judged throughout by its column count, 0 meaning unread. The two operations that give a file a
 * new path set it first and read afterwards, because the read works from the file's own name, so a
 * stopped read has to put the old name back.
 */
#include "data/filelist.h"

#include <algorithm>
#include <cassert>

#include "base/Archive.h"
#include "base/Failure.h"
#include "platform/Host.h"

const RuntimeClass& filelist::Class()
{
    static const RuntimeClass runtimeClass{"filelist", 0, &CreateObject<filelist>};
    return runtimeClass;
}

void filelist::Serialize(Archive& ar) { ar.OwnedList(files); }

ColumnFile& filelist::AddFile(std::unique_ptr<ColumnFile> file)
{
    assert(file && !Contains(file.get()) && "filelist::AddFile: pass a file that is not in the list yet");
    files.push_back(std::move(file));
    // The reference is to the file itself, not to its slot in the vector, so it stays valid when
    // later additions move the slots.
    return *files.back();
}

bool filelist::Contains(const ColumnFile* file) const
{
    return std::ranges::any_of(files, [file](const auto& owned) { return owned.get() == file; });
}

std::unique_ptr<ColumnFile> filelist::RemoveFile(const ColumnFile* file)
{
    const auto at = std::ranges::find_if(files, [file](const auto& owned) { return owned.get() == file; });
    if (at == files.end())
        return nullptr;
    // Ownership is taken out before the erase, which would otherwise delete the file along with
    // its slot.
    std::unique_ptr<ColumnFile> removed = std::move(*at);
    files.erase(at);
    return removed;
}

void filelist::RemoveAndDeleteFiles(const FileMap& doomed)
{
    for (const auto& [path, file] : doomed)
        RemoveFile(file);  // the owner handed back deletes the file
}

void filelist::MoveAllTo(std::vector<std::unique_ptr<ColumnFile>>& out) noexcept
{
    assert(out.capacity() - out.size() >= files.size() && "filelist::MoveAllTo: reserve room in out first");
    for (auto& file : files)
        out.push_back(std::move(file));
    // The moved-from slots hold null by now; dropping them keeps the lookups, which dereference
    // every entry, from meeting one.
    files.clear();
}

bool filelist::AllFilesRead() const
{
    // An empty list counts as all read.
    return std::ranges::all_of(files, [](const auto& file) { return file->GetColumnCount() != 0; });
}

filelist::FileMap filelist::GetUnreadFiles() const
{
    FileMap unread;
    for (const auto& file : files)
        if (file->GetColumnCount() == 0)
            unread[file->GetFileName().GetPathName()] = file.get();
    return unread;
}

filelist::FileMap filelist::GetAllFiles() const
{
    FileMap all;
    for (const auto& file : files)
        all[file->GetFileName().GetPathName()] = file.get();
    return all;
}

ColumnFile* filelist::FindFile(const std::string& path) const
{
    for (const auto& file : files)
        if (file->GetFileName().GetPathName() == path)
            return file.get();
    return nullptr;
}

bool filelist::RelocateUnread(const std::string& directory, Host& host, std::optional<Failure>& readInPart)
{
    readInPart.reset();
    bool allRead = true;
    // With three unread files of which the second cannot be opened, the third is still read and
    // the result is false; if reading the second raises a Failure instead, the third is never
    // tried.
    for (const auto& file : files) {
        if (file->GetColumnCount() != 0)
            continue;
        FileName& name = file->GetFileName();
        const std::string previous = name.GetDirectory();
        name.SetDirectory(directory);
        try {
            if (!file->ReadShowingProgress(host))
                allRead = false;
        } catch (const Failure& failure) {
            // Whatever the cause (an invalid file, memory), the relocation ends here; a file that
            // could not be read there keeps the directory it had.
            if (file->GetColumnCount() == 0)
                name.SetDirectory(previous);
            else
                readInPart = failure;
            return false;
        } catch (const WorkStopped&) {
            // Just this file goes back; those handled earlier in the loop stay in the new
            // directory.
            name.SetDirectory(previous);
            throw;
        }
    }
    return allRead;
}

bool filelist::AskForNewPath(ColumnFile& file, Host& host)
{
    FileDialogRequest request;
    request.open = true;
    request.filter = "All files (*.*) | *.*||";
    request.initialFile = file.GetFileName().GetPathName();
    request.initialDirectory = file.GetFileName().GetDirectory();
    request.options = FileDialogOption::HideReadOnly;
    const std::optional<std::string> chosen = host.ChooseFile(request);
    if (!chosen)
        return false;
    // The whole name is saved, not just the directory, since the person may choose a file of
    // another name.
    FileName previous;
    previous.Assign(file.GetFileName());
    file.GetFileName().SetPath(*chosen);
    try {
        return file.ReadShowingProgress(host);
    } catch (const WorkStopped&) {
        file.GetFileName().Swap(previous);
        throw;
    }
}
