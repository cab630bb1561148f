/*
 * Derives the four resize handles from bounds on each call, so hit testing and the selection
 * picture use the same squares and no handle position has to be kept in step. A hit leaves its
 * grab point in grabPoint until the next hit.
 */
#include "model/scaleableobject.h"

#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"

const RuntimeClass& scaleableobject::Class()
{
    static const RuntimeClass c{"scaleableobject", 0, &CreateObject<scaleableobject>};
    return c;
}

std::array<scaleableobject::Handle, 4> scaleableobject::Handles() const
{
    const Rect& b = bounds;
    // Integer halving rounds down: with left 10 and right 31, cx is 20 and the top handle spans x
    // 17 to 23.
    const int cx = b.left + (b.right - b.left) / 2;
    const int cy = b.top + (b.bottom - b.top) / 2;
    const int h = HandleSize / 2;
    return {{
        {{cx - h, b.top, cx + h, b.top + HandleSize}, {cx, b.top}},
        {{cx - h, b.bottom - HandleSize, cx + h, b.bottom}, {cx, b.bottom}},
        {{b.left, cy - h, b.left + HandleSize, cy + h}, {b.left, cy}},
        {{b.right - HandleSize, cy - h, b.right, cy + h}, {b.right, cy}},
    }};
}

bool scaleableobject::HitHandle(Point point)
{
    // Where small bounds make squares overlap, the earlier handle wins; a miss leaves grabPoint as
    // it was.
    for (const Handle& handle : Handles()) {
        if (RectContains(handle.square, point)) {
            grabPoint = handle.grab;
            return true;
        }
    }
    return false;
}

bool scaleableobject::DrawSelection(DeviceContext& dc, Rect& outline)
{
    outline = bounds;
    const int saved = dc.SaveDC();
    dc.SetROP2(RasterOp::CopyPen);
    dc.SelectPen(Stock::BlackPen());
    // The null brush keeps the frame from painting over the object inside it.
    dc.SelectBrush(Stock::NullBrush());
    dc.Rectangle(bounds.left, bounds.top, bounds.right, bounds.bottom);
    for (const Handle& handle : Handles())
        dc.PatBlt(handle.square.left, handle.square.top, HandleSize, HandleSize, PatternOp::Blackness);
    dc.RestoreDC(saved);
    return true;
}

bool scaleableobject::InvalidateSelection(DeviceContext&)
{
    // Without an owner view or document no repaint is requested, yet the result is still true.
    if (owner && owner->GetDocument())
        owner->GetDocument()->UpdateAllViews(UpdateHint::Object, this);
    return true;
}

void scaleableobject::AssignScaleable(const scaleableobject& source) { AssignVisible(source); }
