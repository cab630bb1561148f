#pragma once
// The label editor's host for tests: records every message and answers the dialogs from scripts
// given in advance; a dialog without a scripted answer is cancelled.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "label/doc/LabelHost.h"

class ScriptedLabelHost : public label::LabelHost {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
        std::string detail;
    };

    std::deque<MessageAnswer> answers;              // for boxes with more than an OK button
    std::deque<std::optional<FontChoice>> fonts;
    std::deque<std::optional<int>> angles;
    std::deque<std::optional<double>> shifts;
    std::deque<std::optional<std::string>> files;

    std::vector<Shown> messages;
    std::vector<FontChoice> fontRequests;  // what the font chooser was opened with
    std::vector<int> angleRequests;
    std::vector<double> shiftRequests;

    MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                          MessageIcon icon, const std::string& detail) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
    std::optional<int> ChooseAngle(int initial) override;
    std::optional<double> ChooseShift(double initial) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
};
