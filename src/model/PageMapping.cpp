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

double DevicePixelsPerInchX(const DeviceContext& dc)
{
    const int size = dc.GetDeviceCaps(DeviceCap::HorzSize);
    return size > 0 ? dc.GetDeviceCaps(DeviceCap::HorzRes) * 25.4 / size : dc.GetDeviceCaps(DeviceCap::LogPixelsX);
}

double DevicePixelsPerInchY(const DeviceContext& dc)
{
    const int size = dc.GetDeviceCaps(DeviceCap::VertSize);
    return size > 0 ? dc.GetDeviceCaps(DeviceCap::VertRes) * 25.4 / size : dc.GetDeviceCaps(DeviceCap::LogPixelsY);
}
