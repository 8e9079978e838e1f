#include "sqlite/SqliteDatabase.h"

#include "texts/ProgramTexts.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

void TSqliteDatabase::TCloser::operator()(sqlite3 *handle) const noexcept
{
    // Plain close fails, and leaves the connection open, while a statement is
    // alive; close_v2 then waits for the last one to be finalized. Our
    // statements live within one operation, so the close is at once.
    sqlite3_close_v2(handle);
}

TSqliteDatabase::TSqliteDatabase(const QString &fileName, std::chrono::milliseconds busyTimeout)
    : TSqliteDatabase(fileName, TOpenMode::ReadWrite, busyTimeout)
{
}

TSqliteDatabase::TSqliteDatabase(const QString &fileName, TOpenMode mode,
                                 std::chrono::milliseconds busyTimeout)
    : FFileName(fileName)
{
    const QFileInfo info(fileName);
    // SQLite reads "" and ":memory:" as new temporary databases and, with URI
    // support compiled in, "file:..." as a URI. An absolute path of an
    // existing file is never any of these.
    if (fileName.isEmpty() || !info.exists()) {
        throw ESqliteError(TDatabaseCause{TDatabaseFault::Missing, fileName}, 0);
    }
    // SQLite opens a folder read-only and fails only at the first read, in
    // words that point at the rights.
    if (info.isDir())
        throw ESqliteError(TDatabaseCause{TDatabaseFault::Folder, fileName}, SQLITE_CANTOPEN_ISDIR);
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());

    sqlite3 *raw = nullptr;
    // READWRITE without CREATE: SQLite may fall back to read-only when the
    // file system refuses writing, but it never makes a new file.
    // NOMUTEX: a connection is only ever used by the thread that holds it,
    // and without its mutex every call (a bind, a column) costs less.
    const int access = mode == TOpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.constData(), &raw, access | SQLITE_OPEN_NOMUTEX, nullptr);
    FHandle.reset(raw);
    if (rc != SQLITE_OK) {
        throw Error(QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)),
                    raw ? sqlite3_extended_errcode(raw) : rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    // SQLite's reading of double-quoted texts stays on, because the
    // successor's own triggers and views may rely on it. Our statements never
    // do: names go in backticks and values are bound.
    SetBusyTimeout(busyTimeout);

    // Opening is lazy in SQLite; reading the schema here makes a file that is
    // not a database fail now, not at the first query.
    try {
        Exec("SELECT count(*) FROM sqlite_master");
    } catch (const ESqliteError &error) {
        // A run killed inside its transaction leaves a journal that the next
        // writer takes back; a read-only connection may not, and SQLite
        // calls that read-only. Where the file may be changed, it is taken
        // back as any writer would take it back, and the reading goes on.
        if (error.ExtendedCode() != SQLITE_READONLY_ROLLBACK || mode != TOpenMode::ReadOnly ||
            !TakeBackInterruptedTransaction(path))
            throw;
        Exec("SELECT count(*) FROM sqlite_master");
    }
}

bool TSqliteDatabase::TakeBackInterruptedTransaction(const QByteArray &path)
{
#ifdef Q_OS_UNIX
    // The journal goes when it is taken back: the folder must take that too.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    if (::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0 ||
        ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
#endif
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, TCloser> writer(raw);
    if (rc != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(raw, int(FBusyTimeout.count()));
    // The first read of a connection that may write rolls the journal back.
    return sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

void TSqliteDatabase::WriteChangedPages()
{
    const int rc = sqlite3_db_cacheflush(FHandle.get());
    if (rc == SQLITE_OK)
        return;
    const int code = sqlite3_extended_errcode(FHandle.get());
    throw Error(QString::fromUtf8(sqlite3_errstr(rc)), (code & 0xFF) == (rc & 0xFF) ? code : rc);
}

TSqliteDatabase::~TSqliteDatabase() = default;

void TSqliteDatabase::SetBusyTimeout(std::chrono::milliseconds timeout)
{
    FBusyTimeout = std::max(timeout, std::chrono::milliseconds(0));
    // No time to wait: a locked database fails at once, as with SQLite's own
    // handler switched off.
    if (FBusyTimeout.count() == 0) {
        sqlite3_busy_handler(FHandle.get(), nullptr, nullptr);
        return;
    }
    sqlite3_busy_handler(
        FHandle.get(),
        [](void *self, int count) {
            return static_cast<TSqliteDatabase *>(self)->WaitForLock(count);
        },
        this);
}

void TSqliteDatabase::SetBusyWaitObserver(TBusyWaitObserver observer)
{
    FBusyWaitObserver = std::move(observer);
    // A wait is over when the statement that waited has finished: SQLite
    // says so through its profile trace, which is kept on only while someone
    // listens, as it reads the clock at every statement.
    if (FBusyWaitObserver) {
        sqlite3_trace_v2(
            FHandle.get(), SQLITE_TRACE_PROFILE,
            [](unsigned, void *self, void *, void *) {
                static_cast<TSqliteDatabase *>(self)->EndBusyWait();
                return 0;
            },
            this);
    } else {
        sqlite3_trace_v2(FHandle.get(), 0, nullptr, nullptr);
    }
}

int TSqliteDatabase::WaitForLock(int count) noexcept
{
    // SQLite's own pauses and their running totals: short at first, for a
    // lock that is about to go, then a tenth of a second each, until the
    // pauses add up to the timeout.
    static constexpr int Pauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int Before[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int Steps = int(std::size(Pauses));
    if (count == 0 || !FWaiting) {
        EndBusyWait(); // one whose end went unseen
        FWaiting = true;
        TellBusyWait(TBusyWait::Begins);
    }
    const qint64 timeout = FBusyTimeout.count();
    qint64 pause = count < Steps ? Pauses[count] : Pauses[Steps - 1];
    const qint64 prior = count < Steps
                             ? Before[count]
                             : Before[Steps - 1] + Pauses[Steps - 1] * qint64(count - (Steps - 1));
    if (prior + pause > timeout) {
        pause = timeout - prior;
        if (pause <= 0) {
            EndBusyWait();
            return 0;
        }
    }
    TellBusyWait(TBusyWait::GoesOn);
    sqlite3_sleep(int(pause));
    return 1;
}

void TSqliteDatabase::EndBusyWait() noexcept
{
    if (!FWaiting)
        return;
    FWaiting = false;
    TellBusyWait(TBusyWait::Ends);
}

void TSqliteDatabase::TellBusyWait(TBusyWait state) noexcept
{
    if (!FBusyWaitObserver)
        return;
    try {
        FBusyWaitObserver(state);
    } catch (...) {
        // SQLite called us; nothing may be thrown through it.
    }
}

void TSqliteDatabase::Execute(const QString &sql)
{
    Exec(sql.toUtf8());
}

void TSqliteDatabase::Exec(const QByteArray &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(FHandle.get(), sql.constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    const QString reason = QString::fromUtf8(message ? message : sqlite3_errmsg(FHandle.get()));
    sqlite3_free(message);
    throw Error(reason, sqlite3_extended_errcode(FHandle.get()));
}

ESqliteError TSqliteDatabase::Error(const QString &reason, int extendedCode) const
{
    return SqliteFault(FFileName, extendedCode, reason);
}

bool TSqliteDatabase::InTransaction() const noexcept
{
    return sqlite3_get_autocommit(FHandle.get()) == 0;
}

qint64 TSqliteDatabase::LastInsertRowId() const noexcept
{
    return sqlite3_last_insert_rowid(FHandle.get());
}

bool TSqliteDatabase::IsReadOnly() const noexcept
{
    return sqlite3_db_readonly(FHandle.get(), "main") == 1;
}

ESqliteError TSqliteDatabase::LastError(int resultCode) const
{
    sqlite3 *handle = FHandle.get();
    // errmsg names the table, the column or the constraint; errstr only the
    // kind, so it stands in only when the connection has no message.
    const int code = sqlite3_extended_errcode(handle);
    const char *message = code != SQLITE_OK ? sqlite3_errmsg(handle) : sqlite3_errstr(resultCode);
    return Error(QString::fromUtf8(message), code != SQLITE_OK ? code : resultCode);
}

void TSqliteDatabase::CheckFileUnchanged() const
{
    int moved = 0;
    if (sqlite3_file_control(FHandle.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        throw ESqliteError(TDatabaseCause{TDatabaseFault::Changed, FFileName}, SQLITE_CANTOPEN)
            .WithLine(NothingWrittenText());
#ifdef Q_OS_UNIX
    // Permissions count only when a file is opened; asked again here with the
    // effective rights, so that a file made read-only meanwhile is respected.
    // (A file read-only from the start is opened read-only, and SQLite says
    // so itself at the first write.)
    if (!IsReadOnly() &&
        ::faccessat(AT_FDCWD, QFile::encodeName(FFileName).constData(), W_OK, AT_EACCESS) != 0)
        throw ESqliteError(TDatabaseCause{TDatabaseFault::ReadOnly, FFileName}, SQLITE_READONLY)
            .WithLine(NothingWrittenText());
#endif
}
