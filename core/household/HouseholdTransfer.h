#pragma once

#include "RegionalSettings.h"
#include "household/HouseholdFolders.h"
#include "household/HouseholdGuard.h"
#include "household/HouseholdPlan.h"
#include "texts/RpxErrors.h"
#include "transfer/PlanTransfer.h"
#include "transfer/TransferProof.h"

#include <QList>
#include <QString>

#include <functional>

class TSqliteDatabase;

// The household engine: every folder of a data folder into its user's plan
// rows, in one write transaction, all or nothing. The window and rpx-convert
// transfer-all are its fronts: they pair, word and ask; it plans, guards,
// reads and writes, and tells them through callbacks.

struct THouseholdOptions
{
    // DryRun, SkipExisting and BackupFile as a single transfer takes them;
    // the guard's fields are the engine's own.
    TTransferOptions Transfer;
    // Inserts the entries the users already have once more, under new ids.
    bool AllowDuplicates = false;
    // A folder in which two or more files give one month ends the run before
    // anything is committed (EHouseholdDuplicatedMonths); otherwise the
    // month's days are written as often as the files give them.
    bool RefuseDuplicatedMonths = false;
    // The ids of the rows inserted are kept for the report (a JSON report
    // lists them); without it the report counts them only.
    bool KeepIds = false;
    TRegionalSettings Settings;

    // A plain run, without SkipExisting or AllowDuplicates, is guarded
    // against a second transfer.
    bool Guarded() const { return !Transfer.SkipExisting && !AllowDuplicates; }
};

struct THouseholdCallbacks
{
    // A reading note of a folder, in the order of the folders.
    THouseholdNoteReceiver Note;
    // The plan as counted under the write lock, before anything is
    // committed, when nobody was asked (the question has shown it otherwise).
    std::function<void(const QList<TFolderPlan> &plan)> Planned;
    // Before folder `folder` (1 to `folders`) is written, and once after the
    // last: `entries` were written or left out so far.
    std::function<void(qsizetype folder, qsizetype folders, qsizetype entries)> Progress;
    // Asked between folders, as the plan under the write lock reads them
    // and as they are written, and before the commit: true takes everything
    // back (EHouseholdCancelled).
    std::function<bool()> Cancelled;
};

// What became of one folder's entries.
struct TUserReport
{
    TFolderPair Pairing;
    int Inserted = 0;
    int Skipped = 0;
};

// What a household run did, or in a trial run what a real run would have.
struct THouseholdReport
{
    QList<TFolderPlan> Plan;
    QList<TUserReport> Users;
    // The ids (with KeepIds) and the entries left out, of all folders.
    TTransferReport Total;
    qsizetype Inserted = 0;
    // Set once the plan is through and the rows are the run's; an error after
    // it takes back every row, for every user.
    bool Writing = false;
    // After the commit of a real run: each folder's entries held against
    // its user's rows, in the order of the folders; or, when the rows could not
    // be read for it, why (the rows are committed all the same).
    QList<TUserProof> Proof;
    QString ProofError;
};

// The household has no entry to transfer.
class EHouseholdEmpty : public ERpxError
{
public:
    EHouseholdEmpty();
};

// Folders in which two or more files give one month; nothing was written.
class EHouseholdDuplicatedMonths : public ERpxError
{
public:
    explicit EHouseholdDuplicatedMonths(QList<TFolderPlan> folders);

    // The folders concerned, each with its months.
    const QList<TFolderPlan> &Folders() const noexcept { return FFolders; }

private:
    QList<TFolderPlan> FFolders;
};

// The run was cancelled before its commit; nothing was written.
class EHouseholdCancelled : public ERpxError
{
public:
    EHouseholdCancelled();
};

// The plan before the write lock as it is, refused or not: every folder
// read (notes to `notes`) and counted against the rows its user has. For a
// trial run that shows the whole plan before its refusals.
QList<TFolderPlan> PlanHouseholdAsIs(const THousehold &household, TSqliteDatabase &connection,
                                     const THouseholdOptions &options,
                                     const THouseholdNoteReceiver &notes = {});

// The plan before the write lock, for a question: every folder read (notes
// to `notes`) and counted against the rows its user has. Throws as the run
// would: a reading error, EHouseholdPresentError for a guarded plan with
// entries present, EHouseholdEmpty.
QList<TFolderPlan> PlanHousehold(const THousehold &household, TSqliteDatabase &connection,
                                 const THouseholdOptions &options,
                                 const THouseholdNoteReceiver &notes = {});

// Transfers the household. `asked`, when set, is the plan a question showed
// (PlanHousehold): the count under the write lock must be the same, or
// EHouseholdChangedError ends the run with nothing written. Without it, a
// guarded run with entries present ends in EHouseholdPresentError, an empty
// one in EHouseholdEmpty. Where no folder has entries on days its user has
// rows on, as in a first migration, each folder is written as soon as it is
// read, while the next ones are read; the plan still precedes the commit.
// `report` receives what was done, also when an error is thrown.
void TransferHousehold(const THousehold &household, TSqliteDatabase &connection,
                       const THouseholdOptions &options, const QList<TFolderPlan> *asked,
                       const THouseholdCallbacks &callbacks, THouseholdReport &report);
