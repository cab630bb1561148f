/*
 * Maps five inches at once: at 96 pixels per inch, 5000 units span 480 pixels, and the negative
 * window extent turns y up.
 */
#include "model/PageMapping.h"

#include "platform/DeviceContext.h"

void SetPageMapping(DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY, Point origin)
{
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(5000, -5000);
    dc.SetViewportExt(int(5.0 * pixelsPerInchX), int(5.0 * pixelsPerInchY));
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(origin.x, origin.y);
}
