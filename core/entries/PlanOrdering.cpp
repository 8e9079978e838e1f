#include "entries/PlanOrdering.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString &TextOf(const TPlanRow &row, int column)
{
    return column == -1 ? row.Caption : row.Cell(column);
}

// "yyyy-mm-dd" with digits where the digits go, as every Datum is built.
bool HasIsoDateShape(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// Two texts of that shape differ only in digits at the same places, and every
// collation puts the digits 0 to 9 in their numeric order, so comparing the
// code units gives the collator's answer without asking it (the test of this
// file checks that against the collators of several locales). The number
// yyyymmdd orders the same way and sorts faster still.
int IsoDateKey(QStringView text)
{
    int key = 0;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        key = key * 10 + (text[i].unicode() - u'0');
    return key;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int CompareTexts(QStringView text1, QStringView text2, const QCollator &collator)
{
    if (HasIsoDateShape(text1) && HasIsoDateShape(text2))
        return Sign(text1.compare(text2));
    return collator.compare(text1, text2);
}

} // namespace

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
    return CompareTexts(TextOf(*item1, column), TextOf(*item2, column), collator);
}

int ComparePlanItems(const TPlanRow *item1, const TPlanRow *item2, int column)
{
    return ComparePlanItems(item1, item2, column, PlanCollator());
}

QList<qsizetype> PlanTextSortOrder(qsizetype count, const TTextAt &textAt)
{
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), qsizetype(0));

    std::vector<int> keys;
    keys.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView text = textAt(i);
        if (!HasIsoDateShape(text))
            break;
        keys.push_back(IsoDateKey(text));
    }
    if (keys.size() == size_t(count)) {
        std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
            return keys[size_t(a)] < keys[size_t(b)];
        });
        return order;
    }

    const QCollator collator = PlanCollator();
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return CompareTexts(textAt(a), textAt(b), collator) < 0;
    });
    return order;
}

QList<qsizetype> PlanTextSortOrder(const QStringList &texts)
{
    return PlanTextSortOrder(texts.size(), [&texts](qsizetype i) { return QStringView(texts[i]); });
}

QList<qsizetype> PlanSortOrder(const QList<TPlanRow> &rows, int column)
{
    return PlanTextSortOrder(rows.size(),
                             [&](qsizetype i) { return QStringView(TextOf(rows[i], column)); });
}

void SortPlanRows(QList<TPlanRow> &rows, int column)
{
    QList<TPlanRow> sorted;
    sorted.reserve(rows.size());
    for (const qsizetype i : PlanSortOrder(rows, column))
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}
