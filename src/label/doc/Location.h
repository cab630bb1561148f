#pragma once
// A label object's position: its top-left corner in inches, x from the left edge of the scrollable
// area, y upwards from the bottom edge of the view's client area as it was when the view's
// windowHeight was taken. Label objects have no owner: the one editing view is passed to every
// operation that needs its device.
#include "base/CObject.h"

namespace label {

class Location : public CObject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: x and y as raw single floats (8 bytes); a stream ending inside them keeps the
    // bytes read.
    void Serialize(Archive& ar) override;

    // Copies x and y.
    virtual void AssignLocation(const Location& source);

    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace label
