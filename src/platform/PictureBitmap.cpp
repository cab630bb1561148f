#include "platform/PictureBitmap.h"

namespace {
// Image pixels of the largest bitmap kept (64 MB at four bytes each): a picture zoomed beyond it
// is replayed as it is drawn, its work bounded by the picture's own limits.
constexpr int64_t MaxPixels = int64_t(16) << 20;

// Gives to the mapping of from, with the device origin moved to origin.
void CopyMapping(const DeviceContext& from, DeviceContext& to, Point origin)
{
    to.SetMapMode(from.GetMapMode());
    const Size window = from.GetWindowExt();
    const Size viewport = from.GetViewportExt();
    to.SetWindowExt(window.width, window.height);
    to.SetViewportExt(viewport.width, viewport.height);
    const Point windowOrg = from.GetWindowOrg();
    const Point viewportOrg = from.GetViewportOrg();
    to.SetWindowOrg(windowOrg.x, windowOrg.y);
    to.SetViewportOrg(viewportOrg.x - origin.x, viewportOrg.y - origin.y);
}

// Device pixels as logical units: the text mapping with zero origins.
void DeviceMapping(DeviceContext& dc)
{
    dc.SetMapMode(MapMode::Text);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
}
}  // namespace

void PictureBitmap::Draw(DeviceContext& dc, const Picture& picture, std::shared_ptr<const void> holder,
                         const Rect& into, const Rect& box, int angleTenths)
{
    Key wanted{std::move(holder), dc.LPtoDP(box).Normalized(), dc.LPtoDP(into), angleTenths, dc.GetMapping().Caps(),
               dc.PixelRatio()};
    const Rect device = wanted.device;
    if (device.IsEmpty())
        return;
    const double ratio = wanted.pixelRatio;
    if (double(device.Width()) * device.Height() * ratio * ratio > double(MaxPixels)) {
        Drop();
        picture.Play(dc, into, angleTenths);
        return;
    }
    if (!pixels || !(key == wanted)) {
        Drop();
        std::unique_ptr<DeviceContext> made = dc.CreateCompatibleDC(device.Width(), device.Height());
        CopyMapping(dc, *made, {device.left, device.top});
        picture.Play(*made, into, angleTenths);
        DeviceMapping(*made);
        pixels = std::move(made);
        key = std::move(wanted);
    }
    const int saved = dc.SaveDC();
    DeviceMapping(dc);
    dc.BitBlt(device.left, device.top, device.Width(), device.Height(), *pixels, 0, 0, BlitOp::SrcAnd);
    dc.RestoreDC(saved);
}
