#pragma once
// The label editor's own dialogs: "Text Angle" (101) and "Sub/superscript" (102). OK is refused
// with the framework's message while the edit does not hold a value in range; the dialog stays.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace label {

class ValueDialog : public QDialog {
    Q_OBJECT
public:
    // check: the value's refusal text, or empty when the text is accepted.
    ValueDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& note,
                const QString& initial, std::function<std::string(const std::string&)> check);
    QLineEdit* Edit() const { return edit; }
    void accept() override;

private:
    QLineEdit* edit;
    std::function<std::string(const std::string&)> check;
};

// The dialogs on a parent; nothing on Cancel.
std::optional<int> RunAngleDialog(QWidget* parent, int initial);
std::optional<double> RunShiftDialog(QWidget* parent, double initial);

}  // namespace label
