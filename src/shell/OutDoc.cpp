/*
 * Keeps the log's lines in memory, tells the registered views of each new one and saves the whole
 * as a text file. AddLine stores the line before it notifies, so a view that reads the lines or
 * the longest length in its callback already sees it. A view must unregister with its id before it
 * is destroyed, because its callback is called without a check.
 */
#include "shell/OutDoc.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/Failure.h"
#include "model/CommandIds.h"
#include "model/Messages.h"
#include "platform/FileBytes.h"
#include "platform/Host.h"

OutDoc::OutDoc(Host& host) : host(host)
{
    commands.AddDisabled(CommandId::FileSave);
    commands.Add(CommandId::FileSaveAs, [this] { SaveAs(); });
    // The log's menu lists these; the log has no handler for them.
    for (int id : {CommandId::EditUndo, CommandId::EditRedo, CommandId::EditCut, CommandId::EditPaste, CommandId::EditPasteLink,
                   CommandId::EditDelete, CommandId::OpenDataFile})
        commands.AddDisabled(id);
}

void OutDoc::AddLine(const std::string& text)
{
    lines.push_back(text);
    // Lengths are capped to fit 16 bits: a line of 40000 characters counts as 32767. The cap also
    // keeps the value from turning negative, which the cast to size_t would make huge.
    if (text.size() >= size_t(longestLine))
        longestLine = int16_t(std::min<size_t>(text.size(), INT16_MAX));
    UpdateAllViews(LineAppended);
}

const std::string& OutDoc::Title() const { return LoadString(MessageId::LogTitle); }

std::string OutDoc::Text() const
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void OutDoc::SaveAs()
{
    FileDialogRequest request;
    request.open = false;
    request.filter = "Text Files (*.txt) | *.txt | All Files (*.*) | *.*||";
    request.defaultExtension = "TXT";
    request.initialFile = "Output.txt";
    request.options = FileDialogOption::HideReadOnly | FileDialogOption::OverwritePrompt;
    const std::optional<std::string> path = host.ChooseFile(request);
    if (!path)
        return;
    // A name that cannot be created: no file name, a folder, or a folder on its path missing.
    const std::filesystem::path target(*path);
    std::error_code error;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Checked before writing so that a bad name gets its own message. The error_code overloads do
    // not throw; a path that cannot be queried counts as no folder.
    if (!target.has_filename() || std::filesystem::is_directory(target, error) ||
        !std::filesystem::is_directory(folder, error)) {
        host.Message(FormatMessage(MessageId::InvalidFileName, *path), {}, MessageButtons::Ok,
                     MessageIcon::Exclamation);
        return;
    }
    // The wait cursor goes before the message about a failed write.
    std::optional<Failure> failed;
    {
        WaitCursor wait(host);
        try {
            WriteFileAtomically(target, Text());
        } catch (const Failure& failure) {
            failed = failure;
        }
    }
    if (failed)
        host.Message(FormatMessage(MessageId::FileNotWritten, *path), {}, MessageButtons::Ok,
                     MessageIcon::Exclamation, failed->Detail());
}

int OutDoc::AddView(std::function<void(int)> onUpdate)
{
    views.emplace_back(nextViewId, std::move(onUpdate));
    return nextViewId++;
}

void OutDoc::RemoveView(int id)
{
    // An unknown id removes nothing. Ids are not reused, so a late call cannot hit another view.
    std::erase_if(views, [id](const auto& view) { return view.first == id; });
}

void OutDoc::UpdateAllViews(int hint)
{
    // A callback must not add or remove views, as that would invalidate this loop's iterators.
    for (const auto& [id, onUpdate] : views)
        onUpdate(hint);
}
