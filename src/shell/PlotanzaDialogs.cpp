#include "shell/PlotanzaDialogs.h"

#include <QApplication>

#include "view/ChooserDialogs.h"

std::optional<std::string> PlotanzaDialogs::SelectDataSet(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::SelectDataSet, names, QApplication::activeWindow());
}

std::optional<std::string> PlotanzaDialogs::SelectAxis(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::SelectAxis, names, QApplication::activeWindow());
}

std::optional<std::string> PlotanzaDialogs::ChooseObject(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::FormatObject, names, QApplication::activeWindow());
}
