#pragma once

#include "entries/PlanOrdering.h"

#include <QList>
#include <QStringView>

// Entries as rows of the seven cells (TPlanEntry::TCell), in list order: what
// the transfer inserts and rpx-convert's formats write, whether the entries
// come from the window's list or straight from a folder.
class TPlanCells
{
public:
    virtual ~TPlanCells() = default;
    virtual qsizetype Count() const = 0;
    // A cell of the row; a cell the row does not hold is the empty text.
    virtual QStringView Cell(qsizetype row, int cell) const = 0;
};

// The rows of a list as the window holds them.
class TPlanRowCells : public TPlanCells
{
public:
    explicit TPlanRowCells(const QList<TPlanRow> &rows) : FRows(rows) {}
    qsizetype Count() const override { return FRows.size(); }
    QStringView Cell(qsizetype row, int cell) const override { return FRows[row].Cell(cell); }

private:
    const QList<TPlanRow> &FRows;
};
