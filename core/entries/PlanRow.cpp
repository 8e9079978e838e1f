/*
 * Builds uncaptioned rows from entries; a static empty string backs the references to missing
 * cells.
 */
#include "entries/PlanRow.h"

TPlanRow TPlanRow::FromEntry(const TPlanEntry &entry)
{
    return TPlanRow{QString(), entry.ToStringList()};
}

const QString &TPlanRow::Cell(qsizetype index) const noexcept
{
    static const QString empty;
    return index >= 0 && index < Cells.size() ? Cells[index] : empty;
}
