/*
 * Turns the database's busy-wait states into feedback on screen: one observer sets cursor and
 * message at the start, keeps events moving during the wait, and undoes both at the end.
 */
#include "BusyWaitDisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStatusBar>

QString BusyWaitText()
{
    return QStringLiteral("Warte auf die Datenbank …");
}

void ShowBusyWaits(TSqliteDatabase &database, QStatusBar &statusBar)
{
    // Becomes null once the status bar is destroyed; the cursor and event handling then go on
    // without the message.
    QPointer<QStatusBar> bar(&statusBar);
    database.SetBusyWaitObserver([bar](TSqliteDatabase::TBusyWait state) {
        switch (state) {
        case TSqliteDatabase::TBusyWait::Begins:
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // A message of the status bar hides the entry count until it is
            // cleared; the count itself stays as it is.
            if (bar) {
                bar->showMessage(BusyWaitText());
                bar->repaint();
            }
            // Handling a click or key here could start another command inside the statement that
            // still waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            break;
        case TSqliteDatabase::TBusyWait::GoesOn:
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            break;
        case TSqliteDatabase::TBusyWait::Ends:
            // Qt stacks override cursors, so each Begins needs its Ends, or the wait cursor stays.
            QGuiApplication::restoreOverrideCursor();
            if (bar)
                bar->clearMessage();
            break;
        }
    });
}
