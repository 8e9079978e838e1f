/*
 * Reads a folder into one table, sorts row numbers instead of rows, and hands both over as one
 * TFolderEntries.
 */
#include "monthfile/FolderEntries.h"

#include "monthfile/MonthFiles.h"

TFolderEntries ReadFolderEntries(const QString &folder, const TRegionalSettings &settings,
                                 const TReadingNoteReceiver &notes)
{
    TPlanEntryTable table;
    QList<TDuplicatedMonth> duplicated;
    ReadMonthFiles(folder, table, settings, CollectDuplicatedMonths(duplicated, notes));
    table.Squeeze();
    // Must come before the table is moved away, since the sort reads its date cells.
    QList<qsizetype> order = PlanTextSortOrder(
        table.Count(), [&table](qsizetype i) { return table.Cell(i, TPlanEntry::Datum); });
    TFolderEntries entries(std::move(table), std::move(order));
    entries.SetDuplicatedMonths(std::move(duplicated));
    return entries;
}
