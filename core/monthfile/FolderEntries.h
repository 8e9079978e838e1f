#pragma once

#include "RegionalSettings.h"
#include "entries/PlanCells.h"
#include "entries/PlanEntryTable.h"
#include "monthfile/ReadingNote.h"

#include <QList>
#include <QString>

// A user folder's entries in list order (sorted by date, entries of one date
// in reading order), their texts packed: a long history costs little more
// memory than its text.
class TFolderEntries : public TPlanCells
{
public:
    TFolderEntries(TPlanEntryTable table, QList<qsizetype> order)
        : FTable(std::move(table)), FOrder(std::move(order))
    {
    }
    qsizetype Count() const override { return FOrder.size(); }
    QStringView Cell(qsizetype row, int cell) const override
    {
        return FTable.Cell(FOrder[row], cell);
    }
    // The months that two or more of the folder's files gave entries for,
    // in the order of the list; empty when each month came from one file.
    const QList<TDuplicatedMonth> &DuplicatedMonths() const { return FDuplicatedMonths; }
    void SetDuplicatedMonths(QList<TDuplicatedMonth> months)
    {
        FDuplicatedMonths = std::move(months);
    }

    // The memory the entries take.
    qsizetype Bytes() const
    {
        return FTable.Bytes() + FOrder.capacity() * qsizetype(sizeof(qsizetype));
    }

private:
    TPlanEntryTable FTable;
    // FOrder[i] is the table row listed i-th.
    QList<qsizetype> FOrder;
    QList<TDuplicatedMonth> FDuplicatedMonths;
};

// Reads every month file of `folder` and orders the entries as the entry
// list orders them; `notes` gets the reader's notes, and the entries know
// the months that more than one file gave (DuplicatedMonths). Throws the reader's
// errors; nothing is returned then.
TFolderEntries ReadFolderEntries(const QString &folder, const TRegionalSettings &settings,
                                 const TReadingNoteReceiver &notes = {});
