#pragma once
// Host services: every question the core asks a person goes through this interface, so the same
// command code runs in a window, in batch mode and in tests.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/FontDescription.h"

class Axis;
class AxisTitle;
class Trace;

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
};

// A font as the chooser shows and returns it. font.Height() is in screen pixels while the
// chooser is open (callers convert from and to logical units); pointSizeTenths is the size the
// user picked, in tenths of a point.
struct FontChoice {
    FontDescription font;
    int pointSizeTenths = 0;
    Color color = 0;
};

// What the Error Bar dialog shows: the name parts (no directory) of the trace's data file and of
// the error file, the error file's column count (its list holds "1" ... columnCount) and the
// selected column, from 1 (0: no entry selected, the point numbers). Returned, remove tells that
// "Remove Error Bars" ended the dialog.
struct ErrorBarChoice {
    std::string dataFileName;
    std::string errorFileName;  // empty without an error file
    int columnCount = 0;
    int column = 0;
    bool remove = false;
};

// "Change Error File" of the Error Bar dialog: asks for the file itself and returns what the
// dialog shows next, or nothing when the dialog keeps its error file.
using ErrorBarChange = std::function<std::optional<ErrorBarChoice>()>;

class Host {
public:
    virtual ~Host() = default;

    // A message box. An empty caption shows the application title. Returns the button pressed;
    // a box with one OK button returns Ok.
    virtual MessageAnswer Message(const std::string& text, const std::string& caption,
                                  MessageButtons buttons, MessageIcon icon) = 0;

    // The chosen full path, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;

    // The font chooser for screen fonts with colour and effects; nothing on Cancel.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;

    // The colour chooser; nothing on Cancel.
    virtual std::optional<Color> ChooseColor(Color initial) = 0;

    // Format dialogs on page objects. Each edits the object as the person confirms (or a copy
    // that it assigns on OK) and returns false when the dialog was cancelled, leaving the object
    // as it was.
    virtual bool FormatAxes(Axis& axis) = 0;       // "Format Axes"
    virtual bool FormatTicks(Axis& axis) = 0;      // "Format Ticks and Labels"
    virtual bool FormatTitle(AxisTitle& title) = 0;
    virtual bool FileSettings(Trace& trace) = 0;   // the trace's data settings
    virtual bool LineSettings(Trace& trace) = 0;   // line type, width, colour and symbol
    // The choosers over names (already sorted, none empty): Select Data Set lists traces,
    // Select Axis axes. The chosen name, or nothing on Cancel or OK without a selection.
    virtual std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) = 0;
    virtual std::optional<std::string> SelectAxis(const std::vector<std::string>& names) = 0;
    // The Format Object dialog: one of names (the page objects) chosen, or nothing on Cancel.
    virtual std::optional<std::string> ChooseObject(const std::vector<std::string>& names) = 0;
    // The Error Bar dialog opened on initial; its "Change Error File" button calls change. The
    // dialog's last state with the chosen column (0 <= column <= columnCount) on OK or "Remove
    // Error Bars"; nothing on Cancel.
    virtual std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change) = 0;

    // The wait cursor; calls nest and every Begin is paired with one End (use WaitCursor).
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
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
