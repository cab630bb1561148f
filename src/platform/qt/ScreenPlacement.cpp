/*
 * Fits a window's rectangle into an available area and uses that to centre a window on the
 * pointer's screen, doing nothing without a screen or a usable area.
 */
#include "platform/qt/ScreenPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect WholeOn(const QRect& window, const QRect& available)
{
    QRect target = window;
    target.setSize(target.size().boundedTo(available.size()));
    // Shrinking first keeps the upper limit from falling below the lower one. QRect's right() is
    // left + width - 1, hence the + 1.
    target.moveLeft(std::clamp(target.left(), available.left(), available.right() + 1 - target.width()));
    target.moveTop(std::clamp(target.top(), available.top(), available.bottom() + 1 - target.height()));
    return target;
}

void PlaceOnPointerScreen(QWidget& window, int frameMargin)
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry().adjusted(frameMargin, frameMargin, -frameMargin, -frameMargin);
    if (available.isEmpty())
        return;
    QRect target(QPoint(0, 0), window.size());
    target.moveCenter(available.center());
    target = WholeOn(target, available);
    window.setGeometry(target);
}
