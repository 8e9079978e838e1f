// Transfer of 10,000 entries into a tab_plan of 50,000 rows, three ways side
// by side in one run:
//   1. TransferEntries: one write transaction, one table scan for the ids;
//   2. the row-by-row transfer: before every row a MAX scan over the whole
//      table, then one INSERT built as text, each committed on its own;
//   3. the sqlite3 shell running the same INSERT statements inside one
//      BEGIN/COMMIT, the practical floor for "the same SQL in one transaction".
// Every run starts from a fresh copy of the same database file on disk, with
// SQLite's default durability (rollback journal, synchronous FULL).
//
//   bench_transfer [--dir DIR] [--reference-rows N] [--repeat R]
//
// The row-by-row transfer pays one table scan and one synchronous commit per
// row; it runs on N rows (default 1,000) and is scaled to 10,000, because all
// of its rows cost about the same. --reference-rows 10000 measures it whole.
#include "TransferBench.h"
#include "Unit_SQL_Utils.h"
#include "sqlite/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace TransferBench;

namespace {

constexpr int TableRows = 50000;
constexpr int TransferRows = 10000;
const QString User = QStringLiteral("BN000001");

// The sample schema with its users, and TableRows plan rows PL000001...
void CreateBase(const QString &path)
{
    CreateSampleWithPlanRows(
        path,
        "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
        " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) VALUES (printf('PL%06d', ?1),"
        " printf('BN%06d', 1 + ?1 % 3), 2010, 1 + ?1 % 12, 1 + ?1 % 28, 'Früh', '06:00 - 14:00',"
        " '', '0:30', 'Station 3', '7,5', 'vorhanden')",
        TableRows);
}

QList<TPlanRow> Entries()
{
    static const QStringList shifts{"Früh", "Spät", "Nacht", "Frei"};
    QList<TPlanRow> rows;
    const QDate first(1990, 1, 1);
    for (int i = 0; i < TransferRows; ++i) {
        rows << TPlanRow{QString(),
                         {first.addDays(i).toString(Qt::ISODate), shifts[i % shifts.size()],
                          QStringLiteral("06:00 - 14:00"), QStringLiteral("0:30"),
                          QStringLiteral("Station \"Süd\""), QStringLiteral("7,5"),
                          i % 5 ? QString() : QStringLiteral("Übergabe an Jürgen")}};
    }
    return rows;
}

struct TOptions
{
    QString Dir;
    int ReferenceRows = 1000;
    int Repeat = 3;
};

TOptions ParseOptions(const QStringList &args)
{
    TOptions options;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--dir")
            options.Dir = args[i + 1];
        else if (args[i] == u"--reference-rows")
            options.ReferenceRows = std::clamp(args[i + 1].toInt(), 1, TransferRows);
        else if (args[i] == u"--repeat")
            options.Repeat = std::max(1, args[i + 1].toInt());
    }
    return options;
}

// What one way of transferring took, in milliseconds per run, and the rows it
// added in its last run.
struct TTimings
{
    std::vector<double> Runs;
    QStringList Added;
};

// 1. TransferEntries.
TTimings TimeTransferEntries(const QString &base, const QString &dir, const QList<TPlanRow> &rows,
                             int repeat)
{
    TTimings timings;
    QString path;
    for (int r = 0; r < repeat; ++r) {
        path = FreshCopy(base, dir, QStringLiteral("ours.db"));
        QElapsedTimer timer;
        timer.start();
        TSqliteDatabase db(path);
        int inserted = 0;
        TransferEntries(rows, User, db, &inserted);
        timings.Runs.push_back(timer.nsecsElapsed() / 1e6);
        if (inserted != TransferRows)
            throw std::runtime_error("the transfer inserted a different number of rows");
    }
    timings.Added = AddedRows(path, TableRows);
    return timings;
}

// The shell's script: the same statements, ids as the transfer drew them.
QString WriteShellScript(const QString &dir, const QList<TPlanRow> &rows)
{
    const QString script = QDir(dir).filePath(QStringLiteral("inserts.sql"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    QString text = QStringLiteral("BEGIN;\r\n");
    for (int i = 0; i < TransferRows; ++i)
        text += InsertText(QStringLiteral("PL%1").arg(TableRows + 1 + i, 6, 10, QChar(u'0')), User,
                           rows[i]);
    text += QStringLiteral("COMMIT;\r\n");
    file.write(text.toUtf8());
    return script;
}

// 3. The shell running the script; `startUp` gets what the shell takes to run
// an empty query on the same file.
TTimings TimeShell(const QString &base, const QString &dir, const QString &script, int repeat,
                   std::vector<double> &startUp)
{
    TTimings timings;
    QString path;
    for (int r = 0; r < repeat; ++r) {
        path = FreshCopy(base, dir, QStringLiteral("shell.db"));
        QProcess process;
        process.setStandardInputFile(script);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(RPX_SQLITE3_SHELL), {QStringLiteral("-bail"), path});
        process.waitForFinished(-1);
        timings.Runs.push_back(timer.nsecsElapsed() / 1e6);
        if (process.exitCode() != 0)
            throw std::runtime_error(process.readAllStandardError().toStdString());

        QProcess empty;
        timer.restart();
        empty.start(QStringLiteral(RPX_SQLITE3_SHELL), {path, QStringLiteral("SELECT 1")});
        empty.waitForFinished(-1);
        startUp.push_back(timer.nsecsElapsed() / 1e6);
    }
    timings.Added = AddedRows(path, TableRows);
    return timings;
}

// 2. Row by row, on the first referenceRows entries, once.
TTimings TimeRowByRow(const QString &base, const QString &dir, const QList<TPlanRow> &rows,
                      int referenceRows)
{
    const QString path = FreshCopy(base, dir, QStringLiteral("reference.db"));
    TTimings timings;
    {
        TSqliteDatabase db(path);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < referenceRows; ++i) {
            const QString id = NewPrefixedID(db, QStringLiteral("PL"), QStringLiteral("tab_plan"),
                                             QStringLiteral("Plan_ID"));
            db.Execute(InsertText(id, User, rows[i]));
        }
        timings.Runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    timings.Added = AddedRows(path, TableRows);
    return timings;
}

// Prints the table; true when both other ways added the same rows as ours.
bool Report(const TTimings &ours, const TTimings &shell, const std::vector<double> &shellStart,
            const TTimings &rowByRow, int referenceRows)
{
    const bool shellSame = shell.Added == ours.Added;
    const bool referenceSame = rowByRow.Added == ours.Added.mid(0, referenceRows);
    const double reference = rowByRow.Runs.front();
    const double referenceScaled = reference * TransferRows / referenceRows;
    const double oursMedian = Median(ours.Runs);
    const double shellMedian = Median(shell.Runs);
    std::printf("\n%-46s %12s %12s\n", "", "median ms", "rows/s");
    std::printf("%-46s %12.1f %12.0f\n", "TransferEntries (one transaction)", oursMedian,
                TransferRows / oursMedian * 1000);
    std::printf("%-46s %12.1f %12.0f\n", "sqlite3 shell, same INSERTs, BEGIN/COMMIT", shellMedian,
                TransferRows / shellMedian * 1000);
    std::printf("%-46s %12.1f\n", "  of which shell start-up (SELECT 1)", Median(shellStart));
    if (referenceRows == TransferRows) {
        std::printf("%-46s %12.1f %12.0f\n", "row by row (MAX scan + autocommit each)", reference,
                    TransferRows / reference * 1000);
    } else {
        std::printf("%-46s %12.1f   (measured on %d rows: %.1f ms)\n",
                    "row by row, scaled to 10,000 rows", referenceScaled, referenceRows, reference);
    }
    std::printf("\nrow by row / TransferEntries: %.0fx   shell / TransferEntries: %.2fx\n",
                referenceScaled / oursMedian, shellMedian / oursMedian);
    std::printf("same rows as TransferEntries: shell %s, row by row %s\n", shellSame ? "yes" : "NO",
                referenceSame ? "yes" : "NO");
    return shellSame && referenceSame;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TOptions options = ParseOptions(app.arguments());
    // On disk beside the working folder, not in a memory file system, so the
    // commits cost what they cost for the user.
    QTemporaryDir temporary(QDir::current().filePath(QStringLiteral("bench-transfer-XXXXXX")));
    const QString dir = options.Dir.isEmpty() ? temporary.path() : options.Dir;

    try {
        const QString base = QDir(dir).filePath(QStringLiteral("base.db"));
        QFile::remove(base);
        CreateBase(base);
        const QList<TPlanRow> rows = Entries();
        std::printf("tab_plan of %d rows, %d entries to transfer, files in %s\n", TableRows,
                    TransferRows, qPrintable(dir));

        const TTimings ours = TimeTransferEntries(base, dir, rows, options.Repeat);
        std::vector<double> shellStart;
        const TTimings shell =
            TimeShell(base, dir, WriteShellScript(dir, rows), options.Repeat, shellStart);
        const TTimings rowByRow = TimeRowByRow(base, dir, rows, options.ReferenceRows);
        return Report(ours, shell, shellStart, rowByRow, options.ReferenceRows) ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_transfer: %s\n", error.what());
        return 1;
    }
}
