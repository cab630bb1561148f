/*
 * Converts points, rectangles and lengths between logical units and device pixels. SetMode fixes
 * the extents or leaves them to the two extent setters, which run FixIsotropic in Isotropic mode;
 * the conversions then scale by the ratio of the extents through MulDiv and shift by the origins.
 * Both extents serve as divisors, so the setters, the HiMetric fallback and FixIsotropic keep them
 * from becoming zero. PointMapper copies a mapping's numbers when built, so it has to be built
 * again after the mapping changes.
 */
#include "platform/Mapping.h"

#include <cmath>
#include <cstdlib>
#include <limits>

int DeviceCaps::Get(DeviceCap cap) const
{
    switch (cap) {
    case DeviceCap::HorzRes: return horzRes;
    case DeviceCap::VertRes: return vertRes;
    case DeviceCap::HorzSize: return horzSize;
    case DeviceCap::VertSize: return vertSize;
    case DeviceCap::LogPixelsX: return logPixelsX;
    case DeviceCap::LogPixelsY: return logPixelsY;
    }
    return 0;
}

// The -1 for failure is also an ordinary result, so a caller cannot tell the two apart from the
// value alone.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * b;
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // Division truncates toward zero, so half or more left over moves the quotient one away from
    // zero: -7 * 1 / 2 gives -3, remainder -1, and becomes -4. The direction comes from the
    // operands because a quotient of 0 has lost its sign.
    if (2 * std::llabs(remainder) >= std::llabs(int64_t(c)))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

Mapping::Mapping(const DeviceCaps& caps) : caps(caps) {}

void Mapping::SetMode(MapMode newMode)
{
    mode = newMode;
    switch (mode) {
    case MapMode::Text:
        windowExt = {1, 1};
        viewportExt = {1, 1};
        break;
    case MapMode::HiMetric:
        // 100 units per millimetre of the device, y up.
        windowExt = {caps.horzSize * 100, caps.vertSize * 100};
        // The negative height turns y upwards. A device 210 mm and 2100 pixels wide gets 21000
        // units over 2100 pixels, 10 units per pixel.
        viewportExt = {caps.horzRes, -caps.vertRes};
        // A device that reports no size or resolution falls back to one unit per pixel, with y
        // down.
        if (windowExt.width == 0 || windowExt.height == 0 || viewportExt.width == 0 || viewportExt.height == 0) {
            windowExt = {1, 1};
            viewportExt = {1, 1};
        }
        break;
    case MapMode::Anisotropic:
        break;
    case MapMode::Isotropic:
        FixIsotropic();
        break;
    }
}

// In Isotropic mode the viewport extent already in force is shrunk again and does not grow back,
// so the viewport should be set after the window. With square pixels, window 100x100 and viewport
// 200x100 give viewport 100x100; changing the window to 200x100 then gives 100x50, not 200x100.
Size Mapping::SetWindowExt(Size ext)
{
    const Size previous = windowExt;
    if ((mode == MapMode::Anisotropic || mode == MapMode::Isotropic) && ext.width != 0 && ext.height != 0) {
        windowExt = ext;
        if (mode == MapMode::Isotropic)
            FixIsotropic();
    }
    return previous;
}

Size Mapping::SetViewportExt(Size ext)
{
    // In Isotropic mode this may be a shrunk extent rather than the one last passed in.
    const Size previous = viewportExt;
    if ((mode == MapMode::Anisotropic || mode == MapMode::Isotropic) && ext.width != 0 && ext.height != 0) {
        viewportExt = ext;
        if (mode == MapMode::Isotropic)
            FixIsotropic();
    }
    return previous;
}

Point Mapping::SetWindowOrg(Point org)
{
    const Point previous = windowOrg;
    windowOrg = org;
    return previous;
}

Point Mapping::SetViewportOrg(Point org)
{
    const Point previous = viewportOrg;
    viewportOrg = org;
    return previous;
}

Point Mapping::OffsetWindowOrg(int dx, int dy)
{
    return SetWindowOrg({windowOrg.x + dx, windowOrg.y + dy});
}

Point Mapping::OffsetViewportOrg(int dx, int dy)
{
    return SetViewportOrg({viewportOrg.x + dx, viewportOrg.y + dy});
}

PointMapper::Coordinate::Coordinate(int windowOrg, int viewportOrg, int viewportExt, int windowExt)
    : windowOrg(windowOrg), viewportOrg(viewportOrg), viewportExt(viewportExt), windowExt(windowExt)
{
    // Returning here leaves fast false, so Map never uses the default numerator and denominator.
    if (windowExt == 0 || viewportExt == std::numeric_limits<int>::min() || windowExt == std::numeric_limits<int>::min())
        return;
    // Map's remainder correction relies on a positive denominator. Viewport 600 over window -800
    // becomes -600 over 800, the same ratio.
    numerator = windowExt < 0 ? -int64_t(viewportExt) : int64_t(viewportExt);
    denominator = windowExt < 0 ? -int64_t(windowExt) : int64_t(windowExt);
    reciprocal = 1.0 / double(denominator);
    fast = true;
}

PointMapper::PointMapper(const Mapping& mapping)
    : horizontal(mapping.WindowOrg().x, mapping.ViewportOrg().x, mapping.ViewportExt().width, mapping.WindowExt().width),
      vertical(mapping.WindowOrg().y, mapping.ViewportOrg().y, mapping.ViewportExt().height, mapping.WindowExt().height)
{
}

Point Mapping::ToDevice(Point logical) const { return {XToDevice(logical.x), YToDevice(logical.y)}; }

// Rounding a linear function to the nearest integer, halves away from zero, keeps its order; what
// could break it is MulDiv's -1 for a quotient past 32 bits and a difference or sum that wraps.
bool Mapping::YMonotoneOn(int low, int high) const
{
    constexpr int64_t limit = int64_t(1) << 30;
    // The difference is linear in y, so its magnitude is greatest at one of the ends and checking
    // those covers the whole range.
    for (const int y : {low, high}) {
        const int64_t difference = int64_t(y) - windowOrg.y;
        if (std::llabs(difference) >= limit)
            return false;
        // The 64-bit product stays below 2^61. This quotient is truncated, at most one off the
        // rounded one, and the limit of 2^30 leaves ample room for that.
        if (std::llabs(difference * viewportExt.height / windowExt.height) + std::llabs(int64_t(viewportOrg.y)) >= limit)
            return false;
    }
    return true;
}

// Swaps the extents of ToDevice, but rounding makes it no exact inverse: at 100 pixels per 1000
// units, logical 54 maps to pixel 5, which maps back to 50.
Point Mapping::ToLogical(Point device) const
{
    return {MulDiv(device.x - viewportOrg.x, windowExt.width, viewportExt.width) + windowOrg.x,
            MulDiv(device.y - viewportOrg.y, windowExt.height, viewportExt.height) + windowOrg.y};
}

Rect Mapping::ToDevice(const Rect& logical) const
{
    const Point topLeft = ToDevice(Point{logical.left, logical.top});
    const Point bottomRight = ToDevice(Point{logical.right, logical.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Rect Mapping::ToLogical(const Rect& device) const
{
    const Point topLeft = ToLogical(Point{device.left, device.top});
    const Point bottomRight = ToLogical(Point{device.right, device.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// A short length can round to 0, such as 4 units at 100 pixels per 1000 units.
int Mapping::WidthToDevice(int logical) const { return std::abs(MulDiv(logical, viewportExt.width, windowExt.width)); }
int Mapping::HeightToDevice(int logical) const
{
    return std::abs(MulDiv(logical, viewportExt.height, windowExt.height));
}
int Mapping::WidthToLogical(int device) const { return std::abs(MulDiv(device, windowExt.width, viewportExt.width)); }
int Mapping::HeightToLogical(int device) const
{
    return std::abs(MulDiv(device, windowExt.height, viewportExt.height));
}

// Shrinks one viewport extent so that a logical unit covers the same length on the device along
// both axes (pixels need not be square: their size is HorzSize / HorzRes by VertSize / VertRes).
void Mapping::FixIsotropic()
{
    // Without complete device measurements pixels are taken as square.
    const bool physical = caps.horzRes > 0 && caps.vertRes > 0 && caps.horzSize > 0 && caps.vertSize > 0;
    const double pixelWidth = physical ? double(caps.horzSize) / caps.horzRes : 1.0;
    const double pixelHeight = physical ? double(caps.vertSize) / caps.vertRes : 1.0;
    const double unitWidth = std::fabs(double(viewportExt.width) / windowExt.width) * pixelWidth;
    const double unitHeight = std::fabs(double(viewportExt.height) / windowExt.height) * pixelHeight;
    const auto shrink = [](int extent, double factor) {
        const int shrunk = int(std::lround(extent * factor));
        // An extent rounded to 0 would later be a divisor, so it becomes 1 with the old sign,
        // which keeps the axis direction.
        return shrunk != 0 ? shrunk : (extent < 0 ? -1 : 1);
    };
    // Only the axis with the longer unit changes: viewport 200x-100 over window 100x100 with
    // square pixels has units 2 and 1, so the width is halved to 100.
    if (unitWidth > unitHeight)
        viewportExt.width = shrink(viewportExt.width, unitHeight / unitWidth);
    else if (unitHeight > unitWidth)
        viewportExt.height = shrink(viewportExt.height, unitWidth / unitHeight);
}
