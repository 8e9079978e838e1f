#include "household/HouseholdTransfer.h"

#include "entries/PlannedEntries.h"
#include "household/FolderReadAhead.h"
#include "household/KeptFolderEntries.h"
#include "texts/ProgramTexts.h"
#include "transfer/TransferGuard.h"

#include <exception>
#include <optional>
#include <vector>

EHouseholdEmpty::EHouseholdEmpty() : ERpxError(TransferFailedText()) {}

EHouseholdCancelled::EHouseholdCancelled() : ERpxError(HouseholdCancelledText()) {}

namespace {

QString DuplicatedMonthsText(const QList<TFolderPlan> &folders)
{
    QStringList lines;
    for (const TFolderPlan &folder : folders) {
        for (const TDuplicatedMonth &month : folder.DuplicatedMonths)
            lines << folder.Pairing.Folder + QStringLiteral(": ") +
                         MonthTwiceInListText(month.MonthText(), month.Files);
    }
    return lines.join(u'\n') + u'\n' + NothingWrittenText();
}

} // namespace

EHouseholdDuplicatedMonths::EHouseholdDuplicatedMonths(QList<TFolderPlan> folders)
    : ERpxError(DuplicatedMonthsText(folders)), FFolders(std::move(folders))
{
}

namespace {

// What a run needs at every step: the household, the connection, the
// options and the fronts' callbacks.
struct TRun
{
    const THousehold &Household;
    TSqliteDatabase &Connection;
    const THouseholdOptions &Options;
    const THouseholdCallbacks &Callbacks;
    // What the written folders must leave in the database.
    TTransferProof &Proof;

    void Progress(qsizetype folder, const THouseholdReport &report) const
    {
        if (Callbacks.Progress)
            Callbacks.Progress(folder, Household.Pairs.size(),
                               report.Inserted + report.Total.Skipped);
    }
    void CheckCancel() const
    {
        if (Callbacks.Cancelled && Callbacks.Cancelled())
            throw EHouseholdCancelled();
    }
};

// The entries of `folder`: those read before, or read now.
std::shared_ptr<const TFolderEntries> FolderEntriesOf(const TRun &run, const QString &folder,
                                                      const TReadingNoteReceiver &notes = {})
{
    if (const auto read = run.Household.Read.constFind(folder);
        read != run.Household.Read.cend() && *read)
        return *read;
    return std::make_shared<const TFolderEntries>(
        ReadHouseholdFolder(run.Household, folder, run.Options.Settings, notes));
}

// The refusals that come before anything is written: entries the users have
// already (in a guarded run), or none at all.
void RefuseDuplicatedMonths(const QList<TFolderPlan> &plans, const THouseholdOptions &options)
{
    if (!options.RefuseDuplicatedMonths)
        return;
    QList<TFolderPlan> twice;
    for (const TFolderPlan &plan : plans) {
        if (!plan.DuplicatedMonths.isEmpty())
            twice << plan;
    }
    if (!twice.isEmpty())
        throw EHouseholdDuplicatedMonths(twice);
}

void RefusePlan(const QList<TFolderPlan> &plans, const THouseholdOptions &options)
{
    RefuseDuplicatedMonths(plans, options);
    CheckHouseholdCount(plans, nullptr, options.Guarded());
    if (EntriesOf(plans) == 0)
        throw EHouseholdEmpty();
}

// `expected`, when given, is what the proof expects of `entries`, made
// beside the writing.
void WriteFolder(TTransferBatch &batch, const TRun &run, const TFolderPair &pair,
                 const TFolderEntries &entries, const TPresentRows *present,
                 THouseholdReport &report, std::optional<TListExpectation> expected = {})
{
    const TTransferReport written = batch.Add(entries, pair.User.BenutzerID, pair.Folder, present);
    report.Users.append({pair, written.Inserted(), written.Skipped});
    if (!run.Options.Transfer.DryRun)
        run.Proof.Expect(pair.User.BenutzerID,
                         expected ? *std::move(expected) : ExpectationOf(entries), pair.Folder);
    report.Inserted += written.Inserted();
    report.Total.Skipped += written.Skipped;
    if (run.Options.KeepIds)
        report.Total.Ids += written.Ids;
}

// Whether the run may write while it reads. A backup is made before the
// first row, and is not wanted for a run the plan refuses; SkipExisting
// leaves out entries by the rows themselves.
bool MayWriteWhileReading(const THouseholdOptions &options)
{
    return !options.Transfer.SkipExisting && options.Transfer.BackupFile.isEmpty();
}

// The plan, with each folder written into the open transaction as soon as
// it is read, while the next ones are read. Nothing is committed before the
// plan is through: a reading error takes all of it back with the
// transaction, as a refusal does. The error of a row waits in `stop` until
// every folder is read, so that a reading error or a refusal comes first,
// as when the plan precedes the first row. None when a folder has entries
// on days its user has rows on: then the plan needs those rows, and what
// was written must go before they are read.
std::optional<QList<TFolderPlan>> WriteWhileReading(const TRun &run, TFolderReadAhead &reader,
                                                    const QHash<QString, TRowDays> &rowDays,
                                                    std::vector<TListExpectation> &expected,
                                                    TTransferBatch &batch, bool progressShown,
                                                    THouseholdReport &report,
                                                    std::exception_ptr &stop)
{
    const QList<TFolderPair> &pairs = run.Household.Pairs;
    QList<TFolderPlan> plans;
    TPresentCount count(pairs, run.Options.Transfer.SkipExisting);
    const TPresentRows none;
    for (const TFolderPair &pair : pairs) {
        const std::shared_ptr<const TFolderEntries> read = reader.Next();
        const TFolderEntries &entries = *read;
        const auto days = rowDays.constFind(pair.User.BenutzerID);
        if (days != rowDays.cend() && days->AnyOn(PlannedEntries(entries)))
            return std::nullopt;
        plans.append({pair, entries.Count(), 0, 0, entries.DuplicatedMonths()});
        if (count.NeedsEntries(plans.last(), none))
            count.Count(plans.last(), entries, none);
        if (!stop && progressShown)
            run.Progress(plans.size(), report);
        // After a row's error the folders left are only read for the plan;
        // a cancel ends that reading too.
        run.CheckCancel();
        if (stop)
            continue;
        try {
            WriteFolder(batch, run, pair, entries, nullptr, report,
                        std::move(expected[plans.size() - 1]));
        } catch (const ERpxError &) {
            stop = std::current_exception();
        }
    }
    if (!stop && progressShown)
        run.Progress(plans.size(), report);
    reader.ReleaseNotes();
    return plans;
}

// The rows of a run that writes each folder as soon as it is read: the
// plan, or none where that way does not suit the household (then nothing
// of it stays in the batch, nor in `report`).
std::optional<QList<TFolderPlan>> TryWritingWhileReading(const TRun &run, bool asked,
                                                         std::optional<TTransferBatch> &batch,
                                                         THouseholdReport &report,
                                                         std::exception_ptr &stop)
{
    if (!MayWriteWhileReading(run.Options))
        return std::nullopt;
    std::optional<QList<TFolderPlan>> early;
    if (const auto rowDays =
            DaysForWritingWhileReading(run.Household, run.Options.Settings, run.Connection)) {
        // With a question, the notes were heard when the plan was made.
        TFolderReadAhead::TNoteSink sink;
        if (!asked && run.Callbacks.Note)
            sink = [&run](qsizetype place, const TReadingNote &note) {
                run.Callbacks.Note(run.Household.Pairs[place].Folder, note);
            };
        // What the proof expects of a folder is made by the reading thread,
        // each place before its entries are handed over, and taken by the
        // writing one after: a fifth of the proof's work off the writing.
        std::vector<TListExpectation> expected(size_t(run.Household.Pairs.size()));
        const bool proved = !run.Options.Transfer.DryRun;
        TFolderReadAhead reader(
            run.Household.Pairs.size(),
            [&run, &expected, proved](qsizetype place, const TReadingNoteReceiver &notes) {
                std::shared_ptr<const TFolderEntries> entries =
                    FolderEntriesOf(run, run.Household.Pairs[place].Folder, notes);
                if (proved)
                    expected[size_t(place)] = ExpectationOf(*entries);
                return entries;
            },
            sink);
        // The progress follows the writing, which starts after the plan is
        // out: with a question, that is while reading again.
        early = WriteWhileReading(run, reader, *rowDays, expected, *batch, asked, report, stop);
    }
    if (!early && (!report.Users.isEmpty() || stop)) {
        // The rows on the folders' days are read as they were before the run.
        batch.reset();
        batch.emplace(run.Connection, run.Options.Transfer);
        report = THouseholdReport();
        run.Proof = TTransferProof();
        stop = nullptr;
    }
    return early;
}

// The refusals of the plan under the write lock: with a question, only
// what changed since or what the question did not cover; without one,
// all of them, the plan told first (a trial run's even when refused).
void CheckPlanUnderLock(const TRun &run, const QList<TFolderPlan> &plan,
                        const QList<TFolderPlan> *asked)
{
    const THouseholdOptions &options = run.Options;
    if (asked) {
        RefuseDuplicatedMonths(plan, options);
        CheckHouseholdCount(plan, asked, false);
        // Asked about nothing to write, a transfer still fails as it would.
        if (EntriesOf(plan) == 0)
            throw EHouseholdEmpty();
        return;
    }
    // A trial run shows what it would do before what it refuses: the plan
    // is how to find what to change.
    if (options.Transfer.DryRun && run.Callbacks.Planned)
        run.Callbacks.Planned(plan);
    RefusePlan(plan, options);
    if (!options.Transfer.DryRun && run.Callbacks.Planned)
        run.Callbacks.Planned(plan);
}

// The folders of the plan written one after the other, each from the
// entries kept for it or read again, the present rows counted before.
void WriteAsPlanned(const TRun &run, TTransferBatch &batch, TKeptFolderEntries &kept,
                    TPresentByUser &present, THouseholdReport &report)
{
    for (qsizetype i = 0; i < report.Plan.size(); ++i) {
        const TFolderPair &pair = report.Plan[i].Pairing;
        run.Progress(i + 1, report);
        run.CheckCancel();
        std::optional<TFolderEntries> keptEntries = kept.Take(i);
        const std::shared_ptr<const TFolderEntries> read =
            keptEntries ? nullptr : FolderEntriesOf(run, pair.Folder);
        WriteFolder(batch, run, pair, keptEntries ? *keptEntries : *read,
                    &present[pair.User.BenutzerID], report);
    }
    run.Progress(report.Plan.size(), report);
}

// The proof after the commit; `since` as TTransferProof::Check takes it. A
// fault of the proof's own reading is reported beside the written run.
void ProveHousehold(const TRun &run, std::optional<qint64> since, THouseholdReport &report)
{
    try {
        // A folder whose rows are not just its entries is read again, to
        // name what is missing or doubled.
        report.Proof = run.Proof.Check(
            run.Connection,
            [&](qsizetype place, const std::function<void(const TPlanCells &)> &compare) {
                compare(*FolderEntriesOf(run, report.Users[place].Pairing.Folder));
            },
            since);
    } catch (const ERpxError &error) {
        report.ProofError = error.Message();
    }
}

} // namespace

QList<TFolderPlan> PlanHouseholdAsIs(const THousehold &household, TSqliteDatabase &connection,
                                     const THouseholdOptions &options,
                                     const THouseholdNoteReceiver &notes)
{
    TPresentByUser present;
    // Read again under the write lock: nothing is kept for the writing.
    TKeptFolderEntries none(0);
    return PlanFolders(household, options.Settings, options.Transfer.SkipExisting, connection,
                       present, notes, none);
}

QList<TFolderPlan> PlanHousehold(const THousehold &household, TSqliteDatabase &connection,
                                 const THouseholdOptions &options,
                                 const THouseholdNoteReceiver &notes)
{
    QList<TFolderPlan> plans = PlanHouseholdAsIs(household, connection, options, notes);
    RefusePlan(plans, options);
    return plans;
}

void TransferHousehold(const THousehold &household, TSqliteDatabase &connection,
                       const THouseholdOptions &options, const QList<TFolderPlan> *asked,
                       const THouseholdCallbacks &callbacks, THouseholdReport &report)
{
    TTransferProof proof;
    const TRun run{household, connection, options, callbacks, proof};
    report = THouseholdReport();
    // From here on the write lock is held: the entries the users have are
    // counted under it, before anything is committed, so no other writer can
    // come between the count and the rows. Without a question this count is
    // the only one. Where no folder has entries on days its user has rows
    // on, as in a first migration, each folder is written as soon as it is
    // read; otherwise the folders' entries read for the count are kept for
    // the writing as far as they fit the memory budget, the others read
    // again one at a time. All of it in one transaction.
    std::optional<TTransferBatch> batch(std::in_place, connection, options.Transfer);
    std::exception_ptr stop;
    std::optional<QList<TFolderPlan>> early =
        TryWritingWhileReading(run, asked != nullptr, batch, report, stop);
    const bool writtenEarly = early.has_value();
    TPresentByUser present;
    TKeptFolderEntries kept;
    report.Plan = writtenEarly ? *std::move(early)
                               : PlanFolders(household, options.Settings,
                                             options.Transfer.SkipExisting, connection, present,
                                             asked ? THouseholdNoteReceiver() : callbacks.Note,
                                             kept, [&run] { run.CheckCancel(); });
    CheckPlanUnderLock(run, report.Plan, asked);
    report.Writing = true;
    if (stop)
        std::rethrow_exception(stop);
    if (!writtenEarly)
        WriteAsPlanned(run, *batch, kept, present, report);
    run.CheckCancel();
    batch->Finish();
    if (options.Transfer.DryRun)
        return;
    // Written while reading, no user had rows on its entries' days before
    // the run (counted under the write lock): the run's own rows are all
    // the proof needs to read.
    ProveHousehold(run, writtenEarly ? batch->RowsFrom() : std::nullopt, report);
}
