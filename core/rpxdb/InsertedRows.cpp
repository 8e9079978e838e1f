#include "rpxdb/InsertedRows.h"

#include "sqlite/SqliteDatabase.h"
#include "sqlite/SqliteStatement.h"

#include <limits>

namespace {

// True when an INSERT into `table` adds its row and does nothing else: a
// table with rowids, no trigger fires on it, and no constraint resolves a
// conflict by replacing (deleting) another row. Any doubt answers false, as
// the range is only a shortcut; a word like REPLACE in a default value is
// such a doubt. A schema that cannot be read is one too.
bool AppendsOnly(TSqliteDatabase &connection, const QString &table)
{
    try {
        TSqliteStatement schema(connection, QStringLiteral("SELECT type, sql FROM sqlite_schema "
                                                           "WHERE tbl_name = ?1 COLLATE NOCASE "
                                                           "AND type IN ('table', 'trigger')"));
        schema.BindText(1, table);
        bool found = false;
        while (schema.Step()) {
            const QString sql = schema.ColumnText(1);
            // A virtual table's module numbers and keeps its rows as it
            // likes.
            if (schema.ColumnText(0) != u"table" ||
                sql.contains(QStringLiteral("REPLACE"), Qt::CaseInsensitive) ||
                sql.contains(QStringLiteral("WITHOUT"), Qt::CaseInsensitive) ||
                sql.contains(QStringLiteral("VIRTUAL"), Qt::CaseInsensitive))
                return false;
            found = true;
        }
        if (!found)
            return false;
        // A column of the table named rowid would stand for it in every
        // query that reads by rowid.
        TSqliteStatement columns(connection, QStringLiteral("SELECT 1 FROM pragma_table_info(?1) "
                                                            "WHERE name = 'rowid' COLLATE NOCASE"));
        columns.BindText(1, table);
        return !columns.Step();
    } catch (const ESqliteError &) {
        return false;
    }
}

} // namespace

std::optional<qint64> HighestRowId(TSqliteDatabase &connection, const QString &table)
{
    TSqliteStatement highest(connection,
                             QStringLiteral("SELECT MAX(rowid) FROM %1").arg(QuoteSqlName(table)));
    if (!highest.Step() || highest.ColumnIsNull(0))
        return std::nullopt;
    return highest.ColumnInteger(0);
}

TInsertedRows::TInsertedRows(TSqliteDatabase &connection, const QString &table)
{
    if (!AppendsOnly(connection, table))
        return;
    try {
        // In a table without rows SQLite numbers from 1 on; a rowid it
        // gives otherwise is caught by Inserted.
        FBefore = HighestRowId(connection, table).value_or(0);
    } catch (const ESqliteError &) {
        // No range then; the run itself meets the fault, if it is one.
    }
}

void TInsertedRows::Inserted(qint64 rowId) noexcept
{
    // Once the largest rowid is taken, SQLite picks one at random, which may
    // lie among the rows that were there.
    if (FBefore && rowId <= *FBefore)
        FBefore.reset();
}

std::optional<qint64> TInsertedRows::From() const noexcept
{
    if (!FBefore || *FBefore == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return *FBefore + 1;
}
