#pragma once
// A page object that can be resized by dragging one of four 6 x 6 pixel handles lying inside
// its bounds at the middle of each side.
#include <array>

#include "model/visibleobject.h"

class scaleableobject : public visibleobject {
public:
    static constexpr int HandleSize = 6;  // device pixels

    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: exactly the visibleobject record.

    // Tests the handles top, bottom, left, right; on the first hit stores its grab point.
    bool HitHandle(Point point) override;
    // Frames bounds with the black pen and fills the handles black; the view has set plain
    // device coordinates.
    bool DrawSelection(DeviceContext& dc, Rect& outline) override;
    // Asks the document to repaint this object in all views.
    bool InvalidateSelection(DeviceContext& dc) override;
    virtual void AssignScaleable(const scaleableobject& source);

    // The handle squares (client pixels) in hit-test order: top, bottom, left, right.
    struct Handle {
        Rect square;
        Point grab;
    };
    std::array<Handle, 4> Handles() const;

    Point grabPoint;  // grab point of the handle hit last (client pixels); not stored
};
