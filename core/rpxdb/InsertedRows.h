#pragma once

#include <QString>

#include <optional>

class TSqliteDatabase;

// The highest rowid of `table`; none when it holds no rows. Throws
// ESqliteError when the table has no rowids or cannot be read.
std::optional<qint64> HighestRowId(TSqliteDatabase &connection, const QString &table);

// Where a run's rows went in a table, by rowid. When every INSERT of the run
// added its row above every rowid the table held before, and the table lets
// an INSERT change nothing else (no trigger on it, no REPLACE in its
// constraints), the run's rows are exactly those above that highest rowid,
// and every row below it is as it was: reading the run back is a range of
// the table's own order, not a pass over all of it.
class TInsertedRows
{
public:
    // Reads the table's schema and its highest rowid, before the run's
    // first INSERT; a table without rowids, a virtual one, one with a
    // trigger or with a REPLACE never gives a range.
    TInsertedRows(TSqliteDatabase &connection, const QString &table);

    // To be called after each INSERT of the run, with the row's rowid.
    void Inserted(qint64 rowId) noexcept;

    // The rowid from which on the table holds just the run's rows (one
    // above the highest before it); none when that cannot be told.
    std::optional<qint64> From() const noexcept;

private:
    // The table's highest rowid before the run; none when the range cannot
    // be told.
    std::optional<qint64> FBefore;
};
