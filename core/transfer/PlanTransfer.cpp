#include "transfer/PlanTransfer.h"

#include "entries/PlannedEntries.h"
#include "present/PresentEntries.h"
#include "rpxdb/InsertedRows.h"
#include "rpxdb/PlanColumns.h"
#include "rpxdb/PlanIds.h"
#include "rpxdb/RpxTables.h"
#include "rpxdb/SchemaDiagnosis.h"
#include "sqlite/SqliteStatement.h"
#include "sqlite/SqliteTransaction.h"
#include "texts/ProgramTexts.h"

#include <QScopeGuard>
#include <QSet>

#include <optional>
#include <utility>

namespace {

// The statements of a transfer inside its transaction: the id counter and
// the prepared INSERT, run again for every row, whoever's entries it holds.
class TPlanRowWriter
{
public:
    explicit TPlanRowWriter(TSqliteDatabase &connection)
        : FConnection(connection),
          FCounter(connection, RpxTables::PlanIdPrefix, RpxTables::Plan, RpxTables::PlanId),
          FInsert(connection, InsertPlanText()), FRows(connection, RpxTables::Plan)
    {
    }

    // Inserts the entry for `benutzerId` under a new id and returns the id.
    QString Insert(const TPlanCells &entries, const TPlannedEntry &entry, const QString &benutzerId)
    {
        QString id = FCounter.Next();
        for (size_t i = 0; i < PlanColumns.size(); ++i)
            Bind(int(i) + 1, PlanColumns[i], entries, entry, benutzerId, id);
        FInsert.Step();
        FRows.Inserted(FConnection.LastInsertRowId());
        return id;
    }

    // Where the rows written so far lie (TInsertedRows::From).
    std::optional<qint64> RowsFrom() const noexcept { return FRows.From(); }

private:
    void Bind(int parameter, const TPlanColumn &column, const TPlanCells &entries,
              const TPlannedEntry &entry, const QString &benutzerId, const QString &id)
    {
        switch (column.Value) {
        case TPlanValue::NewId:
            return FInsert.BindText(parameter, id);
        case TPlanValue::BenutzerId:
            return FInsert.BindText(parameter, benutzerId);
        case TPlanValue::Jahr:
            return FInsert.BindInteger(parameter, entry.Datum.Jahr);
        case TPlanValue::Monat:
            return FInsert.BindInteger(parameter, entry.Datum.Monat);
        case TPlanValue::Tag:
            return FInsert.BindInteger(parameter, entry.Datum.Tag);
        case TPlanValue::Cell:
            return FInsert.BindText(parameter, entries.Cell(entry.Row, column.Cell));
        case TPlanValue::EmptyText:
            return FInsert.BindText(parameter, QStringView());
        }
    }

    TSqliteDatabase &FConnection;
    TPlanIdCounter FCounter;
    TSqliteStatement FInsert;
    TInsertedRows FRows;
};

// The writer, or the error that says what the database lacks.
void StartWriter(std::optional<TPlanRowWriter> &writer, TSqliteDatabase &connection)
{
    try {
        writer.emplace(connection);
    } catch (const ESqliteError &error) {
        RethrowWithSchemaCause(connection, error, PlanTable());
    }
}

// The backup, if asked for, inside the transfer's write transaction: the
// write lock is held and nothing is written yet, and an error says so.
void MakeBackup(TSqliteDatabase &connection, const TTransferOptions &options)
{
    if (options.BackupFile.isEmpty())
        return;
    try {
        connection.BackupTo(options.BackupFile);
    } catch (const ESqliteError &error) {
        throw error.WithLine(NothingWrittenText());
    }
}

// `planned` less the entries `present` holds; `skipped` counts those left
// out.
QList<TPlannedEntry> LeaveOut(TPresentEntries present, const QList<TPlannedEntry> &planned,
                              int &skipped)
{
    qsizetype taken = 0;
    QList<TPlannedEntry> absent = present.TakeEach(planned, taken);
    skipped += int(taken);
    return absent;
}

// What became of a transfer that stopped at an entry.
enum class TStopOutcome
{
    KeptBefore,  // the entries before the failing one stay
    TrialRun,    // a trial run: a real run would keep those before it
    NothingKept, // SQLite ended the transaction, or the commit failed
};

struct TStopPlace
{
    qsizetype Transferred; // entries inserted before the failing one
    qsizetype Total;       // entries the run was to insert
    TDatumPieces Failed;   // the failing entry's day
};

// The error a stopped transfer ends with: the database's message first and
// unchanged, then on its own line what became of the entries. Every text a
// stopped transfer adds is chosen here.
ESqliteError StoppedTransferError(const ESqliteError &cause, TStopOutcome outcome,
                                  const TStopPlace &place)
{
    QString added;
    switch (outcome) {
    case TStopOutcome::KeptBefore:
        added = TransferStoppedAtText(place.Transferred, place.Total, GermanDate(place.Failed));
        break;
    case TStopOutcome::TrialRun:
        added = TrialStoppedAtText(place.Transferred, place.Total, GermanDate(place.Failed));
        break;
    case TStopOutcome::NothingKept:
        added = NothingTransferredText();
        break;
    }
    return cause.WithLine(added);
}

// What a transfer leaves: its report, and the error that stopped it, if one did.
struct TTransferOutcome
{
    TTransferReport Report;
    std::optional<ESqliteError> Error;
};

// One transfer in one write transaction. It opens only when an entry's
// Datum reads, so a list of unreadable entries runs no statement at all, as a
// row-by-row transfer would run none.
class TPlanTransfer
{
public:
    TPlanTransfer(TSqliteDatabase &connection, const QString &benutzerId,
                  const TTransferOptions &options)
        : FConnection(connection), FBenutzerId(benutzerId), FOptions(options)
    {
    }

    TTransferOutcome Run(const TPlanCells &entries)
    {
        qsizetype unreadable = 0;
        QList<TPlannedEntry> planned = PlannedEntries(entries, &unreadable);
        FReport.Skipped = int(unreadable);
        if (planned.isEmpty())
            return {FReport, std::nullopt};

        // Errors before the first row end the transfer as they come: the
        // destructor of the transaction takes back what little it did.
        FTransaction.emplace(FConnection);
        FConnection.CheckFileUnchanged();
        if (FOptions.SkipExisting || Guarded(FOptions)) {
            int present = 0;
            QList<TPlannedEntry> absent = LeaveOut(
                TPresentEntries(FConnection, FBenutzerId, entries, planned), planned, present);
            CheckPresentCount(FOptions, FBenutzerId, present, entries.Count());
            FReport.Present = present;
            if (FOptions.SkipExisting) {
                planned = std::move(absent);
                FReport.Skipped += present;
            }
        }
        MakeBackup(FConnection, FOptions);
        if (planned.isEmpty())
            return Finish(std::nullopt);

        StartWriter(FWriter, FConnection);
        for (const TPlannedEntry &entry : planned) {
            try {
                FReport.Ids.append(FWriter->Insert(entries, entry, FBenutzerId));
            } catch (const ESqliteError &error) {
                return Finish(
                    TStop{error, TStopPlace{FReport.Ids.size(), planned.size(), entry.Datum}});
            }
        }
        return Finish(std::nullopt);
    }

private:
    struct TStop
    {
        ESqliteError Cause;
        TStopPlace Place;
    };

    // Ends the transaction, the one place that does: commits what was
    // inserted, also when a row stopped the transfer (the rows before a
    // failing one stay, as they would after committing each on its own), or
    // rolls it all back in a trial run. Only when SQLite has ended the
    // transaction itself (disk full, I/O error) or the commit fails is
    // nothing kept, and the error says so.
    TTransferOutcome Finish(std::optional<TStop> stop)
    {
        // The statements hold no lock once reset, but finishing them first
        // keeps the commit free of any reader of our own.
        if (FWriter)
            FReport.RowsFrom = FWriter->RowsFrom();
        FWriter.reset();
        if (stop && !FConnection.InTransaction())
            return Undo(stop->Cause, stop->Place);
        if (FOptions.DryRun) {
            // What a commit would write, written now and taken back: a trial
            // run on a full disk fails as the real run would.
            if (!stop) {
                try {
                    FConnection.WriteChangedPages();
                } catch (const ESqliteError &error) {
                    return Undo(error, {});
                }
            }
            FTransaction->Rollback();
            if (stop)
                return {FReport,
                        StoppedTransferError(stop->Cause, TStopOutcome::TrialRun, stop->Place)};
            return {FReport, std::nullopt};
        }
        try {
            FTransaction->Commit();
        } catch (const ESqliteError &error) {
            return stop ? Undo(stop->Cause, stop->Place) : Undo(error, {});
        }
        if (stop)
            return {FReport,
                    StoppedTransferError(stop->Cause, TStopOutcome::KeptBefore, stop->Place)};
        return {FReport, std::nullopt};
    }

    TTransferOutcome Undo(const ESqliteError &error, const TStopPlace &place)
    {
        FTransaction->Rollback();
        FReport.Ids.clear();
        FReport.RowsFrom.reset();
        return {FReport, StoppedTransferError(error, TStopOutcome::NothingKept, place)};
    }

    TSqliteDatabase &FConnection;
    const QString &FBenutzerId;
    const TTransferOptions &FOptions;
    TTransferReport FReport;
    // Declared before the writer, so that on an unexpected exception the
    // statements end before the transaction rolls back.
    std::optional<TSqliteTransaction> FTransaction;
    std::optional<TPlanRowWriter> FWriter;
};

} // namespace

bool TransferEntries(const TPlanCells &entries, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report)
{
    const bool refused = entries.Count() == 0 || benutzerId.isEmpty();
    const TTransferOutcome outcome =
        refused ? TTransferOutcome{} : TPlanTransfer(connection, benutzerId, options).Run(entries);
    if (report)
        *report = outcome.Report;
    if (outcome.Error)
        throw *outcome.Error;
    return !refused;
}

struct TTransferBatch::TState
{
    TState(TSqliteDatabase &connection, const TTransferOptions &options)
        : Connection(connection), Options(options), Transaction(connection)
    {
    }

    void BackUpOnce()
    {
        if (std::exchange(BackedUp, true))
            return;
        MakeBackup(Connection, Options);
    }

    TSqliteDatabase &Connection;
    TTransferOptions Options;
    bool BackedUp = false;
    // The users the batch has written rows for.
    QSet<QString> Written;
    // Declared before the writer, so that the statements end before the
    // transaction rolls back.
    TSqliteTransaction Transaction;
    std::optional<TPlanRowWriter> Writer;
    // Where the rows went, kept when the writer ends.
    std::optional<qint64> RowsFrom;
};

TTransferBatch::TTransferBatch(TSqliteDatabase &connection, const TTransferOptions &options)
    : FState(std::make_unique<TState>(connection, options))
{
    connection.CheckFileUnchanged();
}

TTransferBatch::~TTransferBatch() = default;

TTransferReport TTransferBatch::Add(const TPlanCells &entries, const QString &benutzerId,
                                    const QString &source, const TPresentRows *present)
{
    FState->BackUpOnce();
    TTransferReport report;
    qsizetype unreadable = 0;
    QList<TPlannedEntry> planned = PlannedEntries(entries, &unreadable);
    report.Skipped = int(unreadable);
    if (FState->Options.SkipExisting && !planned.isEmpty()) {
        // Rows read before the batch miss what it wrote itself for this user.
        if (present && !FState->Written.contains(benutzerId))
            planned = LeaveOut(TPresentEntries(*present, entries), planned, report.Skipped);
        else
            planned = LeaveOut(TPresentEntries(FState->Connection, benutzerId, entries, planned),
                               planned, report.Skipped);
    }
    if (planned.isEmpty())
        return report;
    if (!FState->Writer)
        StartWriter(FState->Writer, FState->Connection);
    FState->Written.insert(benutzerId);
    for (const TPlannedEntry &entry : planned) {
        try {
            report.Ids.append(FState->Writer->Insert(entries, entry, benutzerId));
        } catch (const ESqliteError &error) {
            throw error.WithLine(BatchStoppedAtText(source, GermanDate(entry.Datum)));
        }
    }
    return report;
}

void TTransferBatch::Finish()
{
    FState->BackUpOnce();
    if (FState->Writer)
        FState->RowsFrom = FState->Writer->RowsFrom();
    FState->Writer.reset();
    if (FState->Options.DryRun) {
        // As a commit would write, so that a full disk fails the trial too.
        try {
            FState->Connection.WriteChangedPages();
        } catch (const ESqliteError &error) {
            FState->Transaction.Rollback();
            throw error.WithLine(NothingTransferredText());
        }
        FState->Transaction.Rollback();
        return;
    }
    try {
        FState->Transaction.Commit();
    } catch (const ESqliteError &error) {
        FState->Transaction.Rollback();
        throw error.WithLine(NothingTransferredText());
    }
}

std::optional<qint64> TTransferBatch::RowsFrom() const
{
    return FState->RowsFrom;
}

bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report)
{
    return TransferEntries(TPlanRowCells(rows), benutzerId, connection, options, report);
}

bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, int *insertedRows)
{
    TTransferReport report;
    const auto count = qScopeGuard([&] {
        if (insertedRows)
            *insertedRows = int(report.Ids.size());
    });
    return TransferEntries(rows, benutzerId, connection, TTransferOptions{}, &report);
}
