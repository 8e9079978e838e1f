/*
 * Derives the needed-table description, the INSERT text and single quoted column names from one
 * constant array, so the three agree on names and order.
 */
#include "rpxdb/PlanColumns.h"

#include "entries/PlanCells.h"
#include "entries/PlanEntry.h"
#include "rpxdb/RpxTables.h"

#include <QStringList>

#include <algorithm>

// Order matters twice: it numbers the INSERT's parameters, and the Cell rows' order is the order
// in which row keys are built when present rows are read.
const std::array<TPlanColumn, 12> PlanColumns{{
    {u"Plan_ID", TPlanValue::NewId},
    {u"Benutzer_ID", TPlanValue::BenutzerId},
    {u"Jahr", TPlanValue::Jahr},
    {u"Monat", TPlanValue::Monat},
    {u"Tag", TPlanValue::Tag},
    {u"Schicht", TPlanValue::Cell, TPlanEntry::Schicht},
    {u"Dienstzeit1", TPlanValue::Cell, TPlanEntry::Dienstzeit},
    // The successor keeps a second working time that the month files never
    // had; it gets the empty text, not NULL.
    {u"Dienstzeit2", TPlanValue::EmptyText},
    {u"Pausen", TPlanValue::Cell, TPlanEntry::Pause},
    {u"Taetigkeit", TPlanValue::Cell, TPlanEntry::Taetigkeit},
    {u"Stunden", TPlanValue::Cell, TPlanEntry::Stunden},
    {u"Bemerkung", TPlanValue::Cell, TPlanEntry::Bemerkung},
}};

TNeededTable PlanTable()
{
    TNeededTable table{RpxTables::Plan, {}};
    // Names go in bare here, whereas the SQL texts quote them.
    for (const TPlanColumn &column : PlanColumns)
        table.Columns << QString::fromUtf16(column.Name);
    return table;
}

QString InsertPlanText()
{
    QStringList names;
    QStringList markers;
    for (size_t i = 0; i < PlanColumns.size(); ++i) {
        names << QuoteSqlName(QStringView(PlanColumns[i].Name));
        // SQLite numbers parameters from 1, so Schicht at index 5 is bound as ?6.
        markers << QStringLiteral("?%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuoteSqlName(RpxTables::Plan), names.join(u','), markers.join(u','));
}

QString PlanColumnName(TPlanValue value)
{
    // The first match wins, so Cell, which six columns share, would give only Schicht; a value
    // must occur in the array, as the result is dereferenced unchecked.
    const auto column = std::find_if(PlanColumns.cbegin(), PlanColumns.cend(),
                                     [value](const TPlanColumn &c) { return c.Value == value; });
    return QuoteSqlName(QStringView(column->Name));
}
