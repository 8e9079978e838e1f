// A large transfer side by side, into a tab_plan of 500,000 rows of which
// 100,000 belong to the target user:
//   1. TransferEntries in the process, plain;
//   2. the same with --skip-existing when none of the entries is present
//      and the user's rows lie on other days (every entry is inserted);
//   3. the same, the user's rows on the entries' days but with another
//      remark (every row is compared in full, every entry is inserted);
//   4. the same with --skip-existing when all of them are present (a second
//      run: nothing is inserted);
//   5. rpx-convert transfer end to end (start-up, reading the folder,
//      sorting, transfer), as a process;
//   6. the same with --skip-existing, none present (other days);
//   7. the sqlite3 shell reading the same INSERT statements (one written out
//      with literal values per row, same ids) between BEGIN and COMMIT.
// Each run starts from a fresh copy of the database file on disk, with
// SQLite's default durability; the ways take turns in every round, so a
// change of machine load hits them all alike. Medians of the rounds.
//
//   rpx_bench_transfer_large [--dir DIR] [--folder FOLDER] [--repeat R]
//
// FOLDER is a user folder made by `rpx_make_bench_folder FOLDER 365` (about
// 100,000 entries); without it one is made in DIR.
#include "MonthFolderGenerator.h"
#include "RegionalSettings.h"
#include "TransferBench.h"
#include "Unit_SQL_Utils.h"
#include "monthfile/MonthFiles.h"
#include "sqlite/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>
#include <time.h>

using namespace TransferBench;

namespace {

constexpr int TableRows = 500000;
constexpr int UserRows = 100000;
const QString User = QStringLiteral("BN000001");

// The sample schema with its users and TableRows plan rows PL000001...: every
// fifth of them the target user's. None of them equals an entry: they lie on
// days long before the folder's, or with `sameDays` on the folder's days
// from 1 January 1930 on, one a day, with another remark.
void CreateBase(const QString &path, bool sameDays)
{
    const QByteArray day = sameDays ? "date('1930-01-01', printf('%+d days', ?1 / 5 - 1))"
                                    : "date('1700-01-01', printf('%+d days', ?1 / 5 - 1))";
    CreateSampleWithPlanRows(
        path,
        PlanRowInsert("CASE WHEN ?1 % 5 = 0 THEN 'BN000001' ELSE printf('BN%06d', 2 + ?1 % 2) END",
                      day),
        TableRows);
}

QList<TPlanRow> ReadFolder(const QString &folder)
{
    QList<TPlanRow> rows;
    ReadMonthFiles(
        folder, [&rows](const TPlanEntry &entry) { rows.append(TPlanRow::FromEntry(entry)); },
        GermanRegionalSettings());
    SortPlanRows(rows, TPlanEntry::Datum);
    return rows;
}

// One measurement: the wall time, and the processor time of this process
// and of the child processes it waited for meanwhile (user and system). On
// a busy machine the processor time varies far less than the wall time; the
// wall time alone holds the waits for the disk.
struct TTime
{
    double Wall = 0;
    double Cpu = 0;
};

double CpuMilliseconds()
{
    timespec own{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return own.tv_sec * 1e3 + own.tv_nsec / 1e6 + ms(children.ru_utime) + ms(children.ru_stime);
}

TTime Measure(const std::function<void()> &run)
{
    const double cpu = CpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    run();
    return {timer.nsecsElapsed() / 1e6, CpuMilliseconds() - cpu};
}

double MedianWall(const std::vector<TTime> &times)
{
    std::vector<double> values;
    for (const TTime &t : times)
        values.push_back(t.Wall);
    return Median(values);
}

double MedianCpu(const std::vector<TTime> &times)
{
    std::vector<double> values;
    for (const TTime &t : times)
        values.push_back(t.Cpu);
    return Median(values);
}

void RunProcess(const QString &program, const QStringList &arguments,
                const QString &input = QString())
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    else
        process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + ": " +
                                 process.readAllStandardError().toStdString());
}

TTransferReport Transfer(const QString &path, const QList<TPlanRow> &rows, bool skipExisting)
{
    TSqliteDatabase db(path);
    TTransferOptions options;
    options.SkipExisting = skipExisting;
    TTransferReport report;
    TransferEntries(rows, User, db, options, &report);
    return report;
}

struct TArguments
{
    QString Dir;
    QString Folder;
    int Repeat = 5;
};

TArguments ParseArguments(const QStringList &args)
{
    TArguments parsed;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--dir")
            parsed.Dir = args[i + 1];
        else if (args[i] == u"--folder")
            parsed.Folder = args[i + 1];
        else if (args[i] == u"--repeat")
            parsed.Repeat = std::max(1, args[i + 1].toInt());
    }
    return parsed;
}

// The shell's script: the entries' INSERTs, with the ids a transfer gives
// them, in one transaction.
void WriteShellScript(const QString &path, const QList<TPlanRow> &rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the shell's script");
    file.write("BEGIN;\r\n");
    for (int i = 0; i < rows.size(); ++i) {
        const QString id = QStringLiteral("PL%1").arg(TableRows + 1 + i, 6, 10, QChar(u'0'));
        file.write(InsertText(id, User, rows[i]).toUtf8());
    }
    file.write("COMMIT;\r\n");
}

// The databases every round starts from, in `dir`.
struct TBases
{
    QString Plain;    // the user's rows on other days
    QString SameDays; // the user's rows on the entries' days
    QString Done;     // after one plain transfer: every entry present
};

TBases CreateBases(const QString &dir, const QList<TPlanRow> &rows)
{
    TBases bases;
    bases.Plain = QDir(dir).filePath(QStringLiteral("base.db"));
    QFile::remove(bases.Plain);
    CreateBase(bases.Plain, false);
    bases.SameDays = QDir(dir).filePath(QStringLiteral("base-same-days.db"));
    QFile::remove(bases.SameDays);
    CreateBase(bases.SameDays, true);
    bases.Done = FreshCopy(bases.Plain, dir, QStringLiteral("done.db"));
    if (Transfer(bases.Done, rows, false).Inserted() != rows.size())
        throw std::runtime_error("the first transfer inserted another number of rows");
    return bases;
}

struct TRounds
{
    std::vector<TTime> Plain, SkipNone, SkipSameDays, SkipAll, CliPlain, CliSkip, Shell;
    // The databases of the last round, to compare what each way wrote.
    QString PlainPath, SkipPath, CliPath, ShellPath;
};

// The seven ways, taking turns in every round.
TRounds RunRounds(const TArguments &arguments, const TBases &bases, const QList<TPlanRow> &rows,
                  const QString &script)
{
    const QString &dir = arguments.Dir;
    const qsizetype entries = rows.size();
    const QString convert = QStringLiteral(RPX_CONVERT_BINARY);
    const QStringList convertArguments{"transfer", "--locale", "de_DE",         "--user",
                                       User,       "--yes",    arguments.Folder};
    TRounds r;
    for (int round = 0; round < arguments.Repeat; ++round) {
        r.PlainPath = FreshCopy(bases.Plain, dir, QStringLiteral("plain.db"));
        r.Plain.push_back(Measure([&] { Transfer(r.PlainPath, rows, false); }));

        r.SkipPath = FreshCopy(bases.Plain, dir, QStringLiteral("skip.db"));
        r.SkipNone.push_back(Measure([&] {
            if (Transfer(r.SkipPath, rows, true).Inserted() != entries)
                throw std::runtime_error("--skip-existing left out an entry");
        }));

        const QString sameDays = FreshCopy(bases.SameDays, dir, QStringLiteral("samedays.db"));
        r.SkipSameDays.push_back(Measure([&] {
            if (Transfer(sameDays, rows, true).Inserted() != entries)
                throw std::runtime_error("--skip-existing left out an entry");
        }));

        const QString second = FreshCopy(bases.Done, dir, QStringLiteral("second.db"));
        r.SkipAll.push_back(Measure([&] {
            if (Transfer(second, rows, true).Skipped != entries)
                throw std::runtime_error("--skip-existing inserted an entry again");
        }));

        r.CliPath = FreshCopy(bases.Plain, dir, QStringLiteral("cli.db"));
        r.CliPlain.push_back(
            Measure([&] { RunProcess(convert, convertArguments + QStringList{r.CliPath}); }));

        const QString cliSkipPath = FreshCopy(bases.Plain, dir, QStringLiteral("cliskip.db"));
        r.CliSkip.push_back(Measure([&] {
            RunProcess(convert, convertArguments + QStringList{"--skip-existing", cliSkipPath});
        }));

        r.ShellPath = FreshCopy(bases.Plain, dir, QStringLiteral("shell.db"));
        r.Shell.push_back(Measure([&] {
            RunProcess(QStringLiteral(RPX_SQLITE3_SHELL), {QStringLiteral("-bail"), r.ShellPath},
                       script);
        }));
    }
    return r;
}

void PrintLine(const char *name, const std::vector<TTime> &times, qsizetype entries)
{
    double low = times.front().Wall;
    double high = low;
    for (const TTime &t : times) {
        low = std::min(low, t.Wall);
        high = std::max(high, t.Wall);
    }
    std::printf("%-52s %9.0f %9.0f %9.0f %9.0f %10.0f\n", name, MedianWall(times), low, high,
                MedianCpu(times), entries / MedianWall(times) * 1000);
}

std::string Ratio(const std::vector<TTime> &a, const std::vector<TTime> &b)
{
    return QStringLiteral("%1x wall, %2x cpu")
        .arg(MedianWall(a) / MedianWall(b), 0, 'f', 2)
        .arg(MedianCpu(a) / MedianCpu(b), 0, 'f', 2)
        .toStdString();
}

void PrintRounds(const TRounds &r, qsizetype entries)
{
    std::printf("\n%-52s %9s %9s %9s %9s %10s\n", "", "wall ms", "min", "max", "cpu ms",
                "entries/s");
    PrintLine("TransferEntries", r.Plain, entries);
    PrintLine("TransferEntries --skip-existing, none present", r.SkipNone, entries);
    PrintLine("  the same, the user's rows on the entries' days", r.SkipSameDays, entries);
    PrintLine("TransferEntries --skip-existing, all present", r.SkipAll, entries);
    PrintLine("rpx-convert transfer, end to end", r.CliPlain, entries);
    PrintLine("rpx-convert transfer --skip-existing, end to end", r.CliSkip, entries);
    PrintLine("sqlite3 shell, same INSERTs in one transaction", r.Shell, entries);
    std::printf("\n--skip-existing / plain, in the process: %s\n",
                Ratio(r.SkipNone, r.Plain).c_str());
    std::printf("  the user's rows on the entries' days:   %s\n",
                Ratio(r.SkipSameDays, r.Plain).c_str());
    std::printf("  end to end:                             %s\n",
                Ratio(r.CliSkip, r.CliPlain).c_str());
    std::printf("rpx-convert transfer / sqlite3 shell:     %s\n",
                Ratio(r.CliPlain, r.Shell).c_str());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TArguments arguments = ParseArguments(app.arguments());
    // On disk beside the working folder, not in a memory file system, so the
    // commits cost what they cost for the user.
    QTemporaryDir temporary(QDir::current().filePath(QStringLiteral("bench-large-XXXXXX")));
    if (arguments.Dir.isEmpty())
        arguments.Dir = temporary.path();
    try {
        if (arguments.Folder.isEmpty()) {
            arguments.Folder = QDir(arguments.Dir).filePath(QStringLiteral("folder"));
            GenerateUserFolder(arguments.Folder, 365);
        }
        const QList<TPlanRow> rows = ReadFolder(arguments.Folder);
        const TBases bases = CreateBases(arguments.Dir, rows);
        const QString script = QDir(arguments.Dir).filePath(QStringLiteral("inserts.sql"));
        WriteShellScript(script, rows);
        std::printf("tab_plan of %d rows (%d of the user's), %lld entries from %s, files in %s\n",
                    TableRows, UserRows, static_cast<long long>(rows.size()),
                    qPrintable(arguments.Folder), qPrintable(arguments.Dir));

        const TRounds rounds = RunRounds(arguments, bases, rows, script);
        const QStringList ours = AddedRows(rounds.PlainPath, TableRows);
        const bool same = ours.size() == rows.size() &&
                          AddedRows(rounds.SkipPath, TableRows) == ours &&
                          AddedRows(rounds.CliPath, TableRows) == ours &&
                          AddedRows(rounds.ShellPath, TableRows) == ours;
        PrintRounds(rounds, rows.size());
        std::printf("same rows from every way: %s\n", same ? "yes" : "NO");
        return same ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_transfer_large: %s\n", error.what());
        return 1;
    }
}
