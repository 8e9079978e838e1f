/*
 * Turns a count its caller took under the write lock into a refusal or a go-ahead. Guarded tells
 * the caller whether the options need that count; CheckPresentCount then throws one of the two
 * errors, whose constructors build the German text, or returns and lets the transfer go on.
 */
#include "transfer/TransferGuard.h"

#include "texts/ProgramTexts.h"
#include "transfer/TransferOptions.h"

EDatabaseChangedError::EDatabaseChangedError(qsizetype asked, qsizetype present, qsizetype total)
    : ETransferGuardError(DatabaseChangedText(asked, present, total), present, total), FAsked(asked)
{
}

EEntriesPresentError::EEntriesPresentError(const QString &benutzerId, qsizetype present,
                                           qsizetype total)
    : ETransferGuardError(
          AlreadyPresentText(present, total, QStringLiteral("Der Benutzer %1").arg(benutzerId)) +
              u'\n' + NothingWrittenText(),
          present, total)
{
}

void CheckPresentCount(const TTransferOptions &options, const QString &benutzerId,
                       qsizetype present, qsizetype total)
{
    // The optional is tested for holding a value, so an asked count of 0 still guards: 0 asked and
    // 2 present throws.
    if (options.AskedPresent && *options.AskedPresent != present)
        throw EDatabaseChangedError(*options.AskedPresent, present, total);
    if (options.RefusePresent && present > 0)
        throw EEntriesPresentError(benutzerId, present, total);
}

bool Guarded(const TTransferOptions &options)
{
    return options.AskedPresent || options.RefusePresent;
}
