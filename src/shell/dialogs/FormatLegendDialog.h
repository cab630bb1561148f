#pragma once
// Format Legend: the graph's traces with a check box each (checked: listed), in row order (the
// listed ones first, as the legend shows them), moved with Up and Down; the legend's font
// (Font..., the host's chooser), its frame and its size in percent (what its handles change).
#include <QDialog>
#include <optional>

#include "document/DocumentDialogs.h"

class Host;
class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

class FormatLegendDialog : public QDialog {
public:
    FormatLegendDialog(const LegendFormat& initial, Host& host, QWidget* parent);

    const std::optional<LegendFormat>& Confirmed() const { return confirmed; }
    QListWidget& Traces() const { return *list; }

    void accept() override;

private:
    void Move(int by);
    void ChooseFont();

    Host& host;
    LegendFormat working;
    QListWidget* list;
    QCheckBox* frame;
    QSpinBox* size;
    QLabel* fontText;
    std::optional<LegendFormat> confirmed;
};
