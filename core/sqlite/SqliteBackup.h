#pragma once

#include "sqlite/AtomicFile.h"

#include <QString>

#include <memory>

struct sqlite3_backup;
class TSqliteDatabase;

// SQLite's online backup of one connection's main database into another's,
// as one handle that is finished whatever happens. The checked backup into
// a file of its own is TSqliteDatabase::BackupTo, made with it.
class TSqliteBackup
{
public:
    // Starts the backup of `source` into `target`. Throws ESqliteError with
    // the target's error when SQLite refuses it.
    TSqliteBackup(TSqliteDatabase &target, const TSqliteDatabase &source);
    ~TSqliteBackup();

    TSqliteBackup(const TSqliteBackup &) = delete;
    TSqliteBackup &operator=(const TSqliteBackup &) = delete;

    // Copies every page in one step and finishes the backup. One step reads
    // the source in one read transaction, so the copy is one consistent
    // state. Throws ESqliteError with the target's error when it fails.
    void CopyAll();

private:
    struct TFinisher
    {
        void operator()(sqlite3_backup *backup) const noexcept;
    };

    TSqliteDatabase &FTarget;
    std::unique_ptr<sqlite3_backup, TFinisher> FHandle;
};

// The name a backup into `fileName` is written under until it is whole:
// "FILE.unvollständig".
QString PartialBackupName(const QString &fileName);

// Removes the partial file (and its journal) that a killed backup into
// `fileName` left; a file that a backup running now holds is left alone
// (InUse). Throws std::system_error when it cannot be removed.
TAtomicFile::TLeftover RemoveLeftoverBackup(const QString &fileName);
