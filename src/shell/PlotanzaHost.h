#pragma once
// The host of the desktop program: the Qt host's messages and choosers, with the program's own
// object dialogs.
#include "platform/qt/QtHost.h"

class PlotanzaHost : public QtHost {
public:
    PlotanzaHost();

    // The format dialogs and the Error Bar dialog come with issue 11; until then they are not
    // shown and the commands that need them end as if cancelled.
    bool FormatAxes(Axis&) override { return false; }
    bool FormatTicks(Axis&) override { return false; }
    bool FormatTitle(AxisTitle&) override { return false; }
    bool FileSettings(Trace&) override { return false; }
    bool LineSettings(Trace&) override { return false; }
    std::optional<ErrorBarChoice> ErrorBars(const ErrorBarChoice&, const ErrorBarChange&) override
    {
        return std::nullopt;
    }
    // The choosers Select Data Set (550), Select Axis (600) and Format Object (1200).
    std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) override;
    std::optional<std::string> SelectAxis(const std::vector<std::string>& names) override;
    std::optional<std::string> ChooseObject(const std::vector<std::string>& names) override;
};
