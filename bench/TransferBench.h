#pragma once

#include "PlanOrdering.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the transfer benchmarks share: building their databases, the row-by-row
// statement text, and checking that two ways wrote the same rows.
namespace TransferBench {

// A new database at `path`: the sample schema with its users, and `rows`
// plan rows made by `insertSql`, an INSERT that gets the row number 1, 2, ...
// as ?1.
void CreateSampleWithPlanRows(const QString &path, const QByteArray &insertSql, int rows);

// The INSERT of one row as the row-by-row transfer writes it: one line per
// column and value, the values as SQL text literals.
QString InsertText(const QString &id, const QString &user, const TPlanRow &row);

// A copy of `base` named `name` in `dir`, replacing an older one.
QString FreshCopy(const QString &base, const QString &dir, const QString &name);

// The plan rows after the first `after` rows, every value quoted, one text a row.
QStringList AddedRows(const QString &path, int after);

double Median(std::vector<double> values);

} // namespace TransferBench
