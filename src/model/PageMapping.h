#pragma once
// The page mapping shared by every view and by printing: 1000 logical units per inch, y up,
// the page's bottom-left corner at origin (device pixels).
#include "platform/Geometry.h"

class DeviceContext;

// Logical units per inch of the page mapping.
inline constexpr double PageUnitsPerInch = 1000.0;

// Anisotropic mapping with window extent (5000, -5000) and viewport extent
// (trunc(5 * pixelsPerInchX), trunc(5 * pixelsPerInchY)); the pixels per inch include any view
// scale.
void SetPageMapping(DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY, Point origin);

// Pixels per inch of a device from its resolution and size: HORZRES * 25.4 / HORZSIZE and
// VERTRES * 25.4 / VERTSIZE; the logical resolution when the size is not known.
double DevicePixelsPerInchX(const DeviceContext& dc);
double DevicePixelsPerInchY(const DeviceContext& dc);
