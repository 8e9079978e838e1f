/*
 * Sends synthetic mouse moves, leaves and left clicks to a widget through sendEvent, so its
 * handlers have run before the helper returns, with no real cursor and no event loop needed.
 */
#pragma once

// Pointer events as the platform delivers them to a label.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace LabelEvents {

inline void move(QWidget &w, const QPoint &pos = QPoint(3, 3))
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w.mapToGlobal(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

inline void leave(QWidget &w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &e);
}

// Press and release points are separate, so a caller can press on the widget and let go elsewhere.
inline void click(QWidget &w, const QPoint &pos = QPoint(3, 3),
                  const QPoint &releaseAt = QPoint(3, 3))
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(w.mapToGlobal(pos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    // On release the left button is the one that changed but is no longer held, hence Qt::NoButton
    // for the held buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(releaseAt),
                        QPointF(w.mapToGlobal(releaseAt)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
}

} // namespace LabelEvents
