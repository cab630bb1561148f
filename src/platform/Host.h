#pragma once
// Host services: what any program asks a person (messages, questions, the file, font and colour
// choosers), the wait cursor and the progress of long work. Every such question of the core goes through this interface, so
// the same command code runs in a window, in batch mode and in tests. Dialogs that edit page
// objects are not here: they are declared beside the types they edit (see model/Dialogs.h).
#include <memory>
#include <optional>
#include <string>

#include "base/Progress.h"
#include "platform/Color.h"
#include "platform/FontDescription.h"

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Warning, Information, Question, Exclamation, Stop };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Options of the file dialogs; combine with |.
namespace FileDialogOption {
inline constexpr unsigned FileMustExist = 1u << 0;
inline constexpr unsigned PathMustExist = 1u << 1;
inline constexpr unsigned HideReadOnly = 1u << 2;
inline constexpr unsigned OverwritePrompt = 1u << 3;
}

struct FileDialogRequest {
    bool open = true;               // open dialog; false: save dialog
    std::string filter;             // "Text (*.x)|*.x|All (*.*)|*.*||", pairs of caption and pattern
    std::string defaultExtension;   // appended to a chosen name without extension; without the dot
    std::string initialFile;        // full path or name shown at first; may be empty
    std::string initialDirectory;   // may be empty
    unsigned options = 0;           // FileDialogOption flags
    // A check box under the file name (empty: none), showing *checked at first; when a file is
    // chosen its state is written back to *checked, which must not be null then.
    std::string checkBox;
    bool* checked = nullptr;
};

// A font as the chooser shows and returns it. font.Height() is in screen pixels while the
// chooser is open (callers convert from and to logical units); pointSizeTenths is the size the
// user picked, in tenths of a point.
struct FontChoice {
    FontDescription font;
    int pointSizeTenths = 0;
    Color color = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // A message box. text, caption and detail are what a person reads, in UTF-8 (paths as they
    // are; document text, such as an object's name, through CodePageToUtf8). An empty caption
    // shows the application title. detail, when not empty, is
    // the failure's own account (a path, the system's error text, the line that stopped a read),
    // shown as secondary text under the system's message. Returns the button pressed; a box with
    // one OK button returns Ok.
    virtual MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                                  MessageIcon icon, const std::string& detail = {}) = 0;

    // The chosen full path, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;

    // The font chooser for screen fonts with colour and effects; nothing on Cancel.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;

    // The colour chooser; nothing on Cancel.
    virtual std::optional<Color> ChooseColor(Color initial) = 0;

    // The wait cursor; calls nest and every Begin is paired with one End (use WaitCursor).
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // The progress of long work named by caption (message text), shown while the returned sink lives and only
    // once the work is expected to last longer than ProgressShowAfter; where a person can stop
    // the work (a Cancel button) the sink answers stop after they did.
    virtual std::unique_ptr<Progress> ShowProgress(const std::string& caption) = 0;
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(Host& host) : host(host) { host.BeginWaitCursor(); }
    ~WaitCursor() { host.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host& host;
};
