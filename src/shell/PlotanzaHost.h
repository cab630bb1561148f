#pragma once
// The host of the desktop program: the Qt host's messages and choosers, captioned with the
// application title.
#include "platform/qt/QtHost.h"

class PlotanzaHost : public QtHost {
public:
    PlotanzaHost();
};
