#pragma once

#include "entries/PlanCells.h"
#include "entries/PlanRow.h"
#include "sqlite/SqliteDatabase.h"
#include "transfer/TransferGuard.h"
#include "transfer/TransferOptions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Inserting entries as plan rows of one user, in one write transaction.

struct TPresentRows;

// What a transfer did, or in a trial run what a real run would have done.
struct TTransferReport
{
    // The ids of the rows inserted, in insert order; after an error those
    // of the rows that stay.
    QStringList Ids;
    // Entries left out: already present, or with a Datum that does not read.
    int Skipped = 0;
    // How many of the entries the user had under the write lock, when the
    // run counted them (a guard, or SkipExisting).
    std::optional<qsizetype> Present;
    // The rowid from which on tab_plan holds just the rows inserted
    // (TInsertedRows::From), when that can be told.
    std::optional<qint64> RowsFrom;

    int Inserted() const noexcept { return int(Ids.size()); }

    // Where a proof of this run may start reading (TTransferProof::Check's
    // `since`): when the user had none of the entries under the write lock
    // and the run's rows lie together at the table's end.
    std::optional<qint64> ProofFrom() const noexcept
    {
        return Present == 0 ? RowsFrom : std::nullopt;
    }
};

// Inserts one tab_plan row per entry of `entries`, in their order, for the
// user `benutzerId`. An entry whose Datum does not split into year, month and
// day integers is skipped and draws no id.
//
// Returns false, touching the database not at all, when `entries` is empty
// or `benutzerId` is empty; true otherwise, also when every entry was
// skipped. `report` receives what was done, also when the error is that of a
// stopped row; an error before the first row leaves it as it was.
//
// The rows get the ids and values that drawing NewPrefixedID before each
// single INSERT would give, but all in one write transaction. When a row
// fails, the rows before it are committed and the error thrown, its message
// followed by a line saying how many entries stay and at which entry's day
// the transfer stopped; so what stays is what a row-by-row transfer leaves.
// If SQLite itself has ended the transaction (disk full, I/O error), nothing
// stays and the added line says so. The guard of AskedPresent and
// RefusePresent refuses with ETransferGuardError before anything is written.
bool TransferEntries(const TPlanCells &entries, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report);

// Inserts one tab_plan row per row of `rows`, in list order, for the user
// `benutzerId`; each row holds the seven cells of an entry (Datum, Schicht,
// Dienstzeit, Pause, Taetigkeit, Stunden, Bemerkung), a missing cell is the
// empty text. What it returns, reports and throws is what TransferEntries on
// entries above does.
bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report);

// A transfer without options, as the benchmarks and tests run it.
// `insertedRows` receives the number of rows that stay in the database, also
// when an error is thrown.
bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, int *insertedRows = nullptr);

// Several users' entries in one write transaction, all or nothing: a whole
// household moved at once. The ids are numbered on from the current highest,
// user after user, by one prepared INSERT for the whole run; leaving out
// present entries (SkipExisting) counts per user.
//
// Unlike TransferEntries, a failing row keeps nothing: the batch is then
// abandoned, and its destructor rolls everything back. The guard of
// AskedPresent and RefusePresent is the caller's: between the constructor
// and the first Add the write lock is held and nothing is written, so what
// the caller counts there no other writer can change.
class TTransferBatch
{
public:
    // Opens the write transaction and checks that the file is still the one
    // opened; throws when either fails, with nothing written. The backup of
    // `options` is made by the first Add.
    TTransferBatch(TSqliteDatabase &connection, const TTransferOptions &options);
    ~TTransferBatch();

    TTransferBatch(const TTransferBatch &) = delete;
    TTransferBatch &operator=(const TTransferBatch &) = delete;

    // Inserts `entries` for `benutzerId`, in their order, and says what was
    // done for them. An entry whose Datum does not read is skipped. When a
    // row fails, throws ESqliteError: the database's message first, then a
    // line naming `source` (the user's folder) and the entry's day and
    // saying that nothing was transferred; the batch may then only be
    // destroyed.
    //
    // With SkipExisting, `present` may hold the user's rows read before the
    // batch (ReadPresentRows), which spares a pass over tab_plan; they are
    // used unless the batch has written rows for this user already.
    TTransferReport Add(const TPlanCells &entries, const QString &benutzerId, const QString &source,
                        const TPresentRows *present = nullptr);

    // Commits everything added, or rolls it back in a trial run; makes the
    // backup first if no Add has. Throws when the commit fails; nothing is
    // kept then.
    void Finish();

    // After Finish: the rowid from which on tab_plan holds just the rows
    // the batch inserted (TInsertedRows::From), when that can be told.
    std::optional<qint64> RowsFrom() const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
