#pragma once

#include "PlanOrdering.h"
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
// SQLite's own text. A missing table or column is named as such.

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

// What rpx-convert adds to a transfer; the window transfers with none of it.
struct TTransferOptions
{
    // A trial run: everything a transfer does (reading, numbering, every
    // INSERT with its constraints) inside its transaction, which is then
    // rolled back. The file stays as it was; the report and the errors are
    // those of a real run.
    bool DryRun = false;
    // Leaves out every entry the user already has: a plan row of the user
    // with the same Jahr, Monat, Tag and cells (Schicht, Dienstzeit1,
    // Pausen, Taetigkeit, Stunden, Bemerkung) and an empty Dienstzeit2. Each
    // such row stands for one entry, so a second run inserts nothing and a
    // run after a failed one completes it to what one clean run gives.
    bool SkipExisting = false;
    // Not empty: before the first row, a backup of the database to this
    // file, which must not exist yet (TSqliteDatabase::BackupTo). When it
    // fails, nothing is transferred.
    QString BackupFile;
};

// What a transfer did, or in a trial run what a real run would have done.
struct TTransferReport
{
    // The ids of the rows inserted, in insert order; after an error those
    // of the rows that stay.
    QStringList Ids;
    // Entries left out: already present, or with a Datum that does not read.
    int Skipped = 0;

    int Inserted() const noexcept { return int(Ids.size()); }
};

// Inserts one tab_plan row per row of `rows`, in list order, for the user
// `benutzerId`. Each row holds the seven cells of an entry (Datum, Schicht,
// Dienstzeit, Pause, Taetigkeit, Stunden, Bemerkung); a missing cell is the
// empty text. A row whose Datum does not split into year, month and day
// integers is skipped and draws no id.
//
// Returns false, touching the database not at all, when `rows` is empty or
// `benutzerId` is empty; true otherwise, also when every row was skipped.
// `report` receives what was done, also when the error is that of a stopped
// row; an error before the first row leaves it as it was.
//
// The rows get the ids and values that drawing NewPrefixedID before each
// single INSERT would give, but all in one write transaction. When a row
// fails, the rows before it are committed and the error thrown, its message
// followed by a line saying how many entries stay and at which entry's day
// the transfer stopped; so what stays is what a row-by-row transfer leaves.
// If SQLite itself has ended the transaction (disk full, I/O error), nothing
// stays and the added line says so.
bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report);

// The window's transfer, without options. `insertedRows` receives the number
// of rows that stay in the database, also when an error is thrown.
bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, int *insertedRows = nullptr);
