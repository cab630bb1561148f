/*
 * Gives batch runs fixed screen metrics and a one-pixel context that carries them.
 */
#include "label/ui/BatchSurface.h"

namespace label {

DeviceCaps BatchSurface::Caps()
{
    DeviceCaps caps;
    caps.horzRes = 1920;
    caps.vertRes = 1080;
    // 1920 / 96 * 25.4 is 508; 1080 / 96 * 25.4 is 285.75, rounded up.
    caps.horzSize = 508;
    caps.vertSize = 286;
    caps.logPixelsX = caps.logPixelsY = 96;
    return caps;
}

BatchSurface::BatchSurface(Size client) : client(client), screen(std::make_unique<QtDeviceContext>(Size{1, 1}, Caps()))
{
}

}  // namespace label
