/*
 * Sorts plan rows by the text of one column in the default locale's collation, settling the order
 * on indexes before any row is moved.
 */
#include "PlanOrdering.h"

#include <algorithm>
#include <numeric>

namespace {

const QString &TextOf(const TPlanRow &row, int column)
{
    // Static because the function returns a reference, which must outlive the call.
    static const QString empty;
    if (column == -1)
        return row.Caption;
    // A row too short for the column compares as empty text.
    if (column < 0 || column >= row.Cells.size())
        return empty;
    return row.Cells[column];
}

} // namespace

TPlanRow TPlanRow::FromEntry(const TPlanEntry &entry)
{
    return TPlanRow{QString(), entry.ToStringList()};
}

QCollator PlanCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

int ComparePlanItems(const TPlanRow *item1, const TPlanRow *item2, int column,
                     const QCollator &collator)
{
    if (!item1 || !item2)
        return 0;
    return collator.compare(TextOf(*item1, column), TextOf(*item2, column));
}

int ComparePlanItems(const TPlanRow *item1, const TPlanRow *item2, int column)
{
    return ComparePlanItems(item1, item2, column, PlanCollator());
}

// Gives source indexes in sorted order: captions c, a, b with column -1 yield 1, 2, 0.
QList<qsizetype> PlanSortOrder(const QList<TPlanRow> &rows, int column)
{
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Built once here, as the overload without a collator builds one per comparison.
    const QCollator collator = PlanCollator();
    // Stable, so rows with equal text keep their earlier order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return ComparePlanItems(&rows[a], &rows[b], column, collator) < 0;
    });
    return order;
}

void SortPlanRows(QList<TPlanRow> &rows, int column)
{
    QList<TPlanRow> sorted;
    sorted.reserve(rows.size());
    for (const qsizetype i : PlanSortOrder(rows, column))
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}
