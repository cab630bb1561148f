#pragma once
// For widget tests: acts on the next modal dialog once it is shown, polling the event loop, so a
// test can answer a dialog that the code under test opens and waits for.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void WhenModalShown(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// Calls act with the next modal widget of type T once it is in front.
template <class T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*shown);
        }
    });
    timer->start();
}
