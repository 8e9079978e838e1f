// Reading a large user folder: ReadMonthFiles plus the stable sort by date.
#include "MonthFolderGenerator.h"
#include "entries/PlanOrdering.h"
#include "monthfile/MonthFileLines.h"
#include "monthfile/MonthFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TRegionalSettings German()
{
    TRegionalSettings s = GermanRegionalSettings();
    s.CurrentYear = 2026;
    return s;
}

struct TFolder
{
    QTemporaryDir Dir;
    int Lines = 0;
    explicit TFolder(int years) { Lines = GenerateUserFolder(Dir.path(), years); }
};

const TFolder &Folder()
{
    static const TFolder folder(100); // 1,200 month files
    return folder;
}

void BM_ReadMonthFiles(benchmark::State &state)
{
    const TFolder &folder = Folder();
    const TRegionalSettings settings = German();
    std::int64_t entries = 0;
    for (auto _ : state) {
        std::int64_t count = 0;
        ReadMonthFiles(
            folder.Dir.path() + u'/', [&](const TPlanEntry &) { ++count; }, settings);
        entries += count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(entries);
}
BENCHMARK(BM_ReadMonthFiles)->Unit(benchmark::kMillisecond);

// The floor: only listing the folder and reading every file's bytes.
void BM_FileSystemOnly(benchmark::State &state)
{
    const TFolder &folder = Folder();
    for (auto _ : state) {
        qint64 bytes = 0;
        QDirIterator it(folder.Dir.path(), {QStringLiteral("*.rox")}, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * folder.Lines * 3 / 4);
}
BENCHMARK(BM_FileSystemOnly)->Unit(benchmark::kMillisecond);

void BM_ReadAndSort(benchmark::State &state)
{
    const TFolder &folder = Folder();
    const TRegionalSettings settings = German();
    std::int64_t entries = 0;
    for (auto _ : state) {
        QList<TPlanRow> rows;
        ReadMonthFiles(
            folder.Dir.path() + u'/',
            [&](const TPlanEntry &e) { rows.append(TPlanRow::FromEntry(e)); }, settings);
        SortPlanRows(rows, TPlanEntry::Datum);
        entries += rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(entries);
}
BENCHMARK(BM_ReadAndSort)->Unit(benchmark::kMillisecond);

void BM_SortOnly(benchmark::State &state)
{
    const TFolder &folder = Folder();
    QList<TPlanRow> read;
    ReadMonthFiles(
        folder.Dir.path() + u'/', [&](const TPlanEntry &e) { read.append(TPlanRow::FromEntry(e)); },
        German());
    for (auto _ : state) {
        QList<TPlanRow> rows = read;
        rows.detach();
        SortPlanRows(rows, TPlanEntry::Datum);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * read.size());
}
BENCHMARK(BM_SortOnly)->Unit(benchmark::kMillisecond);

// One month file of many filled day lines, read from its bytes: the days past
// the 31st do not exist, so all but 31 lines are read and dropped. The reading
// time grows with the lines, linearly; Google Benchmark prints the fitted
// complexity (BigO) and how far the times lie from it (RMS).
void BM_ReadManyDayLines(benchmark::State &state)
{
    const QByteArray bytes = "Kopf 1\r\nKopf 2\r\nKopf 3\r\n" +
                             QByteArray("0,Früh,\"06:00-14:00;480\",0:30,Station,7,x\r\n")
                                 .repeated(qsizetype(state.range(0)));
    const QString fileName = QStringLiteral("03.2016.rox");
    const TRegionalSettings settings = German();
    for (auto _ : state) {
        int entries = 0;
        ReadMonthFileContent(
            bytes, fileName, [&](const TPlanEntry &) { ++entries; }, settings);
        benchmark::DoNotOptimize(entries);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadManyDayLines)
    ->RangeMultiplier(2)
    ->Range(25'000, 200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
