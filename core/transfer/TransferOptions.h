#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How a transfer treats what the user already has, and what rpx-convert adds
// to it. The window sets AskedPresent and, after „Nur fehlende“, SkipExisting;
// a trial run, a backup and a refusal without a question are rpx-convert's.
struct TTransferOptions
{
    // A trial run: everything a transfer does (reading, numbering, every
    // INSERT with its constraints) inside its transaction, which is then
    // rolled back. The file stays as it was; the report and the errors are
    // those of a real run.
    bool DryRun = false;
    // Leaves out every entry the user already has (TPresentEntries), so a
    // second run inserts nothing and a run after a failed one completes it
    // to what one clean run gives.
    bool SkipExisting = false;
    // Not empty: before the first row, a backup of the database to this
    // file, which must not exist yet (TSqliteDatabase::BackupTo). When it
    // fails, nothing is transferred.
    QString BackupFile;
    // The guard against entries written twice holds under the write lock:
    // the entries the user already has are counted again there, before the
    // backup and the first row, so no other writer can come between the
    // count and the rows.
    //
    // The count a question showed. When the count under the lock differs,
    // the database changed since the question; nothing is written and
    // EDatabaseChangedError is thrown.
    std::optional<qsizetype> AskedPresent;
    // For a transfer nobody was asked about: when the user has any of the
    // entries, nothing is written and EEntriesPresentError is thrown.
    bool RefusePresent = false;
};
