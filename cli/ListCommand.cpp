#include "CliCommon.h"
#include "Commands.h"
#include "PlanEntryTable.h"
#include "PlanOutput.h"
#include "ProgramTexts.h"

#include <QFileInfo>

namespace {

// The table's entries in the order of a sort, as the formats read them.
class TSortedEntries : public TPlanCells
{
public:
    TSortedEntries(const TPlanEntryTable &table, const QList<qsizetype> &order)
        : FTable(table), FOrder(order)
    {
    }
    qsizetype Count() const override { return FOrder.size(); }
    QStringView Cell(qsizetype row, int cell) const override
    {
        return FTable.Cell(FOrder[row], cell);
    }

private:
    const TPlanEntryTable &FTable;
    const QList<qsizetype> &FOrder;
};

} // namespace

int RunList(const QStringList &arguments)
{
    const std::optional<TListingArguments> args = ParseListingArguments(arguments, ListSpec());
    if (!args)
        return ExitError;
    if (!CheckUserFolder(args->Source))
        return ExitError;

    // Everything is read before anything is written: on a reading error
    // nothing reaches stdout. The entries are kept packed and written out in
    // pieces, so a long history needs little more memory than its text.
    TPlanEntryTable table;
    ReadMonthFiles(args->Source, table, args->Settings);
    const QList<qsizetype> order = PlanTextSortOrder(
        table.Count(), [&table](qsizetype i) { return table.Cell(i, TPlanEntry::Datum); });

    TOutput out(stdout);
    ByFormat(args->Format, WritePlanTable, WritePlanCsv,
             WritePlanJson)(TSortedEntries(table, order), out);
    return ExitOk;
}
