/*
 * Lets code that knows only the LabelHost interface question the user through Qt; each call
 * returns once its dialog is closed.
 */
#pragma once
// The label editor's questions as Qt dialogs, modal to parent.
#include "label/doc/LabelHost.h"

class QWidget;

namespace label {

class QtLabelHost : public LabelHost {
public:
    explicit QtLabelHost(QWidget* parent) : parent(parent) {}

    MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                          MessageIcon icon, const std::string& detail) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
    std::optional<int> ChooseAngle(int initial) override;
    std::optional<double> ChooseShift(double initial) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;

private:
    // Not owned, and may be null: dialogs then have no parent window and font sizes assume 96 dpi.
    QWidget* parent;
};

}  // namespace label
