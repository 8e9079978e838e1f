#pragma once

// One plan row's INSERT written out as SQL text, every value a quoted
// literal, line by line as a row-by-row program builds it. The tests compare
// the bound transfer with it; the benchmarks hand it to the sqlite3 shell.

#include "entries/PlanOrdering.h"

#include <QString>
#include <QStringList>

namespace SqlTest {

inline QString SqlText(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// Jahr is the Datum's first four characters as they stand; Monat and Tag are
// read as numbers, so "03" is stored as 3. Dienstzeit2 is always empty.
inline QString LiteralPlanInsert(const QString &id, const QString &user, const TPlanRow &row)
{
    const QString &datum = row.Cell(0);
    const QStringList columns{"Plan_ID", "Benutzer_ID", "Jahr",        "Monat",
                              "Tag",     "Schicht",     "Dienstzeit1", "Dienstzeit2",
                              "Pausen",  "Taetigkeit",  "Stunden",     "Bemerkung"};
    const QStringList values{SqlText(id),
                             SqlText(user),
                             datum.mid(0, 4),
                             QString::number(datum.mid(5, 2).toInt()),
                             QString::number(datum.mid(8, 2).toInt()),
                             SqlText(row.Cell(1)),
                             SqlText(row.Cell(2)),
                             QStringLiteral("''"),
                             SqlText(row.Cell(3)),
                             SqlText(row.Cell(4)),
                             SqlText(row.Cell(5)),
                             SqlText(row.Cell(6))};
    const QString newLine = QStringLiteral("\r\n");
    const QString separator = newLine + u',';
    return QStringLiteral("INSERT INTO tab_plan (") + newLine + columns.join(separator) + newLine +
           u')' + newLine + QStringLiteral("VALUES (") + newLine + values.join(separator) +
           newLine + QStringLiteral(");") + newLine;
}

} // namespace SqlTest
