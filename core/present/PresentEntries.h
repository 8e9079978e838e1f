#pragma once

// Which of a folder's entries a user has in tab_plan already, and the
// user's rows held against the entries after a migration.

#include "entries/PlanCells.h"
#include "entries/PlannedEntries.h"
#include "present/PresentRows.h"
#include "sqlite/SqliteDatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>
#include <utility>

// The entries a user already has in tab_plan. An entry counts as present
// when a plan row of the user holds the same Jahr, Monat, Tag and cells
// (Schicht, Dienstzeit1, Pausen, Taetigkeit, Stunden, Bemerkung) and an empty
// Dienstzeit2; NULL counts as the empty text. Each such row stands for one
// entry: of two equal entries and one equal row, one entry is present and
// the other is not.
//
// The user's rows are read in one query; a row on a day without an entry is
// passed over at once, the others are counted by their values in a hash
// table, and entries are compared only on days that have such rows.
class TPresentEntries
{
public:
    // `entries` and `planned` (the entries whose Datum reads) must outlive
    // this object.
    TPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                    const TPlanCells &entries, const QList<TPlannedEntry> &planned);
    // The same from rows read before; `entries` must outlive this object.
    TPresentEntries(TPresentRows rows, const TPlanCells &entries);

    // True when a present row equals the entry and is not yet taken by an
    // equal entry before it; that row is then taken.
    bool Take(const TPlannedEntry &entry);

    // Takes each of `planned` in turn as Take does; returns those not
    // taken, in their order, and counts the others in `taken`.
    QList<TPlannedEntry> TakeEach(const QList<TPlannedEntry> &planned, qsizetype &taken);

    // The rows equal to the entry that no entry has taken; they are then
    // counted as told, so each surplus is told once.
    int TakeSurplus(const TPlannedEntry &entry);

    // Counts the entry as a row the user has from now on: what one folder
    // of a run writes is present for a later folder of the same user.
    void Add(const TPlannedEntry &entry);

    // Adds the keys of `planned` to `digest`, as ReadRowDigests adds rows.
    void AddToDigest(const QList<TPlannedEntry> &planned, TRowDigest &digest);

    // The rows as they stand after the takes and adds.
    TPresentRows Rows() && { return std::move(FRows); }

private:
    // The values by which an entry counts as present, as the UTF-8 text that
    // the INSERT binds, built into FKey.
    void BuildEntryKey(const TPlannedEntry &entry);

    const TPlanCells &FEntries;
    TPresentRows FRows;
    std::string FKey;
    QByteArray FScratch;
};

// How many of `entries` the user already has, each present row counting for
// one entry; a read-only query. Entries whose Datum does not read are never
// present.
qsizetype CountPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                              const TPlanCells &entries);

// The user's plan rows held against a folder's entries, as a check after a
// migration: the entries present, those missing, and those present more
// often than the folder holds them.
struct TEntryComparison
{
    qsizetype Present = 0;
    // In list order.
    QList<TPlannedEntry> Missing;
    struct TDoubled
    {
        TPlannedEntry Entry;
        int Surplus; // rows beyond the entries that equal it
    };
    // Once per kind of entry, at its first place in list order.
    QList<TDoubled> Doubled;
    // Entries whose Datum does not read, which no row can hold.
    qsizetype Unreadable = 0;
};

TEntryComparison CompareWithPlanRows(TSqliteDatabase &connection, const QString &benutzerId,
                                     const TPlanCells &entries);
