// rpx-convert against the sqlite3 shell at a household's scale, side by side:
//   1. `rpx-convert transfer-all --yes DATAFOLDER DB`: 40 user folders of 20
//      years each (about 270,000 entries) into a tab_plan of 500,000 rows,
//      tab_benutzer holding the 40 users named like the folders beside the
//      sample's three;
//   2. the sqlite3 shell running the same INSERTs (one written out with
//      literal values per row, same ids) between BEGIN and COMMIT;
//   3. `rpx-convert transfer --yes --user BN000001 FOLDER DB`: about 100,000
//      entries into 500,000 rows, 100,000 of them the user's;
//   4. the shell with that transfer's INSERTs;
//   5. the floor of 1. and 2.: every month file's bytes read, then the same
//      rows inserted by one prepared statement in one transaction, in this
//      process with SQLite's C interface;
//   6. `transfer-all` again over the database 1. left, where every entry is
//      present: refused, and with `--skip-existing` (inserting nothing).
// All of it on generated workloads, since the shell's time depends
// strongly on the statement texts: two with one entry on most days, and one
// with 28 entries a month into a tab_plan indexed on (Benutzer_ID, Jahr,
// Monat, Tag), household only. Every run starts from a fresh copy of the
// database file on disk, with SQLite's default durability; the ways take
// turns in every round, so a change of machine load hits them alike. For
// each child process: wall time, processor time and peak resident set, from
// its own resource usage. Medians of the rounds, with min and max.
//
//   rpx_bench_household [--dir DIR] [--repeat R]
//
// DIR (default: a new folder in the temporary directory) receives the
// folders, the databases and the scripts, about 1 GB; generated folders
// found there from an earlier run are used again.
#include "MonthFolderGenerator.h"
#include "RegionalSettings.h"
#include "TransferBench.h"
#include "household/FolderPairing.h"
#include "monthfile/FolderEntries.h"
#include "sqlite/SqliteDatabase.h"
#include "sqlite/SqliteStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace TransferBench;

namespace {

constexpr int TableRows = 500000;
constexpr int HouseholdUsers = 40;
constexpr int HouseholdYears = 20;
constexpr int HouseholdFirstYear = 2006;
// With one day in 13 free, about 100,000 entries.
constexpr int SingleYears = 297;
const QString SingleUser = QStringLiteral("BN000001");

// The targets: rpx-convert's wall time against the shell's and against the
// floor, and its peak resident set.
constexpr double HouseholdRatioTarget = 0.45;
constexpr double FloorRatioTarget = 1.5;
constexpr double SingleRatioTarget = 0.5;
constexpr double HouseholdPeakTargetMb = 64;
constexpr double SinglePeakTargetMb = 48;

struct TWorkload
{
    const char *Name;
    TEntryMix Mix;
    // tab_plan has an index on (Benutzer_ID, Jahr, Monat, Tag).
    bool Indexed;
    // The single user's transfer is measured too.
    bool WithSingle;
};

// Short plain texts in UTF-8 files, and long texts with commas, quotes and
// brackets in files of all three encodings; then short texts, 28 entries
// every month (268,800 in the household), into an indexed table.
const TWorkload Workloads[] = {
    {"short", {1, 5, 12, 13, 4, false, 0}, false, true},
    {"long", {2, 12, 30, 13, 8, true, 0}, false, true},
    {"short28", {3, 5, 12, 13, 4, false, 28}, true, false},
};

const char *const Surnames[] = {"Müller", "Schäfer", "Weiß",    "Köhler", "Groß",
                                "Bäcker", "Jürgens", "Özdemir", "Krämer", "Schröder",
                                "Fuchs",  "Lange",   "Wolf",    "Brandt", "Hoffmann",
                                "Möller", "Vogel",   "Stöhr",   "Zimmer", "Nußbaum"};

QString HouseholdName(int user)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(Surnames[user % 20])).arg(user / 20 + 1);
}

QString HouseholdId(int user)
{
    return QStringLiteral("BN%1").arg(101 + user, 6, 10, QChar(u'0'));
}

// The household's users beside the sample's three; every third name in
// small letters, which the pairing disregards.
void AddHouseholdUsers(const QString &path)
{
    TSqliteDatabase db(path);
    for (int user = 0; user < HouseholdUsers; ++user) {
        TSqliteStatement insert(db, QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) "
                                                   "VALUES (?1, ?2)"));
        insert.BindText(1, HouseholdId(user));
        insert.BindText(2, user % 3 == 0 ? HouseholdName(user).toLower() : HouseholdName(user));
        insert.Step();
    }
}

// TableRows plan rows spread over all 43 users, on days long before the
// folders' (so none is present), about 11,600 a user.
QString CreateHouseholdBase(const QString &dir, bool indexed)
{
    const QString path = QDir(dir).filePath(indexed ? QStringLiteral("household-indexed-base.db")
                                                    : QStringLiteral("household-base.db"));
    QFile::remove(path);
    CreateSampleWithPlanRows(
        path,
        PlanRowInsert("CASE WHEN ?1 % 43 < 3 THEN printf('BN%06d', 1 + ?1 % 43)"
                      " ELSE printf('BN%06d', 98 + ?1 % 43) END",
                      "date('1700-01-01', printf('%+d days', ?1 / 43))"),
        TableRows);
    AddHouseholdUsers(path);
    if (indexed) {
        TSqliteDatabase db(path);
        db.Execute(QStringLiteral(
            "CREATE INDEX idx_plan_user_day ON tab_plan (Benutzer_ID, Jahr, Monat, Tag)"));
    }
    return path;
}

// TableRows plan rows, every fifth the single user's, on days long before
// the folder's.
QString CreateSingleBase(const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("single-base.db"));
    QFile::remove(path);
    CreateSampleWithPlanRows(
        path,
        PlanRowInsert("CASE WHEN ?1 % 5 = 0 THEN 'BN000001' ELSE printf('BN%06d', 2 + ?1 % 2) END",
                      "date('1700-01-01', printf('%+d days', ?1 / 5 - 1))"),
        TableRows);
    return path;
}

// A workload's folders on disk, and the shell's scripts for them.
struct TWorkloadFiles
{
    QString Name;
    QString Household; // the data folder of HouseholdUsers user folders
    QString Single;    // one user folder
    QString HouseholdScript, SingleScript;
    int HouseholdEntries = 0, SingleEntries = 0;
    QString HouseholdBase; // the database the household goes into
    bool WithSingle = true;
    // The floor's input: every month file of the household, and its rows.
    QStringList MonthFiles;
    std::shared_ptr<TBoundRows> Rows;
};

// Generates the workload's folders unless an earlier run left them complete.
void GenerateFolders(const TWorkload &workload, const TWorkloadFiles &files)
{
    const QString done = QFileInfo(files.Household).dir().filePath(QStringLiteral("complete"));
    if (QFile::exists(done))
        return;
    for (int user = 0; user < HouseholdUsers; ++user) {
        TEntryMix mix = workload.Mix;
        mix.Seed = workload.Mix.Seed * 1000 + std::uint32_t(user);
        GenerateMixedUserFolder(QDir(files.Household).filePath(HouseholdName(user)), HouseholdYears,
                                HouseholdFirstYear, mix);
    }
    if (workload.WithSingle) {
        TEntryMix mix = workload.Mix;
        mix.Seed = workload.Mix.Seed * 1000 + 999;
        GenerateMixedUserFolder(files.Single, SingleYears, 1930, mix);
    }
    QFile(done).open(QIODevice::WriteOnly);
}

// The household's script: the folders in the order transfer-all takes them
// (German order), each read as it reads them, user after user; the floor's rows
// and files alike.
int WriteHouseholdScript(TWorkloadFiles &files)
{
    TShellScript script(files.HouseholdScript, TableRows);
    files.Rows = std::make_shared<TBoundRows>(TableRows);
    const QStringList folders = InGermanOrder(
        QDir(files.Household).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort));
    for (const QString &folder : folders) {
        const QDir path(QDir(files.Household).filePath(folder));
        for (const QString &file : path.entryList(QDir::Files, QDir::Name))
            files.MonthFiles << path.filePath(file);
        for (int user = 0; user < HouseholdUsers; ++user) {
            if (HouseholdName(user) == folder) {
                const TFolderEntries entries =
                    ReadFolderEntries(path.path(), GermanRegionalSettings());
                script.Add(entries, HouseholdId(user));
                files.Rows->Add(entries, HouseholdId(user));
            }
        }
    }
    return script.Finish();
}

int WriteSingleScript(const TWorkloadFiles &files)
{
    TShellScript script(files.SingleScript, TableRows);
    script.Add(ReadFolderEntries(files.Single, GermanRegionalSettings()), SingleUser);
    return script.Finish();
}

TWorkloadFiles PrepareWorkload(const TWorkload &workload, const QString &dir,
                               const QString &householdBase)
{
    const QDir root(QDir(dir).filePath(QString::fromUtf8(workload.Name)));
    TWorkloadFiles files;
    files.Name = QString::fromUtf8(workload.Name);
    files.Household = root.filePath(QStringLiteral("household"));
    files.Single = root.filePath(QStringLiteral("single"));
    files.HouseholdScript = root.filePath(QStringLiteral("household.sql"));
    files.SingleScript = root.filePath(QStringLiteral("single.sql"));
    files.HouseholdBase = householdBase;
    files.WithSingle = workload.WithSingle;
    GenerateFolders(workload, files);
    files.HouseholdEntries = WriteHouseholdScript(files);
    if (files.WithSingle)
        files.SingleEntries = WriteSingleScript(files);
    return files;
}

// The runs of one workload, and the databases of the last round.
struct TWorkloadRuns
{
    std::vector<TChildCost> AllRpx, AllShell, Floor, AgainRefused, AgainSkip, OneRpx, OneShell;
    QString AllRpxDb, AllShellDb, FloorDb, OneRpxDb, OneShellDb;
};

struct TSetup
{
    QString Dir;
    QString SingleBase;
    std::vector<TWorkloadFiles> Workloads;
};

TChildCost RunShell(const TSetup &setup, const QString &db, const QString &script)
{
    return RunChild(QStringLiteral(RPX_SQLITE3_SHELL), {QStringLiteral("-bail"), db}, script,
                    QDir(setup.Dir).filePath(QStringLiteral("errors.txt")));
}

// rpx-convert's exit status when it refuses a second transfer.
constexpr int ExitRefused = 1;

TChildCost RunConvert(const TSetup &setup, const QStringList &arguments, int exitStatus = 0)
{
    return RunChild(QStringLiteral(RPX_CONVERT_BINARY), arguments, QString(),
                    QDir(setup.Dir).filePath(QStringLiteral("errors.txt")), exitStatus);
}

// One round of one workload: the ways in turn, each on a fresh copy.
void RunRound(const TSetup &setup, const TWorkloadFiles &files, TWorkloadRuns &runs)
{
    const QString prefix = files.Name + u'-';
    runs.AllRpxDb =
        FreshCopy(files.HouseholdBase, setup.Dir, prefix + QStringLiteral("all-rpx.db"));
    runs.AllRpx.push_back(
        RunConvert(setup, {"transfer-all", "--yes", files.Household, runs.AllRpxDb}));
    runs.AllShellDb =
        FreshCopy(files.HouseholdBase, setup.Dir, prefix + QStringLiteral("all-shell.db"));
    runs.AllShell.push_back(RunShell(setup, runs.AllShellDb, files.HouseholdScript));
    runs.FloorDb = FreshCopy(files.HouseholdBase, setup.Dir, prefix + QStringLiteral("floor.db"));
    runs.Floor.push_back(MeasureFloor(files.MonthFiles, *files.Rows, runs.FloorDb));
    // Over the household once more, every entry present now.
    const QString again =
        FreshCopy(runs.AllRpxDb, setup.Dir, prefix + QStringLiteral("again-refused.db"));
    runs.AgainRefused.push_back(
        RunConvert(setup, {"transfer-all", "--yes", files.Household, again}, ExitRefused));
    const QString skip =
        FreshCopy(runs.AllRpxDb, setup.Dir, prefix + QStringLiteral("again-skip.db"));
    runs.AgainSkip.push_back(
        RunConvert(setup, {"transfer-all", "--yes", "--skip-existing", files.Household, skip}));
    if (!files.WithSingle)
        return;
    runs.OneRpxDb = FreshCopy(setup.SingleBase, setup.Dir, prefix + QStringLiteral("one-rpx.db"));
    runs.OneRpx.push_back(RunConvert(
        setup, {"transfer", "--yes", "--user", SingleUser, files.Single, runs.OneRpxDb}));
    runs.OneShellDb =
        FreshCopy(setup.SingleBase, setup.Dir, prefix + QStringLiteral("one-shell.db"));
    runs.OneShell.push_back(RunShell(setup, runs.OneShellDb, files.SingleScript));
}

// Both ways left the same rows, as many as there are entries.
bool SameRows(const QString &ours, const QString &shells, int entries)
{
    const QStringList rows = AddedRows(ours, TableRows);
    return rows.size() == entries && AddedRows(shells, TableRows) == rows;
}

struct TSummary
{
    double Wall, WallMin, WallMax, Cpu, Peak, PeakMax;
};

TSummary Summarize(const std::vector<TChildCost> &runs)
{
    std::vector<double> wall, cpu, peak;
    for (const TChildCost &run : runs) {
        wall.push_back(run.WallMs);
        cpu.push_back(run.CpuMs);
        peak.push_back(run.PeakMb);
    }
    return {Median(wall),
            *std::min_element(wall.begin(), wall.end()),
            *std::max_element(wall.begin(), wall.end()),
            Median(cpu),
            Median(peak),
            *std::max_element(peak.begin(), peak.end())};
}

void PrintLine(const QString &name, const std::vector<TChildCost> &runs)
{
    const TSummary s = Summarize(runs);
    std::printf("  %-34s %8.0f %8.0f %8.0f %8.0f %8.1f %8.1f\n", qPrintable(name), s.Wall,
                s.WallMin, s.WallMax, s.Cpu, s.Peak, s.PeakMax);
}

const char *Met(bool met)
{
    return met ? "met" : "MISSED";
}

// The ratio of the medians of `ours` and `others`, and whether it meets `target`.
void PrintRatio(const char *name, const std::vector<TChildCost> &ours,
                const std::vector<TChildCost> &others, double target)
{
    const TSummary a = Summarize(ours);
    const TSummary b = Summarize(others);
    const double ratio = a.Wall / b.Wall;
    std::printf("  %s: %.2fx wall, %.2fx cpu (target %.2fx: %s)\n", name, ratio, a.Cpu / b.Cpu,
                target, Met(ratio <= target));
}

void PrintPeak(const char *name, const std::vector<TChildCost> &runs, double target)
{
    const TSummary s = Summarize(runs);
    std::printf("  %s: peak %.1f MB, largest %.1f MB (target %.0f MB: %s)\n", name, s.Peak,
                s.PeakMax, target, Met(s.PeakMax <= target));
}

void PrintWorkload(const TWorkloadFiles &files, const TWorkloadRuns &runs)
{
    std::printf("\nworkload \"%s\": household %d entries, single user %d entries\n",
                qPrintable(files.Name), files.HouseholdEntries, files.SingleEntries);
    std::printf("  %-34s %8s %8s %8s %8s %8s %8s\n", "", "wall ms", "min", "max", "cpu ms",
                "peak MB", "max MB");
    PrintLine(QStringLiteral("rpx-convert transfer-all"), runs.AllRpx);
    PrintLine(QStringLiteral("sqlite3 shell, same INSERTs"), runs.AllShell);
    PrintLine(QStringLiteral("floor: read files, bound INSERTs"), runs.Floor);
    PrintLine(QStringLiteral("transfer-all again, refused"), runs.AgainRefused);
    PrintLine(QStringLiteral("again, --skip-existing"), runs.AgainSkip);
    if (files.WithSingle) {
        PrintLine(QStringLiteral("rpx-convert transfer"), runs.OneRpx);
        PrintLine(QStringLiteral("sqlite3 shell, same INSERTs"), runs.OneShell);
    }
    PrintRatio("transfer-all / shell", runs.AllRpx, runs.AllShell, HouseholdRatioTarget);
    PrintRatio("transfer-all / floor", runs.AllRpx, runs.Floor, FloorRatioTarget);
    PrintPeak("transfer-all", runs.AllRpx, HouseholdPeakTargetMb);
    PrintPeak("again, refused", runs.AgainRefused, HouseholdPeakTargetMb);
    PrintPeak("again, --skip-existing", runs.AgainSkip, HouseholdPeakTargetMb);
    if (files.WithSingle) {
        PrintRatio("transfer / shell", runs.OneRpx, runs.OneShell, SingleRatioTarget);
        PrintPeak("transfer", runs.OneRpx, SinglePeakTargetMb);
    }
}

void PrintLoad(const char *when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

struct TArguments
{
    QString Dir;
    int Repeat = 5;
};

TArguments ParseArguments(const QStringList &args)
{
    TArguments parsed;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--dir")
            parsed.Dir = args[i + 1];
        else if (args[i] == u"--repeat")
            parsed.Repeat = std::max(1, args[i + 1].toInt());
    }
    return parsed;
}

TSetup Prepare(const QString &dir)
{
    TSetup setup;
    setup.Dir = dir;
    const QString plain = CreateHouseholdBase(dir, false);
    const QString indexed = CreateHouseholdBase(dir, true);
    setup.SingleBase = CreateSingleBase(dir);
    for (const TWorkload &workload : Workloads)
        setup.Workloads.push_back(
            PrepareWorkload(workload, dir, workload.Indexed ? indexed : plain));
    return setup;
}

// Runs every round and prints the figures; false when a way left other rows.
bool Measure(const TSetup &setup, int repeat)
{
    std::vector<TWorkloadRuns> runs(setup.Workloads.size());
    PrintLoad("before the rounds");
    for (int round = 0; round < repeat; ++round) {
        for (size_t w = 0; w < setup.Workloads.size(); ++w)
            RunRound(setup, setup.Workloads[w], runs[w]);
    }
    PrintLoad("after the rounds");
    bool same = true;
    for (size_t w = 0; w < setup.Workloads.size(); ++w) {
        const TWorkloadFiles &files = setup.Workloads[w];
        PrintWorkload(files, runs[w]);
        same = SameRows(runs[w].AllRpxDb, runs[w].AllShellDb, files.HouseholdEntries) &&
               SameRows(runs[w].FloorDb, runs[w].AllShellDb, files.HouseholdEntries) && same;
        if (files.WithSingle)
            same = SameRows(runs[w].OneRpxDb, runs[w].OneShellDb, files.SingleEntries) && same;
    }
    std::printf("\nsame rows from rpx-convert, the floor and the shell: %s\n", same ? "yes" : "NO");
    return same;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TArguments arguments = ParseArguments(app.arguments());
    QTemporaryDir temporary(QDir::temp().filePath(QStringLiteral("rpx-household-XXXXXX")));
    const QString dir = arguments.Dir.isEmpty() ? temporary.path() : arguments.Dir;
    try {
        QDir().mkpath(dir);
        const TSetup setup = Prepare(dir);
        std::printf("tab_plan of %d rows, %d rounds, files in %s\n", TableRows, arguments.Repeat,
                    qPrintable(dir));
        return Measure(setup, arguments.Repeat) ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_household: %s\n", error.what());
        return 1;
    }
}
