#pragma once

#include "PlanOrdering.h"
#include "PlanTransfer.h"
#include "ProgramTexts.h"
#include "SqliteDatabase.h"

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

// The successor's tables and columns the converter relies on.
namespace RpxTables {
inline const QString Benutzer = QStringLiteral("tab_benutzer");
inline const QString Plan = QStringLiteral("tab_plan");
inline const QString PlanId = QStringLiteral("Plan_ID");
inline const QString PlanIdPrefix = QStringLiteral("PL");
} // namespace RpxTables

struct TBenutzer
{
    QString BenutzerID;
    QString Name;
    bool operator==(const TBenutzer &) const = default;
};

using TUserReceiver = std::function<void(const QString &benutzerId, const QString &name)>;

// Hands every (Benutzer_ID, Name) of tab_benutzer to `receiver`, in the order
// the database returns them; NULL reads as the empty text.
void ReadUsers(TSqliteDatabase &connection, const TUserReceiver &receiver);
QList<TBenutzer> ReadUsers(TSqliteDatabase &connection);

// The next id of `table`: `prefix` followed by one more than the highest
// number found in `column`, zero-padded to at least six digits ("PL000042").
// The number of an id is what is left after removing every leading character
// that occurs in `prefix`, read as SQLite's CAST to INTEGER reads it, so
// "LP000050" counts as 50 and "XY000900" as 0. An empty table gives number 1;
// a number above 999999 keeps all its digits.
QString NewPrefixedID(TSqliteDatabase &connection, const QString &prefix, const QString &table,
                      const QString &column);

// Inserts one tab_plan row per row of `rows`, in list order, for the user
// `benutzerId`; each row holds the seven cells of an entry (Datum, Schicht,
// Dienstzeit, Pause, Taetigkeit, Stunden, Bemerkung), a missing cell is the
// empty text. What it returns, reports and throws is what TransferEntries on
// entries (PlanTransfer.h) does.
bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report);

// The window's transfer, without options. `insertedRows` receives the number
// of rows that stay in the database, also when an error is thrown.
bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, int *insertedRows = nullptr);
