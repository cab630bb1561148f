#pragma once
// The modal dialogs of the analyses: Polynomial Fit (109), the fit dialog of the other models
// (110, captioned "Power Fit", "Exponential Fit" or "Gaussian Fit"), Smooth (112) and Error Bar
// (116). Each field is checked on OK with the framework's messages and keeps the dialog open,
// with the focus on the field, when refused.
#include <QDialog>
#include <optional>

#include "document/DocumentDialogs.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Under the model's controls, the fit options' check boxes (object names "statistics",
// "weights", "leastSquares" (not the polynomial's), "residuals", "bands") checked as
// initial.options says; "Weight by error bars" is enabled only with errorBars, and unchecked
// otherwise.
class FitDialog : public QDialog {
public:
    FitDialog(const FitRequest& initial, bool errorBars, QWidget* parent);

    const std::optional<FitRequest>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    FitRequest request;
    QLineEdit* order = nullptr;  // the polynomial's only
    QLineEdit* points;
    QLineEdit* start;
    QLineEdit* end;
    QButtonGroup* sampling;
    QCheckBox* statistics;
    QCheckBox* weights;
    QCheckBox* leastSquares = nullptr;  // not the polynomial's
    QCheckBox* residuals;
    QCheckBox* bands;
    int pointLimit;
    std::optional<FitRequest> confirmed;
};

class SmoothDialog : public QDialog {
public:
    SmoothDialog(int initial, int limit, QWidget* parent);

    const std::optional<int>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    int limit;
    QLineEdit* window;
    std::optional<int> confirmed;
};

class ErrorBarDialog : public QDialog {
public:
    ErrorBarDialog(const ErrorBarChoice& initial, const ErrorBarChange& change, QWidget* parent);

    const std::optional<ErrorBarChoice>& Confirmed() const { return confirmed; }

    void accept() override;

private:
    void Show();

    ErrorBarChoice choice;
    const ErrorBarChange& change;
    QLabel* errorFile;
    QComboBox* column;
    std::optional<ErrorBarChoice> confirmed;
};

// Reads an integer field within minimum .. maximum; nothing (after the refusal) otherwise.
std::optional<int> CheckedInteger(QDialog& dialog, QLineEdit& field, int minimum, int maximum);
// Reads an unsigned integer field (digits only) within minimum .. maximum; nothing (after the
// refusal) otherwise.
std::optional<int> CheckedUnsigned(QDialog& dialog, QLineEdit& field, int minimum, int maximum);
// Reads a number field within minimum .. maximum; nothing (after the refusal) otherwise.
std::optional<double> CheckedNumber(QDialog& dialog, QLineEdit& field, double minimum, double maximum);

// The largest X an analysis dialog accepts, either way from 0.
inline constexpr double XLimit = 1e100;

// An X range as typed; the end may lie below the start.
struct XRange {
    double start = 0.0;
    double end = 0.0;
};
// Reads the start and then the end field, each a number within -XLimit .. XLimit; nothing
// otherwise, after the refusal of the first field that is not.
std::optional<XRange> CheckedXRange(QDialog& dialog, QLineEdit& start, QLineEdit& end);
