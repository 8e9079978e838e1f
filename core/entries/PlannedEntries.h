#pragma once

#include "entries/DatumPieces.h"

#include <QList>

// An entry whose Datum reads, on its way into the table: its row in the list
// and its day.
struct TPlannedEntry
{
    qsizetype Row;
    TDatumPieces Datum;
};

class TPlanCells;

// The entries of `entries` whose Datum reads, in list order; `unreadable`
// receives how many did not.
QList<TPlannedEntry> PlannedEntries(const TPlanCells &entries, qsizetype *unreadable = nullptr);
