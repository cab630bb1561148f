#pragma once
// The View Scale dialog (117): "View scale factor:" (edit 171), a number from 0.1 to 10
// inclusive. OK with anything else keeps the dialog open with the range message.
#include <QDialog>
#include <optional>

class QLineEdit;

class ViewScaleDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr float MinimumScale = 0.1f;
    static constexpr float MaximumScale = 10.0f;

    ViewScaleDialog(float scale, QWidget* parent);

    // The scale confirmed with OK; nothing on Cancel.
    static std::optional<float> Ask(float scale, QWidget* parent);

    float Scale() const { return scale; }
    QLineEdit& Edit() { return *edit; }

    void accept() override;

private:
    QLineEdit* edit;
    float scale;
};
