/*
 * Stores entries as rows pointing into large character blocks. Each Append reserves room for all
 * the cells of an entry, copies them one after the other and records where each ends; Cell
 * rebuilds a view from these ends. Blocks are neither moved nor freed while the table lives, which
 * keeps the row pointers valid.
 */
#include "entries/PlanEntryTable.h"

#include <algorithm>
#include <cstring>

char16_t *TPlanEntryTable::Reserve(qsizetype size)
{
    // An entry must lie in one piece, so the rest of a block too small for it is given up. With
    // size 0 and no block yet, the result is a null pointer, which callers must not copy to.
    if (size > FFree) {
        const qsizetype blockSize = std::max(size, FBlockSize);
        FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(blockSize)));
        FNext = FBlocks.back().get();
        FFree = blockSize;
    }
    char16_t *start = FNext;
    FNext += size;
    FFree -= size;
    FWritten += size;
    return start;
}

void TPlanEntryTable::Append(const TPlanEntry &entry)
{
    TPlanCellViews cells;
    for (int c = 0; c < TPlanEntry::CellCount; ++c)
        cells[size_t(c)] = entry.Cells[size_t(c)];
    Append(cells);
}

void TPlanEntryTable::Append(const TPlanCellViews &cells)
{
    qsizetype size = 0;
    for (const QStringView cell : cells)
        size += cell.size();

    char16_t *out = Reserve(size);
    TRow row{out, {}};
    quint32 end = 0;
    for (int c = 0; c < TPlanEntry::CellCount; ++c) {
        const QStringView cell = cells[size_t(c)];
        // The view of a null text has no address to copy from.
        if (!cell.isEmpty())
            std::memcpy(out + end, cell.utf16(), size_t(cell.size()) * sizeof(char16_t));
        end += quint32(cell.size());
        row.Ends[size_t(c)] = end;
    }
    FRows.push_back(row);
}

// The texts are copied into this table's own blocks, so the rows do not depend on the other
// table's lifetime. The ends count from the row's own start and can be taken over as they are.
void TPlanEntryTable::Append(const TPlanEntryTable &other)
{
    for (const TRow &source : other.FRows) {
        const quint32 size = source.Ends.back();
        char16_t *out = Reserve(qsizetype(size));
        if (size > 0)
            std::memcpy(out, source.Text, size_t(size) * sizeof(char16_t));
        FRows.push_back(TRow{out, source.Ends});
    }
}

qsizetype TPlanEntryTable::Bytes() const
{
    // The unused end of a block is never written, so the system gives it no
    // memory: the text counts as far as written.
    return FWritten * qsizetype(sizeof(char16_t)) + qsizetype(FRows.capacity() * sizeof(TRow));
}

QStringView TPlanEntryTable::Cell(qsizetype row, int cell) const
{
    const TRow &r = FRows[size_t(row)];
    // A cell begins where the one before it ends: "2016-05-03" and "Früh" give the ends 10 and 14,
    // so cell 1 is the four characters from 10. Neither index is checked.
    const quint32 begin = cell == 0 ? 0 : r.Ends[size_t(cell - 1)];
    return QStringView(r.Text + begin, qsizetype(r.Ends[size_t(cell)] - begin));
}
