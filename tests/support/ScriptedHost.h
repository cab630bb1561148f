#pragma once
// A host for tests: records every message and answers questions and choosers from scripts given
// in advance. A question without a scripted answer fails the test and is answered Cancel/No.
// The object dialogs are scripted by ScriptedDialogs.
#include <cstdint>
#include <deque>
#include <map>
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
        std::string detail;
    };

    // Scripts, consumed in order.
    std::deque<MessageAnswer> answers;                    // for boxes with more than an OK button
    std::deque<std::optional<std::string>> files;         // for ChooseFile
    std::deque<bool> checks;                              // its check box's state on a choice
    std::deque<std::optional<FontChoice>> fonts;          // for ChooseFont
    std::deque<std::optional<Color>> colors;              // for ChooseColor

    // What was asked.
    std::vector<Shown> messages;
    std::vector<FileDialogRequest> fileRequests;  // checked is not kept: it points into the caller
    std::vector<bool> checksShown;                 // *checked as each check box was shown
    std::vector<FontChoice> fontRequests;
    int waitCursorDepth = 0;
    int waitCursorShown = 0;
    // Progress: the caption of every sink asked for, and the reports made to them (each with the
    // index of its sink in progressCaptions); after progressStopAfter reports the sinks answer
    // stop (never when negative), and a sink captioned progressStopCaption answers stop at once.
    struct ProgressReport {
        size_t sink;
        int64_t done;
        int64_t total;
    };
    std::vector<std::string> progressCaptions;
    std::vector<ProgressReport> progressReported;
    int progressReports = 0;
    int progressStopAfter = -1;
    std::string progressStopCaption;

    MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                          MessageIcon icon, const std::string& detail = {}) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
    std::optional<Color> ChooseColor(Color initial) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    std::unique_ptr<Progress> ShowProgress(const std::string& caption) override;

    // Expects the reports of every sink told anything to rise to its total, which is
    // totals[its caption], and every caption of totals to have such a sink.
    void ExpectProgressRisingTo(const std::map<std::string, int64_t>& totals) const;
};
