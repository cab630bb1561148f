#pragma once
// A position on the page, in inches from the page's bottom-left corner, y up.
#include "base/CObject.h"

class PageView;

class Location : public CObject {
public:
    static const RuntimeClass& Class();
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    // Record: x and y as raw single floats (8 bytes); a stream ending inside them keeps the
    // bytes read.
    void Serialize(Archive& ar) override;

    // Copies x, y and owner.
    virtual void AssignLocation(const Location& source);

    float x = 0.0f;
    float y = 0.0f;
    PageView* owner = nullptr;  // the view displaying the object; not stored, not owned
};
