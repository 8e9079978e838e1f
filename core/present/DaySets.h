#pragma once

// Sets of days, as the present rows are looked up by the entries' days: the
// days of entries, and the days a user has rows on.

#include "entries/DatumPieces.h"
#include "entries/PlannedEntries.h"

#include <QDate>
#include <QList>

#include <limits>
#include <vector>

// A day as one number, to sort out quickly the rows that cannot equal any
// entry. Two days may share a number only when one of them is no date at all
// (a month of 70000); the full comparison follows anyway.
inline qint64 DayNumber(qint64 jahr, qint64 monat, qint64 tag)
{
    return (jahr << 32) ^ (monat << 16) ^ tag;
}

inline qint64 DayNumber(const TDatumPieces &datum)
{
    return DayNumber(datum.Jahr, datum.Monat, datum.Tag);
}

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
    // Adds the days of `other`, sorted.
    void Merge(const TDaySet &other);

private:
    std::vector<qint64> FDays;
};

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
// Adds the days of `more`.
void AddEntryDays(TEntryDays &days, const TEntryDays &more);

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
