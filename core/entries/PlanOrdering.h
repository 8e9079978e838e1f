#pragma once

#include "entries/PlanRow.h"

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Compares two rows on one column: -1 selects the captions, 0 or more the cell
// of that index (a missing cell is the empty text). A null row compares 0.
// The sign alone counts; the order is always ascending. The texts are compared
// case-sensitively by the collation of the default locale, which puts the
// "yyyy-mm-dd" dates in chronological order and an empty text first.
int ComparePlanItems(const TPlanRow *item1, const TPlanRow *item2, int column);
int ComparePlanItems(const TPlanRow *item1, const TPlanRow *item2, int column,
                     const QCollator &collator);

// The collator the comparison uses: the default locale's, case-sensitive.
QCollator PlanCollator();

// The stable ascending order of rows by ComparePlanItems on `column`: the
// positions of the rows in sorted order.
QList<qsizetype> PlanSortOrder(const QList<TPlanRow> &rows, int column);

// The same order for the texts of one column alone, `count` of them, the
// i-th given by `textAt(i)` (called once or more per text).
using TTextAt = std::function<QStringView(qsizetype)>;
QList<qsizetype> PlanTextSortOrder(qsizetype count, const TTextAt &textAt);
QList<qsizetype> PlanTextSortOrder(const QStringList &texts);

// Sorts rows ascending by ComparePlanItems on `column`; rows that compare
// equal keep their order, so entries of one date stay in reading order.
void SortPlanRows(QList<TPlanRow> &rows, int column);
