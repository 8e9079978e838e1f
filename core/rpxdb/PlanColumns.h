#pragma once

#include "rpxdb/SchemaDiagnosis.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The columns of a new plan row and where each takes its value from. The
// INSERT, the matching of present entries and the schema check all read this
// one table, so a column added or moved here is handled everywhere in step.

enum class TPlanValue
{
    NewId,
    BenutzerId,
    Jahr,
    Monat,
    Tag,
    Cell,
    EmptyText
};

struct TPlanColumn
{
    const char16_t *Name;
    TPlanValue Value;
    int Cell = -1; // the entry's cell (TPlanEntry::TCell), for TPlanValue::Cell
};

// Column i is bound to ?i+1 in the INSERT.
extern const std::array<TPlanColumn, 12> PlanColumns;

// The plan table as the INSERT needs it, for saying what a database lacks.
TNeededTable PlanTable();
// INSERT INTO tab_plan (...) VALUES (?1, ...), the columns of PlanColumns.
QString InsertPlanText();
// The quoted name of the column that takes its value from `value`.
QString PlanColumnName(TPlanValue value);
