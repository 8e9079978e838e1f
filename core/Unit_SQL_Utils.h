#pragma once

#include "entries/PlanOrdering.h"
#include "rpxdb/Benutzer.h"
#include "rpxdb/PlanIds.h"
#include "rpxdb/RpxTables.h"
#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"
#include "transfer/PlanTransfer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the converter does with the successor's database: list its users,
// number new rows, insert the listed entries as plan rows of one user. It only
// reads and inserts; it never creates a table or changes or deletes a row.
// Every error of the database arrives as ESqliteError: a German cause, then
// SQLite's own text. A missing table or column is named as such
// (SchemaDiagnosis.h). The work itself lives in files named for their jobs:
// PlanIds (numbering), PresentEntries (what the user already has) and
// PlanTransfer (the inserting).

using TUserReceiver = std::function<void(const QString &benutzerId, const QString &name)>;

// Hands every (Benutzer_ID, Name) of tab_benutzer to `receiver`, in the order
// the database returns them; NULL reads as the empty text.
void ReadUsers(TSqliteDatabase &connection, const TUserReceiver &receiver);
QList<TBenutzer> ReadUsers(TSqliteDatabase &connection);
