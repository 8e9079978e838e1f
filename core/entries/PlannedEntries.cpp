/*
 * Filters a cell table down to the rows whose date splits, keeping each row's original index.
 */
#include "entries/PlannedEntries.h"

#include "entries/PlanCells.h"
#include "entries/PlanEntry.h"

QList<TPlannedEntry> PlannedEntries(const TPlanCells &entries, qsizetype *unreadable)
{
    QList<TPlannedEntry> planned;
    planned.reserve(entries.Count());
    qsizetype skipped = 0;
    for (qsizetype row = 0; row < entries.Count(); ++row) {
        if (const auto datum = SplitDatum(entries.Cell(row, TPlanEntry::Datum)))
            planned.append(TPlannedEntry{row, *datum});
        else
            ++skipped;
    }
    // Written even when zero, so a caller's old value does not survive.
    if (unreadable)
        *unreadable = skipped;
    return planned;
}
