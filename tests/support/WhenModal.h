#pragma once

// For tests that open a modal dialog: exec() does not return until the
// dialog closes, so what the test does with it must be queued beforehand.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `inspect` on the modal widget once it is shown, from the event loop
// of the dialog's exec(); polls until then, however long that takes.
inline void WhenModal(std::function<void(QWidget *)> inspect)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            inspect(modal);
        }
    });
    timer->start();
}
