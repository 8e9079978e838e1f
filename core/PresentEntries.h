#pragma once

#include "KeyCounts.h"
#include "PlanCells.h"
#include "PlannedEntries.h"
#include "SqliteDatabase.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Days as numbers, sorted: eight bytes a day, where a hash set takes five
// times that, which for a household of 40 users is some ten megabytes.
class TDaySet
{
public:
    bool Contains(qint64 day) const;
    bool IsEmpty() const { return FDays.empty(); }
    qsizetype Bytes() const { return qsizetype(FDays.capacity()) * qsizetype(sizeof(qint64)); }
    // Adds one day where it belongs.
    void Insert(qint64 day);
    // Adds many days in any order: Sort must follow before the next lookup.
    void Append(qint64 day) { FDays.push_back(day); }
    // Sorts what Append added and drops the days added twice.
    void Sort();

private:
    std::vector<qint64> FDays;
};

// A user's plan rows on the days of some entries, counted by the values an
// entry is matched on.
struct TPresentRows
{
    TKeyCounts Counts;
    TDaySet Days;

    // The memory the rows take.
    qsizetype Bytes() const { return Counts.Bytes() + Days.Bytes(); }
};

// A 64-bit hash of a key of TPresentRows::Counts.
quint64 KeyHash(std::string_view key);

// Keys as a sum of their hashes and a count: equal multisets of keys give
// equal digests, and two that differ almost never do. A run's proof holds
// a user's rows against the entries written without keeping either.
struct TRowDigest
{
    quint64 Sum = 0;
    qint64 Count = 0;

    void Add(std::string_view key)
    {
        Sum += KeyHash(key);
        ++Count;
    }
    bool operator==(const TRowDigest &) const = default;
};

// What a key of TPresentRows::Counts says of its entry: the day, and the
// first cell (Schicht), by which messages name an entry.
struct TKeyEntry
{
    qint64 Jahr = 0;
    qint64 Monat = 0;
    qint64 Tag = 0;
    QString Schicht;
};
TKeyEntry EntryOfKey(std::string_view key);

// The days of entries, as the present rows are looked up by them, and the
// range of their years, by which the rows of other years are passed over
// before any of their values is read.
struct TEntryDays
{
    TDaySet Days;
    int FirstJahr = std::numeric_limits<int>::max();
    int LastJahr = std::numeric_limits<int>::min();
};
void AddEntryDays(TEntryDays &days, const QList<TPlannedEntry> &planned);

// The rows of several users on the days of their entries (`days`, by user),
// read in one pass over tab_plan: a run over many users costs one pass, not
// one for each of them, as there is no index on Benutzer_ID. `grown`, when
// set, hears now and then how much memory the rows read so far take, so
// that the caller can make room beside them. With `since`, only the rows
// from that rowid on are read (TInsertedRows::From).
QHash<QString, TPresentRows> ReadPresentRows(TSqliteDatabase &connection,
                                             const QHash<QString, TEntryDays> &days,
                                             const std::function<void(qsizetype bytes)> &grown = {},
                                             std::optional<qint64> since = std::nullopt);

// The days a user has rows on in the years from `firstJahr` to `lastJahr`,
// as a bit for each day of a month: a few bytes a month, however many rows
// the user has.
class TRowDays
{
public:
    explicit TRowDays(qint64 firstJahr = std::numeric_limits<qint64>::min(),
                      qint64 lastJahr = std::numeric_limits<qint64>::max())
        : FFirstJahr(firstJahr), FLastJahr(lastJahr)
    {
    }

    // Counts the day of a row; a day no date can have is passed over.
    void Add(qint64 jahr, qint64 monat, qint64 tag);
    // Must follow the last Add before the first lookup.
    void Sort();
    // True when one of `planned` falls on one of the days, or on a day
    // that cannot be told: one no date has, or one outside the years.
    bool AnyOn(const QList<TPlannedEntry> &planned) const;
    // True when one of the days lies in the month of one of `months`.
    bool AnyIn(const QList<QDate> &months) const;

private:
    struct TMonth
    {
        qint64 Month; // Jahr * 12 + Monat - 1
        quint32 Days; // bit Tag - 1
    };
    // The days of the month `month` (as TMonth counts it); none without rows.
    quint32 DaysOf(qint64 month) const;

    qint64 FFirstJahr;
    qint64 FLastJahr;
    std::vector<TMonth> FMonths;
};

// The digest of each user's rows on the days of `days` (by user), in one
// pass over tab_plan, with the keys ReadPresentRows counts; with `since`,
// of the rows from that rowid on.
QHash<QString, TRowDigest> ReadRowDigests(TSqliteDatabase &connection,
                                          const QHash<QString, TEntryDays> &days,
                                          std::optional<qint64> since = std::nullopt);

// The days on which each of `benutzerIds` has rows that ReadPresentRows
// could find, in the years from `firstJahr` to `lastJahr`, whatever the
// entries' days: of a user's entries in those years on none of them, none
// is present. In one pass over tab_plan, with the errors of ReadPresentRows.
QHash<QString, TRowDays> ReadRowDays(TSqliteDatabase &connection, const QList<QString> &benutzerIds,
                                     qint64 firstJahr = std::numeric_limits<qint64>::min(),
                                     qint64 lastJahr = std::numeric_limits<qint64>::max());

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
