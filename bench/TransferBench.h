#pragma once

#include "entries/PlanCells.h"
#include "entries/PlanOrdering.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// What the transfer benchmarks share: building their databases, the row-by-row
// statement text, and checking that two ways wrote the same rows.
namespace TransferBench {

// A new database at `path`: the sample schema with its users, and `rows`
// plan rows made by `insertSql`, an INSERT that gets the row number 1, 2, ...
// as ?1.
void CreateSampleWithPlanRows(const QString &path, const QByteArray &insertSql, int rows);

// An INSERT for CreateSampleWithPlanRows: row ?1 gets the id PL<?1>, six
// digits, the user `userExpression` names (SQL over ?1) and the day
// `dayExpression` (SQL over ?1 giving a 'yyyy-mm-dd' text), the same cells
// otherwise.
QByteArray PlanRowInsert(const QByteArray &userExpression, const QByteArray &dayExpression);

// The INSERT of one row as the row-by-row transfer writes it: one line per
// column and value, the values as SQL text literals.
QString InsertText(const QString &id, const QString &user, const TPlanRow &row);

// A copy of `base` named `name` in `dir`, replacing an older one.
QString FreshCopy(const QString &base, const QString &dir, const QString &name);

// The plan rows after the first `after` rows, every value quoted, one text a row.
QStringList AddedRows(const QString &path, int after);

double Median(std::vector<double> values);

// The sqlite3 shell's script: the entries' INSERTs as a row-by-row program
// writes them, with the ids a transfer into a table whose highest id is
// PL<highest> gives them, all between BEGIN and COMMIT.
class TShellScript
{
public:
    TShellScript(const QString &path, int highest);
    // Appends one INSERT per entry, in their order, for `user`.
    void Add(const TPlanCells &entries, const QString &user);
    // Writes the COMMIT and closes the file; returns the number of INSERTs.
    int Finish();

private:
    QFile FFile;
    int FNext;
    int FCount = 0;
};

// What one child process cost: its wall time, its processor time (wait4) and
// its peak resident set (GNU time's %M), those of that child alone.
struct TChildCost
{
    double WallMs = 0;
    double CpuMs = 0;  // user and system
    double PeakMb = 0; // the largest resident set, in MiB
};

// Runs `program` with `arguments` under GNU time, standard input from `input`
// (or nothing), standard output to /dev/null, standard error to `errors`;
// throws with the error output unless it exits with `exitStatus`.
TChildCost RunChild(const QString &program, const QStringList &arguments, const QString &input,
                    const QString &errors, int exitStatus = 0);

// The rows a transfer of entries writes, as values ready to bind: what the
// lower bound of a transfer inserts, prepared before it is timed.
class TBoundRows
{
public:
    // The next entry gets the id PL<highest + 1>, six digits at least.
    explicit TBoundRows(int highest) : FNext(highest + 1) {}
    // One row per entry, in their order, for `user`, with the values the
    // shell's script writes for them.
    void Add(const TPlanCells &entries, const QString &user);
    qsizetype Count() const { return qsizetype(FNumbers.size() / 3); }

    // Into `db` with one prepared INSERT in one transaction, as a bare
    // program on SQLite would; throws with SQLite's message.
    void InsertInto(const QString &db) const;

private:
    static constexpr int Texts = 9; // Plan_ID, Benutzer_ID and the seven text columns
    int FNext;
    std::string FText;
    std::vector<std::uint32_t> FEnds; // Texts per row, where each ends in FText
    std::vector<int> FNumbers;        // Jahr, Monat, Tag per row
};

// The lower bound of a transfer in this process: every byte of `files` read
// (as `cat` would), then `rows` inserted into `db`. Its peak is not
// measured (0): it is this process's.
TChildCost MeasureFloor(const QStringList &files, const TBoundRows &rows, const QString &db);

} // namespace TransferBench
