#pragma once

#include "texts/RpxErrors.h"

#include <QList>
#include <QString>
#include <QStringList>

// The guard against entries written twice, for one user's transfer and for
// a household's: the entries the users already have are counted again under
// the write lock, before the backup and the first row, and held against the
// count a question showed or, when nobody was asked, against none at all.

struct TTransferOptions;
struct TFolderPlan;

// The guard under the write lock refused the transfer; nothing was written.
// `Present` entries of `Total` were there under the lock.
class ETransferGuardError : public ERpxError
{
public:
    ETransferGuardError(QString message, qsizetype present, qsizetype total)
        : ERpxError(std::move(message)), FPresent(present), FTotal(total)
    {
    }

    qsizetype Present() const noexcept { return FPresent; }
    qsizetype Total() const noexcept { return FTotal; }

private:
    qsizetype FPresent;
    qsizetype FTotal;
};

// The count under the lock is not the one the question showed.
class EDatabaseChangedError : public ETransferGuardError
{
public:
    EDatabaseChangedError(qsizetype asked, qsizetype present, qsizetype total);

    qsizetype Asked() const noexcept { return FAsked; }

private:
    qsizetype FAsked;
};

// The user has some of the entries, and nobody was asked.
class EEntriesPresentError : public ETransferGuardError
{
public:
    EEntriesPresentError(const QString &benutzerId, qsizetype present, qsizetype total);
};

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

// The guard of one user's transfer: `present` of `total` entries are there
// under the lock. Throws EDatabaseChangedError when the question showed
// another count, EEntriesPresentError when nobody was asked and the run
// refuses present entries.
void CheckPresentCount(const TTransferOptions &options, const QString &benutzerId,
                       qsizetype present, qsizetype total);

// Whether the options ask for the guard at all.
bool Guarded(const TTransferOptions &options);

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
