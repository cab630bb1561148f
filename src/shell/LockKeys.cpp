/*
 * Asks the X server for three named keyboard indicators and reports them as off where there is no
 * X display.
 */
#include "shell/LockKeys.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>

namespace {
bool Indicator(Display* display, const char* name)
{
    Bool on = False;
    // True looks the atom up without creating it; an unknown name gives None and reads as off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}
}

LockKeyState CurrentLockKeys()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    return {Indicator(display, "Caps Lock"), Indicator(display, "Num Lock"), Indicator(display, "Scroll Lock")};
}
