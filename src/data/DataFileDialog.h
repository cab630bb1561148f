#pragma once
// The file-open dialog for data files (Open Data File, Change Error File).
#include "platform/Host.h"

// Default extension "dat", the data-file filter, file must exist, hide read-only, overwrite
// prompt.
inline FileDialogRequest DataFileOpenRequest()
{
    FileDialogRequest request;
    request.open = true;
    request.defaultExtension = "dat";
    request.filter = "Data Files (*.dat)|*.dat|All Files (*.*)|*.*||";
    request.options = FileDialogOption::FileMustExist | FileDialogOption::HideReadOnly |
                      FileDialogOption::OverwritePrompt;
    return request;
}
