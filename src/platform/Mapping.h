#pragma once
// Logical-to-device mapping of a drawing surface: window origin and extent in logical units,
// viewport origin and extent in device pixels. device = (logical - windowOrg) * viewportExt /
// windowExt + viewportOrg, rounded to the nearest integer with halves away from zero.
#include <cstdint>

#include "platform/Geometry.h"

enum class MapMode {
    Text,         // one logical unit per device pixel, y down
    Anisotropic,  // window and viewport extents chosen freely
    Isotropic,    // like Anisotropic, but the viewport extent is shrunk to keep units square
    HiMetric,     // 0.01 mm per logical unit, y up
};

enum class DeviceCap { HorzRes, VertRes, HorzSize, VertSize, LogPixelsX, LogPixelsY };

// What a device reports about itself. Resolutions in device pixels, sizes in millimetres.
struct DeviceCaps {
    int horzRes = 0;
    int vertRes = 0;
    int horzSize = 0;
    int vertSize = 0;
    int logPixelsX = 96;
    int logPixelsY = 96;

    int Get(DeviceCap cap) const;
    bool operator==(const DeviceCaps&) const = default;
};

// a * b / c with a 64-bit product, rounded to the nearest integer, halves away from zero.
// -1 when c is 0 or when the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

class Mapping {
public:
    // MapMode::Text with zero origins; HiMetric and Isotropic take their scale from caps.
    explicit Mapping(const DeviceCaps& caps);

    MapMode Mode() const { return mode; }
    // Text and HiMetric fix both extents; switching to Anisotropic or Isotropic keeps the
    // extents in force, Isotropic adjusting them at once. Origins are kept.
    void SetMode(MapMode newMode);

    // Extents apply only in Anisotropic and Isotropic mode and are ignored otherwise; an extent
    // with a zero component is ignored. Each setter returns the previous value.
    Size SetWindowExt(Size ext);
    Size SetViewportExt(Size ext);
    Point SetWindowOrg(Point org);
    Point SetViewportOrg(Point org);
    Point OffsetWindowOrg(int dx, int dy);
    Point OffsetViewportOrg(int dx, int dy);

    Size WindowExt() const { return windowExt; }
    Size ViewportExt() const { return viewportExt; }
    Point WindowOrg() const { return windowOrg; }
    Point ViewportOrg() const { return viewportOrg; }
    const DeviceCaps& Caps() const { return caps; }

    Point ToDevice(Point logical) const;
    // One coordinate of ToDevice.
    int XToDevice(int x) const { return MulDiv(x - windowOrg.x, viewportExt.width, windowExt.width) + viewportOrg.x; }
    int YToDevice(int y) const { return MulDiv(y - windowOrg.y, viewportExt.height, windowExt.height) + viewportOrg.y; }
    // True when YToDevice is monotone on low .. high: no product or sum there leaves 32 bits.
    bool YMonotoneOn(int low, int high) const;
    Point ToLogical(Point device) const;
    // Both corners converted; the result keeps the corners' order (not normalised).
    Rect ToDevice(const Rect& logical) const;
    Rect ToLogical(const Rect& device) const;

    // Lengths along one axis, without origins and sign: |length * viewportExt / windowExt|.
    int WidthToDevice(int logical) const;
    int HeightToDevice(int logical) const;
    int WidthToLogical(int device) const;
    int HeightToLogical(int device) const;

    // True when logical y grows upwards on the device.
    bool YUp() const { return (viewportExt.height < 0) != (windowExt.height < 0); }
    // Device pixels per logical unit along x and y, signed.
    double ScaleX() const { return double(viewportExt.width) / windowExt.width; }
    double ScaleY() const { return double(viewportExt.height) / windowExt.height; }

    bool operator==(const Mapping&) const = default;

private:
    void FixIsotropic();

    DeviceCaps caps;
    MapMode mode = MapMode::Text;
    Point windowOrg;
    Point viewportOrg;
    Size windowExt{1, 1};
    Size viewportExt{1, 1};
};

// Mapping::ToDevice of one mapping for many points, with the same results, most coordinates
// without a division: a product a * b below 2^50 in magnitude is divided by multiplying with the
// extent's reciprocal, whose truncated quotient is within one of the exact one, and is then
// corrected by its remainder; larger products, and extents that cannot be negated, go to MulDiv.
class PointMapper {
public:
    explicit PointMapper(const Mapping& mapping);

    Point ToDevice(Point logical) const { return {XToDevice(logical.x), YToDevice(logical.y)}; }
    int XToDevice(int x) const { return horizontal.Map(x); }
    int YToDevice(int y) const { return vertical.Map(y); }

private:
    // device = MulDiv(v - windowOrg, viewportExt, windowExt) + viewportOrg, with the extents'
    // signs moved so that windowExt > 0 (which leaves the rounded quotient as it is).
    struct Coordinate {
        Coordinate(int windowOrg, int viewportOrg, int viewportExt, int windowExt);
        int Map(int v) const
        {
            const int a = v - windowOrg;
            const int64_t product = int64_t(a) * numerator;
            constexpr int64_t exact = int64_t(1) << 50;
            if (!fast || product >= exact || product <= -exact)
                return MulDiv(a, viewportExt, windowExt) + viewportOrg;
            int64_t quotient = int64_t(double(product) * reciprocal);
            int64_t remainder = product - quotient * denominator;
            if (product >= 0) {
                if (remainder < 0)
                    --quotient, remainder += denominator;
                else if (remainder >= denominator)
                    ++quotient, remainder -= denominator;
            } else {
                if (remainder > 0)
                    ++quotient, remainder -= denominator;
                else if (remainder <= -denominator)
                    --quotient, remainder += denominator;
            }
            if (2 * (remainder < 0 ? -remainder : remainder) >= denominator)
                quotient += product < 0 ? -1 : 1;
            if (quotient > INT32_MAX || quotient < INT32_MIN)
                return -1 + viewportOrg;
            return int(quotient) + viewportOrg;
        }

        int windowOrg, viewportOrg, viewportExt, windowExt;
        int64_t numerator = 0;    // viewportExt, negated with windowExt when that is negative
        int64_t denominator = 1;  // |windowExt|
        double reciprocal = 1.0;  // 1 / denominator
        bool fast = false;        // false: every value goes to MulDiv
    };
    Coordinate horizontal, vertical;
};
