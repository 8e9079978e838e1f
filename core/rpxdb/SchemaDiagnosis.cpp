#include "rpxdb/SchemaDiagnosis.h"

#include "sqlite/SqliteStatement.h"
#include "texts/ProgramTexts.h"

#include <sqlite3.h>

#include <optional>

namespace {

// What of `needed` the database lacks, as the cause; nothing when all of
// it is there or the schema cannot be read.
std::optional<TDatabaseCause> MissingSchema(TSqliteDatabase &connection, const TNeededTable &needed)
{
    QStringList present;
    try {
        // table_xinfo lists the columns of views too, and no row at all for
        // a name that is neither.
        TSqliteStatement columns(connection,
                                 QStringLiteral("SELECT name FROM pragma_table_xinfo(?1)"));
        columns.BindText(1, needed.Name);
        while (columns.Step())
            present << columns.ColumnText(0);
    } catch (const ESqliteError &) {
        return std::nullopt;
    }
    if (present.isEmpty())
        return TDatabaseCause{TDatabaseFault::Other, connection.FileName(), needed.Name};
    for (const QString &column : needed.Columns) {
        if (!present.contains(column, Qt::CaseInsensitive))
            return TDatabaseCause{TDatabaseFault::Other, connection.FileName(), needed.Name,
                                  column};
    }
    return std::nullopt;
}

} // namespace

void RethrowWithSchemaCause(TSqliteDatabase &connection, const ESqliteError &error,
                            const TNeededTable &needed)
{
    if ((error.ExtendedCode() & 0xFF) == SQLITE_ERROR) {
        if (const auto cause = MissingSchema(connection, needed))
            throw ESqliteError(*cause, error.ExtendedCode(), error.SqliteText());
    }
    throw;
}

TSqliteStatement PrepareOnTable(TSqliteDatabase &connection, const QString &sql,
                                const TNeededTable &needed)
{
    try {
        return TSqliteStatement(connection, sql);
    } catch (const ESqliteError &error) {
        RethrowWithSchemaCause(connection, error, needed);
    }
}
