#pragma once
// The object dialogs of the desktop program. The choosers Select Data Set (550), Select Axis
// (600) and Format Object (1200) are the page view's; the format dialogs, the Error Bar dialog
// and the analysis dialogs come with issue 11: until then they are not shown and the commands
// that need them end as if cancelled.
#include "document/BatchDialogs.h"

class PlotanzaDialogs : public BatchDialogs {
public:
    std::optional<std::string> SelectDataSet(const std::vector<std::string>& names) override;
    std::optional<std::string> SelectAxis(const std::vector<std::string>& names) override;
    std::optional<std::string> ChooseObject(const std::vector<std::string>& names) override;
};
