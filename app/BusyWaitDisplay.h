#pragma once

#include "sqlite/SqliteDatabase.h"

class QStatusBar;

// "Warte auf die Datenbank …": what the status bar says while a statement
// waits for another program's lock on the database.
QString BusyWaitText();

// Shows every wait of `database` for a locked file: the wait cursor, and
// BusyWaitText() in `statusBar` until the wait ends; the window keeps drawing
// itself meanwhile (user input stays queued). The status bar may go before
// the database does.
void ShowBusyWaits(TSqliteDatabase &database, QStatusBar &statusBar);
