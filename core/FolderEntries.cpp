/*
 * Reads a folder's month files into one table and pairs it with a separate row order by date.
 */
#include "FolderEntries.h"

TFolderEntries ReadFolderEntries(const QString &folder, const TRegionalSettings &settings,
                                 const TReadingNoteReceiver &notes)
{
    TPlanEntryTable table;
    ReadMonthFiles(folder, table, settings, notes);
    table.Squeeze();
    // Datum is zero-padded yyyy-mm-dd, so text order is date order.
    QList<qsizetype> order = PlanTextSortOrder(
        table.Count(), [&table](qsizetype i) { return table.Cell(i, TPlanEntry::Datum); });
    return TFolderEntries(std::move(table), std::move(order));
}
