#pragma once

// The front of the SQLite wrapper: the connection, and with it the errors,
// statements and transactions, each kept in a file of its own.

#include "sqlite/SqliteError.h"
#include "sqlite/Utf8Encoder.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

struct sqlite3;

// One connection to an existing SQLite file, opened read-write. It never
// creates the file: a missing file is an error. If the file system only allows
// reading, SQLite opens it read-only and the first write fails with its own
// message.
class TSqliteDatabase
{
public:
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{5000};

    enum class TOpenMode
    {
        ReadWrite,
        // For checks that must change nothing: SQLite refuses every write.
        ReadOnly,
    };

    // Throws ESqliteError when the file is missing, cannot be opened, or is
    // not an SQLite database.
    explicit TSqliteDatabase(const QString &fileName,
                             std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    TSqliteDatabase(const QString &fileName, TOpenMode mode,
                    std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    ~TSqliteDatabase();

    TSqliteDatabase(const TSqliteDatabase &) = delete;
    TSqliteDatabase &operator=(const TSqliteDatabase &) = delete;

    const QString &FileName() const noexcept { return FFileName; }

    // How long a statement waits for another connection's lock before it
    // fails with "database is locked".
    void SetBusyTimeout(std::chrono::milliseconds timeout);

    // A wait for another connection's lock, as the observer hears of it:
    // Begins once, GoesOn before each pause (every few milliseconds, so a
    // window can draw itself), Ends once, when the statement that waited has
    // finished or the wait has given up. The observer must not throw and must
    // not use this connection.
    enum class TBusyWait
    {
        Begins,
        GoesOn,
        Ends,
    };
    using TBusyWaitObserver = std::function<void(TBusyWait)>;
    // Replaces the observer; an empty one hears nothing.
    void SetBusyWaitObserver(TBusyWaitObserver observer);

    // Runs statement text that yields no rows (BEGIN, COMMIT, PRAGMA ...).
    // Several statements separated by ";" run in order until one fails.
    void Execute(const QString &sql);

    // True while a transaction is open. SQLite ends a transaction on its own
    // after some failures (disk full, I/O error); this tells whether it did.
    bool InTransaction() const noexcept;

    bool IsReadOnly() const noexcept;

    // The rowid of the row the last INSERT of this connection added (not a
    // trigger's); 0 before any.
    qint64 LastInsertRowId() const noexcept;

    // Writes every page the open write transaction has changed to the disk,
    // the journal first, as a commit would, without committing: a trial run
    // that rolls back afterwards meets a full disk where a real run would.
    // Throws ESqliteError (SQLITE_FULL, an I/O error).
    void WriteChangedPages();

    // Throws when the file this connection opened is no longer the file at
    // its path (deleted, moved or replaced since) or may no longer be
    // written: an open connection would go on writing into a file the user
    // no longer sees, or against the user's protection.
    void CheckFileUnchanged() const;

    // Copies the database as last committed to `fileName` with SQLite's
    // online backup and checks the copy with PRAGMA integrity_check. The
    // file must not exist yet: an existing file is never overwritten. The
    // copy is read through a read-only connection of its own, because
    // SQLite's backup refuses a source connection that holds a write
    // transaction, and a copy has no business writing its source; so it also
    // works inside this connection's BEGIN IMMEDIATE, and then copies exactly
    // the state that transaction starts from. The copy is written under a
    // temporary name beside the file ("FILE.unvollständig"), checked, synced
    // and only then renamed, so the file is either absent or a complete,
    // checked copy, whenever the process ends. On any failure the temporary
    // file is removed again and ESqliteError thrown. Made in SqliteBackup.cpp
    // with the backup's other parts.
    void BackupTo(const QString &fileName) const;

private:
    friend class TSqliteStatement;
    friend class TSqliteTransaction;
    friend class TSqliteBackup;

    struct TCloser
    {
        void operator()(sqlite3 *handle) const noexcept;
    };

    // Every error that carries SQLite's text is made here, so all of them
    // read alike: the German cause, then SQLite's text, and its extended
    // result code kept.
    ESqliteError Error(const QString &reason, int extendedCode) const;
    // The error of the connection's last failure.
    ESqliteError LastError(int resultCode) const;
    // Runs statement text through sqlite3_exec and throws with its message.
    void Exec(const QByteArray &sql);
    // Takes back the transaction an interrupted run left in the file at
    // `path`, through a connection that may write; false when the file or
    // its folder may not be changed here or the rollback failed.
    bool TakeBackInterruptedTransaction(const QByteArray &path);
    // SQLite's busy handler: whether to try again after the `count`-th
    // refusal, having paused; the same pauses and total as
    // sqlite3_busy_timeout, and the observer told.
    int WaitForLock(int count) noexcept;
    void EndBusyWait() noexcept;
    void TellBusyWait(TBusyWait state) noexcept;

    QString FFileName;
    std::unique_ptr<sqlite3, TCloser> FHandle;
    std::chrono::milliseconds FBusyTimeout{0};
    bool FWaiting = false;
    TBusyWaitObserver FBusyWaitObserver;
};
