#pragma once
// A host for tests: records every message and answers questions and dialogs from scripts given
// in advance. A question without a scripted answer fails the test and is answered Cancel/No.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"

class ScriptedHost : public Host {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    // Scripts, consumed in order.
    std::deque<MessageAnswer> answers;                    // for boxes with more than an OK button
    std::deque<std::optional<std::string>> files;         // for ChooseFile
    std::deque<std::optional<FontChoice>> fonts;          // for ChooseFont
    std::deque<std::optional<Color>> colors;              // for ChooseColor
    std::deque<std::optional<std::string>> objectChoices; // for ChooseObject
    std::deque<std::optional<std::string>> dataSets;      // for SelectDataSet
    std::deque<std::optional<std::string>> axisChoices;   // for SelectAxis
    std::vector<std::vector<std::string>> listsShown;     // the names each chooser listed

    // Format dialogs: each hook edits the object and returns false for Cancel; an unset hook
    // cancels. The names of the dialogs opened are kept in dialogs.
    std::function<bool(Axis&)> formatAxes, formatTicks;
    std::function<bool(AxisTitle&)> formatTitle;
    std::function<bool(Trace&)> fileSettings, lineSettings;
    // The Error Bar dialog: the hook gets what it shows and its "Change Error File" action.
    std::function<std::optional<ErrorBarChoice>(const ErrorBarChoice&, const ErrorBarChange&)> errorBars;
    std::vector<std::string> dialogs;

    // What was asked.
    std::vector<Shown> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FontChoice> fontRequests;
    int waitCursorDepth = 0;
    int waitCursorShown = 0;

    MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                          MessageIcon icon) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
    std::optional<Color> ChooseColor(Color initial) override;
    bool FormatAxes(Axis& axis) override { return Open("FormatAxes", formatAxes, axis); }
    bool FormatTicks(Axis& axis) override { return Open("FormatTicks", formatTicks, axis); }
    bool FormatTitle(AxisTitle& title) override { return Open("FormatTitle", formatTitle, title); }
    bool FileSettings(Trace& trace) override { return Open("FileSettings", fileSettings, trace); }
    bool LineSettings(Trace& trace) override { return Open("LineSettings", lineSettings, trace); }
    std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice& initial, const ErrorBarChange& change) override
    {
        dialogs.push_back("ErrorBars");
        return errorBars ? errorBars(initial, change) : std::nullopt;
    }
    std::optional<std::string> ChooseObject(const std::vector<std::string>& names) override;
    std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) override;
    std::optional<std::string> SelectAxis(const std::vector<std::string>& names) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    template <class T>
    bool Open(const char* dialog, const std::function<bool(T&)>& hook, T& object)
    {
        dialogs.push_back(dialog);
        return hook ? hook(object) : false;
    }
};
