#pragma once
// The editing view's window in batch mode: no window at all. The screen is a fixed 96 pixels per
// inch (1920 x 1080 pixels, 508 x 286 mm), so a label lays out the same on every machine; the
// client area has the size given; painting, the caret and the scroll bars go nowhere and the
// clipboard is refused.
#include <memory>

#include "label/doc/WindowSurface.h"
#include "platform/qt/QtDeviceContext.h"

namespace label {

class BatchSurface : public WindowSurface {
public:
    explicit BatchSurface(Size client);

    static DeviceCaps Caps();

    DeviceContext& ScreenContext() override { return *screen; }
    Size ClientSize() const override { return client; }
    void SetScrollBar(ScrollBar, int, int) override {}
    void Invalidate(const Rect&) override {}
    void InvalidateAll() override {}
    void UpdateNow() override {}
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void SetCaretPos(Point) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    bool SetClipboardText(const std::string&) override { return false; }

private:
    Size client;
    std::unique_ptr<QtDeviceContext> screen;
};

}  // namespace label
