#pragma once
// The page mapping shared by every view and by printing: 1000 logical units per inch, y up,
// the page's bottom-left corner at origin (device pixels).
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

// Logical units per inch of the page mapping.
inline constexpr double PageUnitsPerInch = 1000.0;

// Anisotropic mapping with window extent (5000, -5000) and viewport extent
// (trunc(5 * pixelsPerInchX), trunc(5 * pixelsPerInchY)); the pixels per inch include any view
// scale.
void SetPageMapping(DeviceContext& dc, double pixelsPerInchX, double pixelsPerInchY, Point origin);
