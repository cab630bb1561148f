#pragma once
// The editing view's window as the label core sees it: its client area, scroll bars, caret and
// clipboard. The Qt widget implements it; tests use a recording one.
#include <memory>
#include <string>

#include "platform/DeviceContext.h"

namespace label {

enum class ScrollBar { Horizontal, Vertical };

class WindowSurface {
public:
    virtual ~WindowSurface() = default;

    // A context on the screen for measuring text: plain pixel coordinates (MM_TEXT), the device
    // caps of the screen (its physical size), zero origins. Callers restore any state they change.
    virtual DeviceContext& ScreenContext() = 0;
    // The client area in pixels.
    virtual Size ClientSize() const = 0;
    // A scroll bar with range 0..maximum at position; maximum 0 hides the bar.
    virtual void SetScrollBar(ScrollBar bar, int maximum, int position) = 0;
    // Marks a part of the client area (pixels) or all of it for painting.
    virtual void Invalidate(const Rect& client) = 0;
    virtual void InvalidateAll() = 0;
    // Paints the invalid part at once.
    virtual void UpdateNow() = 0;

    // The caret: created hidden; ShowCaret and HideCaret nest (a caret hidden twice needs two
    // shows).
    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(Point client) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;

    // Empties the clipboard and gives it text (Windows-1252); false when the clipboard could not
    // be opened.
    virtual bool SetClipboardText(const std::string& text) = 0;
};

}  // namespace label
