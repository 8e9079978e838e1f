#include "PlanOrdering.h"

#include <algorithm>

namespace {

const QString &TextOf(const TPlanRow &row, int column)
{
    static const QString empty;
    if (column == -1)
        return row.Caption;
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

void SortPlanRows(QList<TPlanRow> &rows, int column)
{
    const QCollator collator = PlanCollator();
    std::stable_sort(rows.begin(), rows.end(), [&](const TPlanRow &a, const TPlanRow &b) {
        return ComparePlanItems(&a, &b, column, collator) < 0;
    });
}
