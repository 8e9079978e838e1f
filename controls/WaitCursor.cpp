#include "WaitCursor.h"

#include <QApplication>
#include <QWidget>

TWaitCursor::TWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The window system hides a dialog that has just closed only once the
    // event loop runs. Let it run once, without user input, then draw every
    // window: the dialog does not linger on screen while the work blocks the
    // loop, and the hourglass shows.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}

TWaitCursor::~TWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
