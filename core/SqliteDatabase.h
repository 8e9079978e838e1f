#pragma once

#include "RpxErrors.h"
#include "Utf8Encoder.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the database. The message says in German what happened and
// what to do, chosen by SQLite's result code; SQLite's own text follows on a
// line of its own, kept for support.
class ESqliteError : public ERpxError
{
public:
    ESqliteError(QString message, int extendedCode, QString sqliteText = QString())
        : ERpxError(std::move(message)), FExtendedCode(extendedCode),
          FSqliteText(std::move(sqliteText))
    {
    }

    // SQLite's extended result code (SQLITE_BUSY, SQLITE_CONSTRAINT_PRIMARYKEY, ...),
    // or 0 when the error did not come from an SQLite call.
    int ExtendedCode() const noexcept { return FExtendedCode; }
    // SQLite's own (English) text; empty for the program's own checks.
    const QString &SqliteText() const noexcept { return FSqliteText; }

private:
    int FExtendedCode;
    QString FSqliteText;
};

// The error for a failure SQLite reported on the database `fileName`.
ESqliteError SqliteFault(const QString &fileName, int extendedCode, const QString &sqliteText);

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

    // Throws when the file this connection opened is no longer the file at
    // its path (deleted, moved or replaced since) or may no longer be
    // written: an open connection would go on writing into a file the user
    // no longer sees, or against the user's protection.
    void CheckFileUnchanged() const;

    // Copies the database as last committed to `fileName` with SQLite's
    // online backup and checks the copy with PRAGMA integrity_check. The
    // file must not exist yet: an existing file is never overwritten. The
    // copy is read through a connection of its own, because SQLite's backup
    // refuses a source connection that holds a write transaction; so it also
    // works inside this connection's BEGIN IMMEDIATE, and then copies exactly
    // the state that transaction starts from. The copy is written under a
    // temporary name beside the file ("FILE.unvollständig"), checked, synced
    // and only then renamed, so the file is either absent or a complete,
    // checked copy, whenever the process ends. On any failure the temporary
    // file is removed again and ESqliteError thrown.
    void BackupTo(const QString &fileName) const;

private:
    friend class TSqliteStatement;
    friend class TSqliteTransaction;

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
    // The backup's copying and checking, into an existing empty file.
    void CopyInto(const QString &fileName) const;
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

// A prepared statement. Values are bound, never pasted into the text; column
// values read as text, NULL as the empty text.
class TSqliteStatement
{
public:
    // Throws ESqliteError when the text does not prepare (syntax, missing
    // table or column).
    TSqliteStatement(TSqliteDatabase &database, const QString &sql);
    ~TSqliteStatement();

    TSqliteStatement(TSqliteStatement &&) noexcept;
    TSqliteStatement &operator=(TSqliteStatement &&) noexcept;

    // Parameters count from 1. An empty text binds as the empty text, never
    // as NULL. The text goes to SQLite as the bytes AppendUtf8 makes, so a
    // value read back with ColumnUtf8 compares with them byte for byte.
    void BindText(int index, QStringView value);
    void BindInteger(int index, qint64 value);

    // Advances to the next row: true when a row is there, false when the
    // statement is done. On failure the statement is reset and the error
    // thrown, so the connection can go on (commit, roll back).
    bool Step();

    int ColumnCount() const noexcept;
    // The position of the result column of that name (case-insensitive, as
    // SQLite compares names). Throws ESqliteError when there is none.
    int ColumnIndex(const QString &name) const;
    QString ColumnText(int column) const;
    // The column's value as SQLite's UTF-8 text, without a copy; valid until
    // the next Step. NULL gives an empty view.
    QByteArrayView ColumnUtf8(int column) const noexcept;
    QString ColumnText(const QString &name) const { return ColumnText(ColumnIndex(name)); }
    bool ColumnIsNull(int column) const noexcept;
    // True when the value is stored as an integer (not as a text or a real).
    bool ColumnIsInteger(int column) const noexcept;
    qint64 ColumnInteger(int column) const noexcept;

private:
    struct TFinalizer
    {
        void operator()(sqlite3_stmt *statement) const noexcept;
    };

    TSqliteDatabase *FDatabase;
    // The UTF-8 text bound to each parameter. SQLite reads it in place until
    // the parameter is bound again, and a statement run row after row reuses
    // the buffers instead of allocating two copies of every value. Declared
    // before the statement, so the statement is finalized before they go.
    std::vector<QByteArray> FTexts;
    std::unique_ptr<sqlite3_stmt, TFinalizer> FStatement;
};

// A write transaction that ends in a rollback unless committed. BEGIN
// IMMEDIATE takes the write lock at once, so no other connection can write
// between our statements.
class TSqliteTransaction
{
public:
    explicit TSqliteTransaction(TSqliteDatabase &database);
    ~TSqliteTransaction();

    TSqliteTransaction(const TSqliteTransaction &) = delete;
    TSqliteTransaction &operator=(const TSqliteTransaction &) = delete;

    // Throws ESqliteError when the commit fails; the transaction may then
    // still be open, and the destructor rolls it back.
    void Commit();
    // Rolls back now if SQLite has not already done so. Never throws.
    void Rollback() noexcept;

private:
    TSqliteDatabase &FDatabase;
    bool FOpen = true;
};

// Quotes a name for statement text as an identifier that can never be read
// as a text: `name`, inner backticks doubled.
QString QuoteSqlName(QStringView name);
