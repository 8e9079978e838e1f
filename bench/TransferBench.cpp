#include "TransferBench.h"

#include "LiteralInsert.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

extern char **environ;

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

QByteArray PlanRowInsert(const QByteArray &userExpression, const QByteArray &dayExpression)
{
    return "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
           " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) SELECT printf('PL%06d', ?1), " +
           userExpression +
           ", CAST(strftime('%Y', d) AS INTEGER), CAST(strftime('%m', d) AS INTEGER),"
           " CAST(strftime('%d', d) AS INTEGER), 'Früh', '06:00-14:00', '', '0:30',"
           " 'Station 3, Flur B', '7,5', 'vorhanden' FROM (SELECT " +
           dayExpression + " AS d)";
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

TShellScript::TShellScript(const QString &path, int highest) : FFile(path), FNext(highest + 1)
{
    if (!FFile.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the shell's script");
    FFile.write("BEGIN;\r\n");
}

void TShellScript::Add(const TPlanCells &entries, const QString &user)
{
    TPlanRow row;
    for (qsizetype i = 0; i < entries.Count(); ++i) {
        row.Cells.clear();
        for (int cell = 0; cell < TPlanEntry::CellCount; ++cell)
            row.Cells << entries.Cell(i, cell).toString();
        const QString id = QStringLiteral("PL%1").arg(FNext++, 6, 10, QChar(u'0'));
        FFile.write(InsertText(id, user, row).toUtf8());
        ++FCount;
    }
}

int TShellScript::Finish()
{
    FFile.write("COMMIT;\r\n");
    FFile.close();
    return FCount;
}

namespace {

double Milliseconds(const timeval &t)
{
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

namespace {

// The argument vector of execve: the texts, and pointers into them.
struct TArgv
{
    std::vector<QByteArray> Texts;
    std::vector<char *> Pointers;

    TArgv(const QString &program, const QStringList &arguments)
    {
        Texts.push_back(QFile::encodeName(program));
        for (const QString &argument : arguments)
            Texts.push_back(QFile::encodeName(argument));
        for (QByteArray &text : Texts)
            Pointers.push_back(text.data());
        Pointers.push_back(nullptr);
    }
};

pid_t Spawn(const QString &program, const QStringList &arguments, const QString &input,
            const QString &errors)
{
    TArgv argv(program, arguments);
    const QByteArray in = input.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(input);
    const QByteArray err = QFile::encodeName(errors);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, argv.Pointers[0], &actions, nullptr, argv.Pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + program.toStdString());
    return pid;
}

double MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

TChildCost RunChild(const QString &program, const QStringList &arguments, const QString &input,
                    const QString &errors)
{
    // The child's own wait4 figure would not do for the peak: a child
    // spawned from this process keeps this process's high-water mark across
    // execve, so every child would seem as large as the benchmark. GNU time
    // is small, and the program it forks starts from its size.
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"));
    if (time.isEmpty())
        throw std::runtime_error("GNU time (/usr/bin/time) is needed for the peak memory");
    const QString peakFile = errors + QStringLiteral(".peak");
    const double start = MonotonicMilliseconds();
    const pid_t pid = Spawn(time,
                            QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                                        QStringLiteral("-o"), peakFile, program} +
                                arguments,
                            input, errors);
    int status = 0;
    rusage usage{};
    // The usage wait4 reports includes the children the child waited for.
    if (wait4(pid, &status, 0, &usage) != pid)
        throw std::runtime_error("wait4 failed");
    const double wall = MonotonicMilliseconds() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program.toStdString() + ": " + ReadAll(errors).toStdString());
    const QList<QByteArray> lines = ReadAll(peakFile).trimmed().split('\n');
    return {wall, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime),
            lines.last().toDouble() / 1024.0}; // time's %M is in KiB
}

} // namespace TransferBench
