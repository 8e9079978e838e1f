/*
 * Supplies the steps the transfer benchmarks are built from. A base database is filled once and
 * copied for each run. The same entries then go either into a script of literal INSERTs, fed to a
 * child process, or into packed values bound to one prepared statement in this process. Both
 * number their rows on from the base's highest id, so the added rows can be read back as quoted
 * text and compared. Child runs and the in-process run return the same cost structure, with times
 * in milliseconds.
 */
#include "TransferBench.h"

#include "LiteralInsert.h"
#include "sqlite/SqliteDatabase.h"
#include "sqlite/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; Spawn hands it on so the child gets this process's
// environment.
extern char **environ;

namespace TransferBench {

namespace {

// Runs statement text on a raw connection; throws with SQLite's message.
void Exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before SQLite's buffer is freed, because the exception outlives that
        // buffer.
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
    // Skips waiting for the disk while filling. The setting belongs to this connection and is not
    // stored in the file, so runs on copies keep their own durability.
    Exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
    Exec(db, QString::fromUtf8(script.readAll()));
    // Only the plan rows go; the other tables keep what the script put there. The BEGIN stays open
    // until the COMMIT below, since a transaction per row would make the filling very slow.
    Exec(db, QStringLiteral("DELETE FROM tab_plan; BEGIN"));
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, insertSql.constData(), -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // Counting starts at 1, so with PlanRowInsert the highest id is PL<rows>: after 500000 rows
    // the next free one is PL500001.
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(insert, 1, i);
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before ?1 can be bound again.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close_v2(db);
}

QByteArray PlanRowInsert(const QByteArray &userExpression, const QByteArray &dayExpression)
{
    // Both expressions are pasted in as SQL, and each ?1 in them takes the one bound row number.
    // The inner SELECT names the day d, and the casts turn its parts into integers: row 7 with the
    // day '1700-01-09' gives PL000007, 1700, 1, 9.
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
    // QFile::copy refuses to overwrite, so a copy left by an earlier round has to go first.
    QFile::remove(path);
    if (!QFile::copy(base, path))
        throw std::runtime_error("cannot copy the base database");
    return path;
}

// `after` is compared with rowids, so the base rows must hold the rowids up to it. quote() keeps
// types apart, 5 against '5', and turns NULL into the word NULL, which would otherwise make the
// whole concatenation NULL. Ordering by rowid makes the order of insertion part of the comparison.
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

// Sorts its own copy, so the caller's order stays. There must be at least one value; with an even
// count the upper of the middle two is taken: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Add may follow any number of times, then Finish once. Without its COMMIT the shell would reach
// the end of the script inside an open transaction, and the rows would be rolled back.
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
        // Numbering runs on from one call to the next, so several users share one sequence. Six is
        // a minimum width: 42 becomes PL000042, 1000000 becomes PL1000000.
        const QString id = QStringLiteral("PL%1").arg(FNext++, 6, 10, QChar(u'0'));
        FFile.write(InsertText(id, user, row).toUtf8());
        ++FCount;
    }
}

int TShellScript::Finish()
{
    FFile.write("COMMIT;\r\n");
    // Closing flushes what QFile still buffers, so a shell started afterwards reads the complete
    // script.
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
    // Pointers refers to the bytes held here, so Texts must stay alive and unchanged until the
    // spawn call is over.
    std::vector<QByteArray> Texts;
    std::vector<char *> Pointers;

    TArgv(const QString &program, const QStringList &arguments)
    {
        Texts.push_back(QFile::encodeName(program));
        for (const QString &argument : arguments)
            Texts.push_back(QFile::encodeName(argument));
        for (QByteArray &text : Texts)
            Pointers.push_back(text.data());
        // The vector carries no count; the null pointer marks its end.
        Pointers.push_back(nullptr);
    }
};

// Returns as soon as the child is started; the caller has to wait for the pid. `program` must be a
// path, since posix_spawn does not search PATH.
pid_t Spawn(const QString &program, const QStringList &arguments, const QString &input,
            const QString &errors)
{
    TArgv argv(program, arguments);
    // With /dev/null a child that reads its input meets the end at once instead of sharing this
    // process's input.
    const QByteArray in = input.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(input);
    const QByteArray err = QFile::encodeName(errors);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself. The result is kept so that the file actions are
    // released before the throw as well.
    const int failed =
        posix_spawn(&pid, argv.Pointers[0], &actions, nullptr, argv.Pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + program.toStdString());
    return pid;
}

double MonotonicMilliseconds()
{
    // The monotonic clock has no meaningful zero, so only differences count; setting the system
    // time does not disturb them.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

TChildCost RunChild(const QString &program, const QStringList &arguments, const QString &input,
                    const QString &errors, int exitStatus)
{
    // The child's own wait4 figure would not do for the peak: a child
    // spawned from this process keeps this process's high-water mark across
    // execve, so every child would seem as large as the benchmark. GNU time
    // is small, and the program it forks starts from its size.
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"));
    if (time.isEmpty())
        throw std::runtime_error("GNU time (/usr/bin/time) is needed for the peak memory");
    // The figure gets a file of its own because GNU time and the program share standard error,
    // which is wanted unmixed for the exception.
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
    // GNU time exits with the status of the program it ran, so this checks `program` itself. A run
    // that is expected to be refused passes its nonzero status here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != exitStatus)
        throw std::runtime_error(program.toStdString() + ": " + ReadAll(errors).toStdString());
    // For a nonzero exit GNU time writes a message line ahead of the figure, so the last line is
    // the one to read. 51200 there becomes 50 MiB.
    const QList<QByteArray> lines = ReadAll(peakFile).trimmed().split('\n');
    return {wall, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime),
            lines.last().toDouble() / 1024.0}; // time's %M is in KiB
}

void TBoundRows::Add(const TPlanCells &entries, const QString &user)
{
    const QByteArray userText = user.toUtf8();
    for (qsizetype i = 0; i < entries.Count(); ++i) {
        // The first cell is cut by position, year at 0, month at 5, day at 8: 2006-01-31 gives
        // 2006, 1, 31.
        const QStringView datum = entries.Cell(i, 0);
        FNumbers.push_back(datum.mid(0, 4).toInt());
        FNumbers.push_back(datum.mid(5, 2).toInt());
        FNumbers.push_back(datum.mid(8, 2).toInt());
        FText += QStringLiteral("PL%1").arg(FNext++, 6, 10, QChar(u'0')).toStdString();
        // Only ends are stored, since a text starts where the one before it ended. They have 32
        // bits, so all texts together must stay below 4 GiB.
        FEnds.push_back(std::uint32_t(FText.size()));
        FText.append(userText.constData(), size_t(userText.size()));
        FEnds.push_back(std::uint32_t(FText.size()));
        // Schicht, Dienstzeit1, Dienstzeit2 (always empty), Pausen,
        // Taetigkeit, Stunden, Bemerkung.
        for (const int cell : {1, 2, -1, 3, 4, 5, 6}) {
            // For -1 nothing is appended, but the end is still recorded: it repeats the previous
            // one and gives an empty text, keeping nine ends per row.
            if (cell >= 0)
                FText += entries.Cell(i, cell).toUtf8().toStdString();
            FEnds.push_back(std::uint32_t(FText.size()));
        }
    }
}

void TBoundRows::InsertInto(const QString &db) const
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and that one has to be
        // closed too.
        sqlite3_close_v2(raw);
        throw std::runtime_error("cannot open " + db.toStdString());
    }
    // Declared before the statement's owner and therefore destroyed after it. If a later step
    // throws, closing the connection rolls back the open transaction.
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> connection(raw, sqlite3_close_v2);
    Exec(raw, QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht,"
                           " Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                           -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(raw));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(insert,
                                                                           sqlite3_finalize);
    // Runs on across rows, because the texts of all rows lie end to end in FText.
    std::uint32_t start = 0;
    for (qsizetype row = 0; row < Count(); ++row) {
        for (int t = 0; t < Texts; ++t) {
            const std::uint32_t end = FEnds[size_t(row * Texts + t)];
            // Parameters 1 and 2, then 6 to 12: the numbers sit between.
            sqlite3_bind_text(insert, t < 2 ? t + 1 : t + 4, FText.data() + start, int(end - start),
                              SQLITE_STATIC);
            start = end;
        }
        for (int n = 0; n < 3; ++n)
            sqlite3_bind_int(insert, 3 + n, FNumbers[size_t(row * 3 + n)]);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(raw));
        // Needed before the next row can be bound. Old bindings survive a reset, but each of the
        // twelve is overwritten per row.
        sqlite3_reset(insert);
    }
    // Part of the measured work: the commit is where the changes are made durable.
    Exec(raw, QStringLiteral("COMMIT"));
}

namespace {

double ProcessCpuMilliseconds()
{
    // Counts the whole process since its start, so callers take the difference of two readings.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

// Every byte of the file, into a buffer kept between files; the bytes read.
qint64 ReadBytes(const QString &path, std::vector<char> &buffer)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    qint64 total = 0;
    for (;;) {
        // Each read overwrites the last; only the count is kept. The vector's size sets the chunk,
        // so it must not be empty.
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        total += got;
    }
    ::close(fd);
    return total;
}

} // namespace

TChildCost MeasureFloor(const QStringList &files, const TBoundRows &rows, const QString &db)
{
    // 64 KiB, allocated before the clocks start so that this is not measured.
    std::vector<char> buffer(std::size_t(1) << 16);
    const double start = MonotonicMilliseconds();
    const double cpuStart = ProcessCpuMilliseconds();
    qint64 bytes = 0;
    for (const QString &file : files)
        bytes += ReadBytes(file, buffer);
    // An empty or wrong file list ends here rather than passing off the insertion alone as the
    // floor.
    if (bytes == 0)
        throw std::runtime_error("the month files are empty");
    rows.InsertInto(db);
    return {MonotonicMilliseconds() - start, ProcessCpuMilliseconds() - cpuStart, 0};
}

} // namespace TransferBench
