#pragma once

#include "entries/PlanEntry.h"

#include <QStringView>

#include <array>
#include <memory>
#include <vector>

// Entries kept for listing a large folder: the texts of all cells live in a
// few large blocks instead of one allocation per cell, so a hundred thousand
// entries cost little more memory than their text.
class TPlanEntryTable
{
public:
    // `blockSize` characters are taken at a time; an entry longer than that
    // gets a block of its own size.
    explicit TPlanEntryTable(qsizetype blockSize = DefaultBlockSize) : FBlockSize(blockSize) {}

    void Append(const TPlanEntry &entry);
    void Append(const TPlanCellViews &cells);
    // Every entry of `other`, in its order.
    void Append(const TPlanEntryTable &other);

    // Gives back what the row index holds beyond its rows: once every entry
    // is in, the table may be kept for a long while.
    void Squeeze() { FRows.shrink_to_fit(); }

    qsizetype Count() const { return qsizetype(FRows.size()); }
    // The memory the table takes: its text as far as written, and its rows.
    qsizetype Bytes() const;
    // The cell `cell` (TPlanEntry::TCell) of the entry `row`, in the order
    // appended; valid while the table lives.
    QStringView Cell(qsizetype row, int cell) const;

private:
    // Half a mebibyte of text per block: large enough that blocks are few,
    // small enough that the unused end of the last one does not count.
    static constexpr qsizetype DefaultBlockSize = qsizetype(1) << 18;

    // An entry's cells lie one after the other in one block; Ends[c] is
    // where cell c ends, counted from Text.
    struct TRow
    {
        const char16_t *Text;
        std::array<quint32, TPlanEntry::CellCount> Ends;
    };

    char16_t *Reserve(qsizetype size);

    qsizetype FBlockSize;
    std::vector<std::unique_ptr<char16_t[]>> FBlocks;
    qsizetype FFree = 0;
    qsizetype FWritten = 0;
    char16_t *FNext = nullptr;
    std::vector<TRow> FRows;
};
