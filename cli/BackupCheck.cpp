#include "BackupCheck.h"

#include "CliCommon.h"
#include "JsonOutcome.h"
#include "sqlite/SqliteBackup.h"
#include "texts/ProgramTexts.h"
#include "texts/SystemErrorText.h"

#include <QFileInfo>

#include <system_error>

bool BackupFileUsable(const QString &fileName, TJsonOutcome &outcome)
{
    const QString kind = QStringLiteral("backup");
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()) {
        outcome.Refuse(kind, BackupFailedText(fileName) + u'\n' + BackupFileExistsText());
        return false;
    }
    // What a killed backup left is no backup: it goes, and the user hears
    // of it. One that a run going on now writes stays, and this run stops.
    const QString partial = PartialBackupName(fileName);
    try {
        switch (RemoveLeftoverBackup(fileName)) {
        case TAtomicFile::TLeftover::None:
            break;
        case TAtomicFile::TLeftover::Removed:
            WriteErr(LeftoverBackupRemovedText(partial));
            break;
        case TAtomicFile::TLeftover::InUse:
            outcome.Refuse(kind,
                           BackupFailedText(fileName) + u'\n' + PartialBackupInUseText(partial));
            return false;
        }
    } catch (const std::system_error &error) {
        outcome.Refuse(kind, BackupFailedText(fileName) + u'\n' +
                                 QStringLiteral("„%1“ von einer abgebrochenen Sicherung "
                                                "lässt sich nicht löschen: %2")
                                     .arg(partial, SystemErrorText(error.code().value())));
        return false;
    }
    return true;
}
