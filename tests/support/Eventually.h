#pragma once
// Waiting in widget tests for what the event loop brings (file notifications, timers).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the event loop until done holds, at most milliseconds; whether it holds.
inline bool Eventually(const std::function<bool()>& done, int milliseconds = 3000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
