#include "SqliteDatabase.h"

#include "ProgramTexts.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The extended code first: it tells a read-only folder from a read-only
// file, and a file moved away from one that is merely read-only.
TDatabaseFault FaultOf(int extendedCode)
{
    switch (extendedCode) {
    case SQLITE_READONLY_DIRECTORY:
        return TDatabaseFault::ReadOnlyFolder;
    case SQLITE_READONLY_DBMOVED:
        return TDatabaseFault::Changed;
    case SQLITE_IOERR_NOMEM:
        return TDatabaseFault::OutOfMemory;
    default:
        break;
    }
    switch (extendedCode & 0xFF) {
    case SQLITE_CANTOPEN:
        return TDatabaseFault::CannotOpen;
    case SQLITE_NOTADB:
        return TDatabaseFault::NotADatabase;
    case SQLITE_CORRUPT:
        return TDatabaseFault::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TDatabaseFault::InUse;
    case SQLITE_READONLY:
        return TDatabaseFault::ReadOnly;
    case SQLITE_FULL:
        return TDatabaseFault::DiskFull;
    case SQLITE_IOERR:
        return TDatabaseFault::IoError;
    case SQLITE_NOMEM:
        return TDatabaseFault::OutOfMemory;
    case SQLITE_CONSTRAINT:
        return TDatabaseFault::Refused;
    default:
        return TDatabaseFault::Other;
    }
}

} // namespace

ESqliteError SqliteFault(const QString &fileName, int extendedCode, const QString &sqliteText)
{
    const QString cause = DatabaseFaultText(FaultOf(extendedCode), fileName);
    return ESqliteError(DatabaseErrorText(cause, extendedCode, sqliteText), extendedCode,
                        sqliteText);
}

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
        throw ESqliteError(DatabaseFaultText(TDatabaseFault::Missing, fileName), 0);
    }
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
    Exec("SELECT count(*) FROM sqlite_master");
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

void TSqliteStatement::TFinalizer::operator()(sqlite3_stmt *statement) const noexcept
{
    sqlite3_finalize(statement);
}

TSqliteStatement::TSqliteStatement(TSqliteDatabase &database, const QString &sql)
    : FDatabase(&database)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(database.FHandle.get(), text.constData(), int(text.size()),
                                      &raw, nullptr);
    FStatement.reset(raw);
    if (rc != SQLITE_OK)
        throw database.LastError(rc);
    FTexts.resize(size_t(sqlite3_bind_parameter_count(raw)));
}

TSqliteStatement::~TSqliteStatement() = default;
TSqliteStatement::TSqliteStatement(TSqliteStatement &&) noexcept = default;
TSqliteStatement &TSqliteStatement::operator=(TSqliteStatement &&) noexcept = default;

void TSqliteStatement::BindText(int index, QStringView value)
{
    if (index < 1 || size_t(index) > FTexts.size()) {
        // No such parameter: SQLite says so in its own words.
        const int rc = sqlite3_bind_text(FStatement.get(), index, "", 0, SQLITE_STATIC);
        throw FDatabase->LastError(rc);
    }
    QByteArray &text = FTexts[size_t(index - 1)];
    text.resize(0);
    AppendUtf8(text, value);
    // A null pointer would bind NULL; the empty text must stay a text.
    const int rc =
        sqlite3_bind_text(FStatement.get(), index, text.isEmpty() ? "" : text.constData(),
                          int(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throw FDatabase->LastError(rc);
}

void TSqliteStatement::BindInteger(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(FStatement.get(), index, value);
    if (rc != SQLITE_OK)
        throw FDatabase->LastError(rc);
}

bool TSqliteStatement::Step()
{
    const int rc = sqlite3_step(FStatement.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(FStatement.get());
        return false;
    }
    // Take the message before the reset; the reset would report the error again.
    ESqliteError error = FDatabase->LastError(rc);
    sqlite3_reset(FStatement.get());
    throw error;
}

int TSqliteStatement::ColumnCount() const noexcept
{
    return sqlite3_column_count(FStatement.get());
}

int TSqliteStatement::ColumnIndex(const QString &name) const
{
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf8(sqlite3_column_name(FStatement.get(), i))
                .compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw FDatabase->Error(QStringLiteral("no such column: %1").arg(name), SQLITE_ERROR);
}

QString TSqliteStatement::ColumnText(int column) const
{
    const auto *text =
        reinterpret_cast<const char *>(sqlite3_column_text(FStatement.get(), column));
    if (!text)
        return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(FStatement.get(), column));
}

QByteArrayView TSqliteStatement::ColumnUtf8(int column) const noexcept
{
    // column_text before column_bytes: the text conversion sets the length.
    const auto *text =
        reinterpret_cast<const char *>(sqlite3_column_text(FStatement.get(), column));
    if (!text)
        return QByteArrayView();
    return QByteArrayView(text, sqlite3_column_bytes(FStatement.get(), column));
}

bool TSqliteStatement::ColumnIsInteger(int column) const noexcept
{
    return sqlite3_column_type(FStatement.get(), column) == SQLITE_INTEGER;
}

bool TSqliteStatement::ColumnIsNull(int column) const noexcept
{
    return sqlite3_column_type(FStatement.get(), column) == SQLITE_NULL;
}

qint64 TSqliteStatement::ColumnInteger(int column) const noexcept
{
    return sqlite3_column_int64(FStatement.get(), column);
}

TSqliteTransaction::TSqliteTransaction(TSqliteDatabase &database) : FDatabase(database)
{
    FDatabase.Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

TSqliteTransaction::~TSqliteTransaction()
{
    Rollback();
}

void TSqliteTransaction::Commit()
{
    try {
        FDatabase.Execute(QStringLiteral("COMMIT"));
    } catch (...) {
        FOpen = FDatabase.InTransaction();
        throw;
    }
    FOpen = false;
}

void TSqliteTransaction::Rollback() noexcept
{
    if (FOpen && FDatabase.InTransaction())
        sqlite3_exec(FDatabase.FHandle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    FOpen = false;
}

void TSqliteDatabase::CheckFileUnchanged() const
{
    int moved = 0;
    if (sqlite3_file_control(FHandle.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        throw ESqliteError(DatabaseFaultText(TDatabaseFault::Changed, FFileName) + u'\n' +
                               NothingWrittenText(),
                           SQLITE_CANTOPEN);
#ifdef Q_OS_UNIX
    // Permissions count only when a file is opened; asked again here with the
    // effective rights, so that a file made read-only meanwhile is respected.
    // (A file read-only from the start is opened read-only, and SQLite says
    // so itself at the first write.)
    if (!IsReadOnly() &&
        ::faccessat(AT_FDCWD, QFile::encodeName(FFileName).constData(), W_OK, AT_EACCESS) != 0)
        throw ESqliteError(DatabaseFaultText(TDatabaseFault::ReadOnly, FFileName) + u'\n' +
                               NothingWrittenText(),
                           SQLITE_READONLY);
#endif
}

namespace {

// The name the backup is written under until it is whole and checked: beside
// FILE, so that the rename stays on one file system, and named so that a user
// who finds it after a crash sees what it is. A name left by a killed run is
// never reused: the next one is taken.
QString PartialBackupName(const QString &fileName, int attempt)
{
    return fileName + (attempt == 0 ? QStringLiteral(".unvollständig")
                                    : QStringLiteral(".unvollständig-%1").arg(attempt));
}

// 0 or the errno of a failure.
int SyncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return synced;
}

// Gives `from` the name `to` unless `to` exists; 0 or the errno of a failure.
int RenameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A file system without that rename: a second link fails on an existing
    // name just as well.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

// Why a new file could not be made. A missing or closed folder is named: the
// file's own name does not say which folder of its path is meant.
QString CreateFaultText(int error, const QString &fileName)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    switch (error) {
    case EEXIST:
        return BackupFileExistsText();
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

} // namespace

void TSqliteDatabase::BackupTo(const QString &fileName) const
{
    const auto refused = [&fileName](int error) {
        return ESqliteError(BackupFailedText(fileName) + u'\n' + CreateFaultText(error, fileName),
                            SQLITE_CANTOPEN);
    };
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink())
        throw refused(EEXIST);

    // O_EXCL creates the file or fails when it is there, in one step. An
    // empty file is an empty database to SQLite.
    QString partial;
    for (int attempt = 0; partial.isEmpty(); ++attempt) {
        const QString name = PartialBackupName(fileName, attempt);
        const int created = ::open(QFile::encodeName(name).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (created >= 0) {
            ::close(created);
            partial = name;
        } else if (errno != EEXIST || attempt == 99) {
            throw refused(errno);
        }
    }

    // Whole and checked before it takes FILE's name, and on the disk before
    // that: a kill at any moment leaves no FILE or a complete copy.
    std::optional<ESqliteError> failure;
    try {
        CopyInto(partial);
        if (const int error = SyncPath(partial, O_RDONLY))
            throw refused(error);
        if (const int error = RenameWithoutReplacing(partial, fileName))
            throw refused(error);
    } catch (const ESqliteError &error) {
        failure = error;
    }
    if (failure) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw *failure;
    }
    // The new name is on the disk once the folder is.
    SyncPath(QFileInfo(fileName).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void TSqliteDatabase::CopyInto(const QString &fileName) const
{
    const auto failed = [&fileName](int code, const QString &sqliteText) {
        return ESqliteError(DatabaseErrorText(BackupFailedText(fileName), code, sqliteText), code,
                            sqliteText);
    };
    const TSqliteDatabase source(FFileName);
    std::optional<TSqliteDatabase> opened;
    try {
        opened.emplace(fileName);
    } catch (const ESqliteError &error) {
        throw failed(error.ExtendedCode(), error.SqliteText());
    }
    TSqliteDatabase &target = *opened;
    sqlite3 *to = target.FHandle.get();
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", source.FHandle.get(), "main");
    if (!backup)
        throw failed(sqlite3_extended_errcode(to), QString::fromUtf8(sqlite3_errmsg(to)));
    // All pages in one step: the source is read in one read transaction, so
    // the copy is one consistent state.
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(to);
        throw failed(
            code != SQLITE_OK ? code : stepped,
            QString::fromUtf8(code != SQLITE_OK ? sqlite3_errmsg(to) : sqlite3_errstr(stepped)));
    }

    TSqliteStatement check(target, QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (check.Step())
        problems << check.ColumnText(0);
    if (problems != QStringList{QStringLiteral("ok")})
        throw failed(SQLITE_CORRUPT, problems.join(QStringLiteral("; ")));
}

QString QuoteSqlName(QStringView name)
{
    // Backticks, not double quotes: SQLite reads a double-quoted name that
    // matches no column as a text, so a missing "Name" column would make
    // every user read as "Name" instead of failing.
    QString quoted = name.toString();
    quoted.replace(u'`', QStringLiteral("``"));
    return u'`' + quoted + u'`';
}
