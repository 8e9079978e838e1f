#include "FolderEntries.h"

#include "MonthFiles.h"

TFolderEntries ReadFolderEntries(const QString &folder, const TRegionalSettings &settings)
{
    TPlanEntryTable table;
    ReadMonthFiles(folder, table, settings);
    QList<qsizetype> order = PlanTextSortOrder(
        table.Count(), [&table](qsizetype i) { return table.Cell(i, TPlanEntry::Datum); });
    return TFolderEntries(std::move(table), std::move(order));
}
