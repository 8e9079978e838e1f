#pragma once

#include "sqlite/SqliteDatabase.h"
#include "sqlite/SqliteStatement.h"

#include <QString>
#include <QStringList>

// Saying what a database lacks. SQLite refuses a statement on a missing table
// or column with the plain SQLITE_ERROR of a syntax error, and only its
// English text tells them apart; the schema, asked after the failure, tells
// them apart in German.

// A table and the columns of it that a statement names.
struct TNeededTable
{
    QString Name;
    QStringList Columns;
};

// To be called while `error`, thrown by preparing a statement on `needed`, is
// being handled: throws it again, its message replaced by the German cause
// (SQLite's text kept) when the schema says the table or a column is missing.
[[noreturn]] void RethrowWithSchemaCause(TSqliteDatabase &connection, const ESqliteError &error,
                                         const TNeededTable &needed);

// A prepared statement on `needed`, or the error that says what is missing.
TSqliteStatement PrepareOnTable(TSqliteDatabase &connection, const QString &sql,
                                const TNeededTable &needed);
