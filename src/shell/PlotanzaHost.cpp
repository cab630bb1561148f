#include "shell/PlotanzaHost.h"

#include "model/Messages.h"
#include "view/ChooserDialogs.h"

PlotanzaHost::PlotanzaHost() : QtHost(LoadString(MessageId::AppTitle)) {}

std::optional<std::string> PlotanzaHost::SelectDataSet(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::SelectDataSet, names, Owner());
}

std::optional<std::string> PlotanzaHost::SelectAxis(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::SelectAxis, names, Owner());
}

std::optional<std::string> PlotanzaHost::ChooseObject(const std::vector<std::string>& names)
{
    return RunChooser(ChooserDialog::Kind::FormatObject, names, Owner());
}
