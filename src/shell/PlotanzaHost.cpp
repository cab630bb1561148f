#include "shell/PlotanzaHost.h"

#include "model/Messages.h"

PlotanzaHost::PlotanzaHost() : QtHost(LoadString(MessageId::AppTitle)) {}

std::optional<std::string> PlotanzaHost::SelectDataSet(const std::vector<std::string>&) { return std::nullopt; }
std::optional<std::string> PlotanzaHost::SelectAxis(const std::vector<std::string>&) { return std::nullopt; }
std::optional<std::string> PlotanzaHost::ChooseObject(const std::vector<std::string>&) { return std::nullopt; }
