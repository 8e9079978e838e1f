#pragma once

#include "texts/RpxErrors.h"

#include <QString>

// The guard against entries written twice: the entries the user already has
// are counted again under the write lock, before the backup and the first
// row, and held against the count a question showed or, when nobody was
// asked, against none at all. The household's guard builds on it
// (household/HouseholdGuard.h).

struct TTransferOptions;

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

// The guard of one user's transfer: `present` of `total` entries are there
// under the lock. Throws EDatabaseChangedError when the question showed
// another count, EEntriesPresentError when nobody was asked and the run
// refuses present entries.
void CheckPresentCount(const TTransferOptions &options, const QString &benutzerId,
                       qsizetype present, qsizetype total);

// Whether the options ask for the guard at all.
bool Guarded(const TTransferOptions &options);
