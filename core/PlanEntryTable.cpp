#include "PlanEntryTable.h"

#include <algorithm>
#include <cstring>

namespace {

// Half a mebibyte of text per block: large enough that blocks are few, small
// enough that the unused end of the last one does not count.
constexpr qsizetype BlockSize = qsizetype(1) << 18;

} // namespace

char16_t *TPlanEntryTable::Reserve(qsizetype size)
{
    if (size > FFree) {
        // An entry longer than a block gets a block of its own size.
        const qsizetype blockSize = std::max(size, BlockSize);
        FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(blockSize)));
        FNext = FBlocks.back().get();
        FFree = blockSize;
    }
    char16_t *start = FNext;
    FNext += size;
    FFree -= size;
    return start;
}

void TPlanEntryTable::Append(const TPlanEntry &entry)
{
    qsizetype size = 0;
    for (const QString &cell : entry.Cells)
        size += cell.size();

    char16_t *out = Reserve(size);
    TRow row{out, {}};
    quint32 end = 0;
    for (int c = 0; c < TPlanEntry::CellCount; ++c) {
        const QString &cell = entry.Cells[size_t(c)];
        std::memcpy(out + end, cell.utf16(), size_t(cell.size()) * sizeof(char16_t));
        end += quint32(cell.size());
        row.Ends[size_t(c)] = end;
    }
    FRows.push_back(row);
}

QStringView TPlanEntryTable::Cell(qsizetype row, int cell) const
{
    const TRow &r = FRows[size_t(row)];
    const quint32 begin = cell == 0 ? 0 : r.Ends[size_t(cell - 1)];
    return QStringView(r.Text + begin, qsizetype(r.Ends[size_t(cell)] - begin));
}
