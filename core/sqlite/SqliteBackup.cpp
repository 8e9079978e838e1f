#include "sqlite/SqliteBackup.h"

#include "sqlite/AtomicFile.h"
#include "sqlite/SqliteDatabase.h"
#include "sqlite/SqliteStatement.h"
#include "texts/ProgramTexts.h"
#include "texts/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <system_error>

void TSqliteBackup::TFinisher::operator()(sqlite3_backup *backup) const noexcept
{
    sqlite3_backup_finish(backup);
}

TSqliteBackup::TSqliteBackup(TSqliteDatabase &target, const TSqliteDatabase &source)
    : FTarget(target),
      FHandle(sqlite3_backup_init(target.FHandle.get(), "main", source.FHandle.get(), "main"))
{
    if (!FHandle)
        throw FTarget.LastError(SQLITE_ERROR);
}

TSqliteBackup::~TSqliteBackup() = default;

void TSqliteBackup::CopyAll()
{
    const int stepped = sqlite3_backup_step(FHandle.get(), -1);
    // Finishing puts the step's error on the target connection, where the
    // error is read from.
    sqlite3_backup_finish(FHandle.release());
    if (stepped != SQLITE_DONE)
        throw FTarget.LastError(stepped);
}

namespace {

// The name the backup is written under until it is whole and checked, named
// so that a user who finds it after a crash sees what it is.
const QString PartialSuffix = QStringLiteral(".unvollständig");

// Why a new file could not be made. A missing or closed folder is named: the
// file's own name does not say which folder of its path is meant.
QString CreateFaultText(int error, const QString &fileName)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    switch (error) {
    case EEXIST:
        return BackupFileExistsText();
    case EBUSY:
        return PartialBackupInUseText(PartialBackupName(fileName));
    case ENOENT:
    case ENOTDIR:
        return MissingFolderOfFileText(folder);
    case EACCES:
    case EPERM:
        return CreateInFolderRefusedText(folder);
    default:
        return SystemErrorText(error);
    }
}

// Copies the database `source` into the existing empty file `partialName`
// and checks the copy. Every failure reads as that of the backup `fileName`,
// the name the user gave, with SQLite's code and text kept.
void CopyInto(const TSqliteDatabase &source, const QString &partialName, const QString &fileName)
{
    const auto failed = [&fileName](int code, const QString &sqliteText) {
        return ESqliteError(DatabaseErrorText(BackupFailedText(fileName), code, sqliteText), code,
                            sqliteText);
    };
    QStringList problems;
    try {
        TSqliteDatabase target(partialName);
        TSqliteBackup(target, source).CopyAll();
        TSqliteStatement check(target, QStringLiteral("PRAGMA integrity_check"));
        while (check.Step())
            problems << check.ColumnText(0);
    } catch (const ESqliteError &error) {
        throw failed(error.ExtendedCode(), error.SqliteText());
    }
    if (problems != QStringList{QStringLiteral("ok")})
        throw failed(SQLITE_CORRUPT, problems.join(QStringLiteral("; ")));
}

} // namespace

QString PartialBackupName(const QString &fileName)
{
    return fileName + PartialSuffix;
}

TAtomicFile::TLeftover RemoveLeftoverBackup(const QString &fileName)
{
    return TAtomicFile::RemoveLeftover(fileName, PartialSuffix, {QStringLiteral("-journal")});
}

void TSqliteDatabase::BackupTo(const QString &fileName) const
{
    const auto refused = [&fileName](int error) {
        return ESqliteError(BackupFailedText(fileName), SQLITE_CANTOPEN)
            .WithLine(CreateFaultText(error, fileName));
    };
    // The source first: when the database cannot be read, no partial file
    // is made at all.
    const TSqliteDatabase source(FFileName, TOpenMode::ReadOnly);
    std::optional<TAtomicFile> file;
    try {
        file.emplace(fileName, PartialSuffix);
    } catch (const std::system_error &error) {
        throw refused(error.code().value());
    }

    // Whatever ends the backup early, an error of any kind, leaves no
    // partial file, nor the journal SQLite may have left beside it.
    auto removePartial = qScopeGuard([&file] {
        QFile::remove(file->PartialName());
        QFile::remove(file->PartialName() + QStringLiteral("-journal"));
    });
    CopyInto(source, file->PartialName(), fileName);
    try {
        file->Commit();
    } catch (const std::system_error &error) {
        throw refused(error.code().value());
    }
    removePartial.dismiss();
}
