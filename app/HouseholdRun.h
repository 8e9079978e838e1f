#pragma once

#include "household/HouseholdTransfer.h"

#include <QString>

class QWidget;

// Runs the household engine off the UI thread, on a connection of its own
// to `databaseFile`, while a progress dialog over `parent` says „Ordner 3
// von 12 …“ and its „Abbrechen“ takes everything back until the commit. The
// window repaints meanwhile. Returns the report; throws what the engine
// throws, on the UI thread.
THouseholdReport RunHouseholdTransfer(QWidget *parent, const QString &databaseFile,
                                      const THousehold &household, const THouseholdOptions &options,
                                      const QList<TFolderPlan> &asked);
