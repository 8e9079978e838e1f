#include "TransferBench.h"

#include "LiteralInsert.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace TransferBench {

namespace {

// Runs statement text on a raw connection; throws with SQLite's message.
void Exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

} // namespace

void CreateSampleWithPlanRows(const QString &path, const QByteArray &insertSql, int rows)
{
    QFile script(QStringLiteral(RPX_SAMPLE_SQL));
    if (!script.open(QIODevice::ReadOnly))
        throw std::runtime_error("sample script missing");
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
    Exec(db, QString::fromUtf8(script.readAll()));
    Exec(db, QStringLiteral("DELETE FROM tab_plan; BEGIN"));
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, insertSql.constData(), -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(insert, 1, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close_v2(db);
}

QString InsertText(const QString &id, const QString &user, const TPlanRow &row)
{
    return SqlTest::LiteralPlanInsert(id, user, row);
}

QString FreshCopy(const QString &base, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name);
    QFile::remove(path);
    if (!QFile::copy(base, path))
        throw std::runtime_error("cannot copy the base database");
    return path;
}

QStringList AddedRows(const QString &path, int after)
{
    TSqliteDatabase db(path);
    TSqliteStatement query(
        db, QStringLiteral("SELECT quote(Plan_ID)||quote(Benutzer_ID)||quote(Jahr)||quote(Monat)"
                           "||quote(Tag)||quote(Schicht)||quote(Dienstzeit1)||quote(Dienstzeit2)"
                           "||quote(Pausen)||quote(Taetigkeit)||quote(Stunden)||quote(Bemerkung)"
                           " FROM tab_plan WHERE rowid > %1 ORDER BY rowid")
                .arg(after));
    QStringList rows;
    while (query.Step())
        rows << query.ColumnText(0);
    return rows;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace TransferBench
