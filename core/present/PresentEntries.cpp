/*
 * Matches entries against the rows a user already has, as multisets: each match uses up one row,
 * so two equal entries need two rows. The rows are held in FRows as counts by key and a set of
 * days, either read here or handed over by the caller. An entry is matched by building its key and
 * looking up the count. The buffers FKey and FScratch are used again for every key, so one object
 * must not be used by two threads at once.
 */
#include "present/PresentEntries.h"

#include "rpxdb/PlanColumns.h"
#include "sqlite/Utf8Encoder.h"

#include <utility>

TPresentEntries::TPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                                 const TPlanCells &entries, const QList<TPlannedEntry> &planned)
    : FEntries(entries)
{
    TEntryDays entryDays;
    AddEntryDays(entryDays, planned);
    FRows = ReadUserPresentRows(connection, benutzerId, entryDays);
}

TPresentEntries::TPresentEntries(TPresentRows rows, const TPlanCells &entries)
    : FEntries(entries), FRows(std::move(rows))
{
}

void TPresentEntries::BuildEntryKey(const TPlannedEntry &entry)
{
    // The builder empties FKey first. The order, three integers and then the cells by PlanColumns,
    // must be the one the rows' keys were built in, or no entry finds its row; EntryOfKey relies
    // on it too.
    TKeyBuilder builder(FKey);
    builder.Integer(entry.Datum.Jahr);
    builder.Integer(entry.Datum.Monat);
    builder.Integer(entry.Datum.Tag);
    for (const TPlanColumn &column : PlanColumns) {
        if (column.Value != TPlanValue::Cell)
            continue;
        FScratch.resize(0);
        AppendUtf8(FScratch, FEntries.Cell(entry.Row, column.Cell));
        builder.Text(FScratch);
    }
}

bool TPresentEntries::Take(const TPlannedEntry &entry)
{
    // A day without rows spares building the key. A hit proves nothing yet, as the day may have
    // other rows.
    if (!FRows.Days.Contains(DayNumber(entry.Datum)))
        return false;
    BuildEntryKey(entry);
    int *const count = FRows.Counts.Find(FKey);
    // A key that is used up stays in the table with the count 0, so 0 means the same as not found.
    if (!count || *count == 0)
        return false;
    --*count;
    return true;
}

void TPresentEntries::Add(const TPlannedEntry &entry)
{
    BuildEntryKey(entry);
    ++FRows.Counts[FKey];
    // Needed beside the count: without the day, Take would return false before it looks at the
    // counts.
    FRows.Days.Insert(DayNumber(entry.Datum));
}

void TPresentEntries::AddToDigest(const QList<TPlannedEntry> &planned, TRowDigest &digest)
{
    // Leaves the counts alone, and as the digest is a sum, the order of the entries does not
    // matter.
    for (const TPlannedEntry &entry : planned) {
        BuildEntryKey(entry);
        digest.Add(FKey);
    }
}

qsizetype CountPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                              const TPlanCells &entries)
{
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    if (planned.isEmpty())
        return 0;
    TPresentEntries present(connection, benutzerId, entries, planned);
    qsizetype count = 0;
    for (const TPlannedEntry &entry : planned) {
        // Three equal entries against two equal rows count as 2.
        if (present.Take(entry))
            ++count;
    }
    return count;
}

QList<TPlannedEntry> TPresentEntries::TakeEach(const QList<TPlannedEntry> &planned,
                                               qsizetype &taken)
{
    QList<TPlannedEntry> left;
    left.reserve(planned.size());
    // `taken` is added to, not reset, so a caller can sum over several lists; the entries left
    // keep their order.
    for (const TPlannedEntry &entry : planned) {
        if (Take(entry))
            ++taken;
        else
            left.append(entry);
    }
    return left;
}

int TPresentEntries::TakeSurplus(const TPlannedEntry &entry)
{
    if (!FRows.Days.Contains(DayNumber(entry.Datum)))
        return 0;
    BuildEntryKey(entry);
    int *const count = FRows.Counts.Find(FKey);
    // Sets the count to 0 while returning it, so a second equal entry gets 0 and the surplus is
    // reported once.
    return count ? std::exchange(*count, 0) : 0;
}

TEntryComparison CompareWithPlanRows(TSqliteDatabase &connection, const QString &benutzerId,
                                     const TPlanCells &entries)
{
    TEntryComparison comparison;
    const QList<TPlannedEntry> planned = PlannedEntries(entries, &comparison.Unreadable);
    TPresentEntries present(connection, benutzerId, entries, planned);
    for (const TPlannedEntry &entry : planned) {
        if (present.Take(entry))
            ++comparison.Present;
        else
            comparison.Missing.append(entry);
    }
    // Every entry's row has been taken above; what is left over is surplus.
    for (const TPlannedEntry &entry : planned) {
        // Needs a loop of its own, as a later equal entry could still claim a row during the
        // first. With one entry and three equal rows, Take uses one and the surplus is 2.
        if (const int surplus = present.TakeSurplus(entry))
            comparison.Doubled.append({entry, surplus});
    }
    return comparison;
}
