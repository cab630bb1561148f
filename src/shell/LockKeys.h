#pragma once
// The state of the keyboard's lock keys, for the status bar's indicators.
struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lock keys as the X server reports them; all off where the display is not an X server
// (Wayland, the offscreen platform), which gives no such report.
LockKeyState CurrentLockKeys();
