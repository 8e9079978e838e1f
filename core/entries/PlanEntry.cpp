/*
 * Names an entry's cells and copies them out in cell order.
 */
#include "entries/PlanEntry.h"

QString TPlanEntry::CellName(int cell)
{
    // The order must match TCell, whose values are the indexes here.
    static const char *const names[CellCount] = {"Datum",      "Schicht", "Dienstzeit", "Pause",
                                                 "Taetigkeit", "Stunden", "Bemerkung"};
    return (cell >= 0 && cell < CellCount) ? QString::fromLatin1(names[cell]) : QString();
}

QStringList TPlanEntry::ToStringList() const
{
    return QStringList(Cells.begin(), Cells.end());
}
