#pragma once

#include "transfer/TransferGuard.h"

#include <QList>
#include <QString>
#include <QStringList>

// The guard of a household: one user's rule, folder by folder, on the plan
// counted under the write lock.

struct TFolderPlan;

// A household's plan under the write lock is not the one the question
// showed; the message names each folder whose count changed.
class EHouseholdChangedError : public ETransferGuardError
{
public:
    EHouseholdChangedError(const QStringList &changed, qsizetype present, qsizetype total);
};

// Users of a household run nobody was asked about have some of its entries
// already, or an earlier folder of the same user brings them. `Lines()`
// names each, a line each; the message adds that nothing was written.
class EHouseholdPresentError : public ETransferGuardError
{
public:
    EHouseholdPresentError(QStringList lines, qsizetype present, qsizetype total);

    const QStringList &Lines() const noexcept { return FLines; }

private:
    QStringList FLines;
};

// What a household's plan would write twice: entries its users have already,
// and entries of a folder that an earlier folder of its user brings; a line
// each, in the order of the folders.
QStringList PresentLines(const QList<TFolderPlan> &plans);

// The guard of a household, on `plans` counted under the lock: against
// `asked`, the plans the question showed (same folders, same order),
// throwing EHouseholdChangedError; or, when nobody was asked and
// `refusePresent`, throwing EHouseholdPresentError when any entry is there.
void CheckHouseholdCount(const QList<TFolderPlan> &plans, const QList<TFolderPlan> *asked,
                         bool refusePresent);
