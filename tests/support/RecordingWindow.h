#pragma once
// The label editor's window for tests: a recording screen of exactly 96 pixels per inch, a client
// area of a given size, and a record of what the core asked of the window.
#include <optional>
#include <string>
#include <vector>

#include "label/doc/WindowSurface.h"
#include "support/RecordingDC.h"

class RecordingWindow : public label::WindowSurface {
public:
    explicit RecordingWindow(Size client);

    // 1920 x 960 pixels on 508 x 254 mm: 96.0 pixels per inch both ways.
    static DeviceCaps Caps();

    DeviceContext& ScreenContext() override { return screen; }
    Size ClientSize() const override { return client; }
    void SetScrollBar(label::ScrollBar bar, int maximum, int position) override;
    void Invalidate(const Rect& rect) override { invalidated.push_back(rect); }
    void InvalidateAll() override { invalidated.push_back({0, 0, client.width, client.height}); }
    void UpdateNow() override { ++updates; }
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override { caretCreated = false; }
    void SetCaretPos(Point point) override { caretPos = point; }
    void ShowCaret() override;
    void HideCaret() override { ++caretHidden; }
    bool SetClipboardText(const std::string& text) override;

    // A new client size (the core is told by OnSize).
    void Resize(Size size) { client = size; }
    bool CaretVisible() const { return caretCreated && caretHidden == 0; }

    struct Bar {
        int maximum = 0;
        int position = 0;
    };
    Bar horizontal, vertical;
    std::vector<Rect> invalidated;
    int updates = 0;
    bool caretCreated = false;
    int caretHidden = 0;
    Size caretSize;
    Point caretPos;
    std::optional<std::string> clipboard;  // the last text given
    bool clipboardFails = false;           // the clipboard cannot be opened

private:
    RecordingDC screen;
    Size client;
};
