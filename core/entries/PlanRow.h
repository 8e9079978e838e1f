#pragma once

#include "entries/PlanEntry.h"

#include <QString>
#include <QStringList>

// A row as the entry list shows it: its own caption (empty for entry rows,
// whose first column shows the row number) and its cells, the sub-items.
struct TPlanRow
{
    QString Caption;
    QStringList Cells;

    static TPlanRow FromEntry(const TPlanEntry &entry);

    // The cell of that index; a row may hold fewer cells than an entry, and
    // a missing cell reads as the empty text.
    const QString &Cell(qsizetype index) const noexcept;
};
