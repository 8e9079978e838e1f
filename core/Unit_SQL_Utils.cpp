/*
 * Reads the users with one query and hands each row to a callback as it is stepped; the overload
 * returning a list collects its rows through that same path.
 */
#include "Unit_SQL_Utils.h"

#include "rpxdb/SchemaDiagnosis.h"
#include "sqlite/SqliteStatement.h"

void ReadUsers(TSqliteDatabase &connection, const TUserReceiver &receiver)
{
    const TNeededTable users{RpxTables::Benutzer,
                             {QStringLiteral("Benutzer_ID"), QStringLiteral("Name")}};
    TSqliteStatement query =
        PrepareOnTable(connection,
                       QStringLiteral("SELECT %1,%2 FROM %3")
                           .arg(QuoteSqlName(users.Columns[0]), QuoteSqlName(users.Columns[1]),
                                QuoteSqlName(users.Name)),
                       users);
    // Looked up once before the loop, because ColumnIndex searches by name.
    const int id = query.ColumnIndex(QStringLiteral("Benutzer_ID"));
    const int name = query.ColumnIndex(QStringLiteral("Name"));
    // A failing Step throws out of the loop, when the receiver may already have had some rows.
    while (query.Step())
        receiver(query.ColumnText(id), query.ColumnText(name));
}

QList<TBenutzer> ReadUsers(TSqliteDatabase &connection)
{
    QList<TBenutzer> users;
    ReadUsers(connection, [&users](const QString &id, const QString &name) {
        users.append(TBenutzer{id, name});
    });
    return users;
}
