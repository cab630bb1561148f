#pragma once
// Drawing of an axis's tick marks and labels in logical units (1/1000 inch, y up), from the
// walks of TickLayout. The axis's scale must be current (ComputeScale).
class Axis;
class DeviceContext;

// The marks, with the selected pen: each from its point on the axis, in the direction tickAngle,
// majorLength or minorLength long; marks before the origin are left out.
void DrawTicks(const Axis& axis, DeviceContext& dc);
// The labels, when showLabels is set, in the label font and colour (both reselected after):
// beside a vertical axis vertically centred, left-aligned when labelOffsetX > 0 and
// right-aligned otherwise; along other axes horizontally centred, standing on the reference
// point when labelOffsetY > 0 and hanging from it otherwise. A log axis without a label (its
// range holds no major value, 2 to 8) labels its minor marks that are drawn instead, with their
// values (2, 3 ... 8) in the label format, so that it is never without numbers.
void DrawLabels(const Axis& axis, DeviceContext& dc);
