// The backup before a transfer: a copy written under a partial name,
// checked, and only then given its name. Whatever ends it, FILE is absent or
// whole, and no partial file stays behind an error.
#include "FileEvents.h"
#include "PlanFixtures.h"
#include "SqlTestSupport.h"
#include "Unit_SQL_Utils.h"
#include "sqlite/SqliteTransaction.h"
#include "transfer/PlanTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace SqlTest;

namespace {

const QString User = QStringLiteral("BN000001");

// A moment of the backup, told by what SQLite is doing to a file.
using TMoment = std::function<bool(const TFileEvent &)>;

bool IsFile(const TFileEvent &event, const QString &path)
{
    return !event.Path.isEmpty() && QFileInfo(event.Path) == QFileInfo(path);
}

// A trial transfer with a backup, as rpx-convert runs it, in a child process
// that is killed at the first file event `stop` accepts: it ends there as a
// kill from outside would end it, with no line of its own run after.
// Returns the child's wait status.
int TransferKilledAt(const QString &database, const QString &backup, const TMoment &stop)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            TFileEvents events([&stop](const TFileEvent &event) {
                if (stop(event))
                    ::raise(SIGKILL);
                return SQLITE_OK;
            });
            TSqliteDatabase connection(database);
            TTransferOptions options;
            options.DryRun = true;
            options.BackupFile = backup;
            TransferEntries(Rows(Week()), User, connection, options, nullptr);
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

// The files of the folder whose names say they are partial backups.
QStringList PartialFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*unvollständig*")}, QDir::Files);
}

} // namespace

class tst_SqliteBackup : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void killedBackupLeavesNoFileOrAWholeOne_data();
    void killedBackupLeavesNoFileOrAWholeOne();
    void failureLeavesNoPartialFile_data();
    void failureLeavesNoPartialFile();
    void sourceIsReadThroughAReadOnlyConnection();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FDatabase;
    QString FBackup;
    QString FPartial;
};

void tst_SqliteBackup::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FDatabase = FDir->filePath(QStringLiteral("Rotaplex.db"));
    CreateSampleDatabase(FDatabase);
    // Enough pages that half the copy is a moment of its own.
    TRawConnection(FDatabase).Exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
        " INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht,"
        " Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung)"
        " SELECT printf('XL%07d', i), 'BN000002', 1990 + i % 30, 1 + i % 12, 1 + i % 28,"
        " 'Früh', '06:00 - 14:00', '', '0:30', 'Station ' || i, '7,5', 'Zeile ' || i FROM n"));
    FBackup = FDir->filePath(QStringLiteral("vorher.db"));
    FPartial = FBackup + QStringLiteral(".unvollständig");
}

void tst_SqliteBackup::killedBackupLeavesNoFileOrAWholeOne_data()
{
    QTest::addColumn<QString>("moment");

    QTest::newRow("at once") << "start";
    QTest::newRow("when the partial copy appears") << "partial";
    QTest::newRow("when the partial copy is past half the size") << "half";
    QTest::newRow("when the partial copy is whole and synced") << "synced";
    QTest::newRow("when the backup has its name") << "named";
}

void tst_SqliteBackup::killedBackupLeavesNoFileOrAWholeOne()
{
    QFETCH(QString, moment);
    const QStringList before = PlanRows(FDatabase);
    const qint64 size = QFileInfo(FDatabase).size();
    QVERIFY(size >= 16 * 4096);

    const QString backup = FBackup;
    const QString partial = FPartial;
    TMoment stop;
    if (moment == u"start")
        stop = [](const TFileEvent &) { return true; };
    else if (moment == u"partial")
        stop = [&](const TFileEvent &e) { return e.Kind == e.Open && IsFile(e, partial); };
    else if (moment == u"half")
        stop = [&](const TFileEvent &e) {
            return e.Kind == e.Write && IsFile(e, partial) && e.End > size / 2;
        };
    else if (moment == u"synced")
        stop = [&](const TFileEvent &e) { return e.Kind == e.Sync && IsFile(e, partial); };
    else // the next write of the transfer after the rename
        stop = [&](const TFileEvent &e) { return e.Kind == e.Write && QFileInfo::exists(backup); };

    const int status = TransferKilledAt(FDatabase, backup, stop);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
             "the run ended before the moment was reached");

    // Each moment is the one it is named for.
    const qint64 partialSize = QFileInfo(partial).size();
    if (moment == u"start") {
        QVERIFY(!QFileInfo::exists(partial));
    } else if (moment == u"partial") {
        QVERIFY(QFileInfo::exists(partial));
        QCOMPARE(partialSize, 0);
    } else if (moment == u"half") {
        QVERIFY(partialSize > size / 2);
        QVERIFY(partialSize < size);
    } else if (moment == u"synced") {
        QCOMPARE(partialSize, size);
    } else {
        QVERIFY(!QFileInfo::exists(partial));
    }
    QCOMPARE(QFileInfo::exists(backup), moment == u"named");

    // What it leaves holds: FILE absent, or whole and checked.
    if (QFileInfo::exists(backup)) {
        QCOMPARE(IntegrityCheck(backup), QStringLiteral("ok"));
        QCOMPARE(PlanRows(backup), before);
    }
    QCOMPARE(PlanRows(FDatabase), before);
}

void tst_SqliteBackup::failureLeavesNoPartialFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason"); // the line after the backup's own

    QTest::newRow("the disk is full while copying") << "full"
                                                    << "SQLite-Fehler 13: database or disk is full";
    QTest::newRow("the copy cannot be synced") << "sync"
                                               << "SQLite-Fehler 1034: disk I/O error";
    QTest::newRow("a file of the name appears meanwhile") << "appears" << BackupFileExistsText();
}

void tst_SqliteBackup::failureLeavesNoPartialFile()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);

    const QByteArray someone = "Eine Datei, die jemandem gehört.\n";
    bool reached = false;
    const QString partial = FPartial;
    const QString backup = FBackup;
    TFileEvents events([&](const TFileEvent &e) {
        if (reached || !IsFile(e, partial))
            return SQLITE_OK;
        if (failure == u"full" && e.Kind == e.Write) {
            reached = true;
            return SQLITE_FULL;
        }
        if (failure == u"sync" && e.Kind == e.Sync) {
            reached = true;
            return SQLITE_IOERR_FSYNC;
        }
        if (failure == u"appears" && e.Kind == e.Sync) {
            reached = true;
            QFile file(backup);
            if (file.open(QIODevice::NewOnly))
                file.write(someone);
        }
        return SQLITE_OK;
    });
    QString message;
    try {
        TSqliteDatabase(FDatabase).BackupTo(backup);
    } catch (const ESqliteError &error) {
        message = error.Message();
    }
    QVERIFY(reached);
    QCOMPARE(message, BackupFailedText(backup) + u'\n' + reason);
    QCOMPARE(PartialFiles(FDir->path()), QStringList());
    QFile file(backup);
    if (failure == u"appears") {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), someone);
    } else {
        QVERIFY(!file.exists());
    }
}

void tst_SqliteBackup::sourceIsReadThroughAReadOnlyConnection()
{
    QList<int> opens; // the flags of every open of the database file
    const QString database = FDatabase;
    TFileEvents events([&](const TFileEvent &e) {
        if (e.Kind == e.Open && IsFile(e, database))
            opens << e.Flags;
        return SQLITE_OK;
    });
    {
        TSqliteDatabase connection(FDatabase);
        TSqliteTransaction transaction(connection);
        connection.BackupTo(FBackup);
    }
    QCOMPARE(opens.size(), 2);
    QVERIFY(opens[0] & SQLITE_OPEN_READWRITE);
    QVERIFY(opens[1] & SQLITE_OPEN_READONLY);
    QVERIFY(!(opens[1] & SQLITE_OPEN_READWRITE));
    QCOMPARE(IntegrityCheck(FBackup), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(tst_SqliteBackup)
#include "tst_sqlitebackup.moc"
