/*
 * Gives the Qt host the application title from the message texts.
 */
#include "shell/PlotanzaHost.h"

#include "model/Messages.h"

PlotanzaHost::PlotanzaHost() : QtHost(LoadString(MessageId::AppTitle)) {}
