#pragma once

#include "entries/PlanCells.h"
#include "present/PresentEntries.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TSqliteDatabase;

// The proof at the end of a transfer: the listed entries held against the
// rows their users have now, as rpx-convert check holds them, so that a
// transfer never reports success for entries that are not in the database.

// An entry the proof names: its day and Schicht, and by how many rows it
// falls short (missing) or goes beyond the list (doubled).
struct TProofEntry
{
    qint64 Jahr = 0;
    qint64 Monat = 0;
    qint64 Tag = 0;
    QString Schicht;
    int Count = 0;

    bool operator==(const TProofEntry &) const = default;
};

// The proof of one list (a folder) given to one user.
struct TUserProof
{
    QString BenutzerId;
    // The list's folder as the run names it; empty for a single transfer.
    QString Folder;
    // The entries whose Datum reads, which the proof looked for.
    qsizetype Entries = 0;
    // In list order.
    QList<TProofEntry> Missing;
    QList<TProofEntry> Doubled;

    // True when every entry is there as often as listed; with
    // `doublesWanted` (the entries were written again on purpose) also when
    // some are there more often.
    bool Holds(bool doublesWanted = false) const
    {
        return Missing.isEmpty() && (doublesWanted || Doubled.isEmpty());
    }
};

// What the proof expects of one list: how many of its entries it looks for,
// on which days, and their digest. Made from the list alone, so that the
// thread that reads a folder can make it while another folder is written.
struct TListExpectation
{
    qsizetype Entries = 0;
    TEntryDays Days;
    TRowDigest Digest;
};
TListExpectation ExpectationOf(const TPlanCells &entries);

class TTransferProof
{
public:
    // Calls `compare` with the entries of the list at `place` (in the order
    // of Expect), read again where they are no longer at hand.
    using TListAgain = std::function<void(
        qsizetype place, const std::function<void(const TPlanCells &entries)> &compare)>;

    // The entries of `entries` (from `folder`) whose Datum reads are looked
    // for among the rows of `benutzerId`. Each list is held against the
    // user's rows on its own, as check holds a folder: two folders of one
    // user that share an entry each find it in the one row. Only a digest
    // of the entries is kept.
    void Expect(const QString &benutzerId, const TPlanCells &entries,
                const QString &folder = QString())
    {
        Expect(benutzerId, ExpectationOf(entries), folder);
    }
    // The same with the expectation made before (ExpectationOf).
    void Expect(const QString &benutzerId, TListExpectation expected, const QString &folder);

    // Reads the digests of the users' rows on the entries' days, in one pass
    // over tab_plan. A user of one list whose rows on those days are just
    // its entries is proved by that; the lists of any other user are
    // compared entry by entry with the user's rows (a second pass, for those
    // users only), through `again`. Says for each list, in the order of
    // Expect, which entries the rows lack or hold more often than the list.
    //
    // `since`, when given, is the rowid from which on the table holds just
    // the rows the run inserted (TInsertedRows::From), and the caller knows
    // that the rows before it hold none of the listed entries (the users'
    // rows were counted under the write lock before the run): then only the
    // run's rows are read, which tells the same at a fraction of the pass.
    QList<TUserProof> Check(TSqliteDatabase &connection, const TListAgain &again,
                            std::optional<qint64> since = std::nullopt) const;

private:
    struct TExpected
    {
        QString BenutzerId;
        QString Folder;
        qsizetype Entries = 0;
    };
    QList<TExpected> FLists;
    // By user: the days of all its lists, the digest of all their entries,
    // and how many lists it has.
    QHash<QString, TEntryDays> FDays;
    QHash<QString, TRowDigest> FDigests;
    QHash<QString, int> FListsOf;
};

// The proof's verdict on one user in words: that every entry is there, or
// which are missing and which doubled, each on a line of its own.
QString ProofText(const TUserProof &proof);

// The proof of one user's transfer of `entries`; `since` as for
// TTransferProof::Check.
TUserProof ProveTransfer(TSqliteDatabase &connection, const QString &benutzerId,
                         const TPlanCells &entries, std::optional<qint64> since = std::nullopt);
