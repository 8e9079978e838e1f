// The successor's database failing under the transfer, from the window's
// command and from rpx-convert: each ends in a clear error, the file stays
// sound, and exactly the rows that should stay are there.
#include "AppTestSupport.h"
#include "ScriptedDesktop.h"

#include "Unit_RpxKonverter.h"
#include "Unit_SQL_Utils.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TFault { Deleted, ReadOnly, Locked, Replaced, DiskFull };

const QString ChangedText = QStringLiteral("wurde nach dem Öffnen gelöscht, verschoben oder ersetzt");

bool PickFirstUser(QDialog &dialog)
{
    dialog.findChild<QListWidget *>("ListBox_Benutzer")->setCurrentRow(0);
    dialog.findChild<QPushButton *>("Button_OK")->click();
    return dialog.result() == QDialog::Accepted;
}

// Another program holding the database: the sqlite3 shell inside
// BEGIN EXCLUSIVE, until it is told to stop.
class TLockingProcess
{
public:
    explicit TLockingProcess(const QString &db)
    {
        FProcess.start(QStringLiteral("sqlite3"), {db});
        FProcess.write("BEGIN EXCLUSIVE;\nSELECT count(*) FROM tab_plan;\n");
        while (!FProcess.readAllStandardOutput().contains('\n') && FProcess.waitForReadyRead(60000)) {
        }
    }
    ~TLockingProcess()
    {
        FProcess.write("ROLLBACK;\n.quit\n");
        FProcess.closeWriteChannel();
        FProcess.waitForFinished(60000);
    }

private:
    QProcess FProcess;
};

// A small file system that fills up: a tmpfs of 160 KiB. Needs the right to
// mount, which root has here; without it the disk-full cases are skipped.
class TSmallDisk
{
public:
    TSmallDisk()
    {
        FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0,
                           "size=160k") == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// A folder of 360 entries with long remarks: far more than the small disk holds.
void WriteManyEntries(const QString &folder)
{
    QStringList days;
    for (int d = 0; d < 30; ++d)
        days << AppTest::Day(QStringLiteral("Früh"), QString(1500, u'x'));
    for (int month = 1; month <= 12; ++month)
        AppTest::WriteMonthFile(folder, QStringLiteral("%1.2015.rox").arg(month, 2, 10, QLatin1Char('0')),
                                days);
}

// The sample database and a folder to transfer; for a full disk the
// database lies on the small disk and the folder holds many entries.
struct TSetUp
{
    TSmallDisk Disk;
    QTemporaryDir DatabaseDir;
    QTemporaryDir Folder;
    QString Database;
    QStringList Before;

    explicit TSetUp(TFault fault, const QStringList &days)
    {
        Database = (fault == TFault::DiskFull ? Disk.Path() : DatabaseDir.path()) + "/Rotaplex.db";
        if (fault == TFault::DiskFull && !Disk.Mounted())
            return;
        SqlTest::CreateSampleDatabase(Database);
        Before = SqlTest::PlanRows(Database);
        if (fault == TFault::DiskFull)
            WriteManyEntries(Folder.path());
        else
            AppTest::WriteMonthFile(Folder.path(), "03.2016.rox", days);
    }
};

} // namespace

Q_DECLARE_METATYPE(TFault)

class tst_DatabaseFaults : public QObject
{
    Q_OBJECT
private slots:
    void windowCommand_data();
    void windowCommand();
    void convertCommand_data();
    void convertCommand();

private:
    static void Faults();
};

void tst_DatabaseFaults::Faults()
{
    QTest::addColumn<TFault>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("deleted") << TFault::Deleted << ChangedText;
    QTest::newRow("made read-only") << TFault::ReadOnly << QStringLiteral("schreibgeschützt");
    QTest::newRow("locked by another process") << TFault::Locked << QStringLiteral("database is locked");
    QTest::newRow("replaced by a file that is no database") << TFault::Replaced << ChangedText;
    QTest::newRow("disk full") << TFault::DiskFull << QStringLiteral("database or disk is full");
}

void tst_DatabaseFaults::windowCommand_data()
{
    Faults();
}

void tst_DatabaseFaults::windowCommand()
{
    QFETCH(TFault, fault);
    QFETCH(QString, message);

    const TSetUp setUp(fault, {AppTest::Day("Früh"), AppTest::Day("Spät")});
    if (fault == TFault::DiskFull && !setUp.Disk.Mounted())
        QSKIP("no right to mount a small file system here");
    const QString &db = setUp.Database;
    const QStringList &before = setUp.Before;
    const QTemporaryDir &dbDir = setUp.DatabaseDir;
    const QTemporaryDir &folder = setUp.Folder;

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << folder.path();
    window.TB_FolderClick();
    // Database and user chosen, the transfer first declined.
    desktop.FileAnswers << db;
    desktop.OnModal = PickFirstUser;
    desktop.MessageAnswers << TModalResult::mrNo << TModalResult::mrYes;
    window.TB_DatabaseClick();
    QVERIFY(window.IsConnected());

    // Then the fault, and the transfer with the still-open database.
    const QByteArray stranger = "Dies ist keine Datenbank.\n";
    std::optional<TLockingProcess> locker;
    std::optional<SqlTest::TWithoutFileOverride> asUser;
    switch (fault) {
    case TFault::Deleted:
        QVERIFY(QFile::remove(db));
        break;
    case TFault::ReadOnly:
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        asUser.emplace();
        break;
    case TFault::Locked:
        locker.emplace(db);
        break;
    case TFault::Replaced: {
        QFile other(dbDir.filePath("anders"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(stranger);
        other.close();
        QVERIFY(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(db).constData()) == 0);
        break;
    }
    case TFault::DiskFull:
        break;
    }
    desktop.Messages.clear();
    window.TB_DatabaseClick();
    asUser.reset();
    locker.reset();

    QCOMPARE(desktop.Errors.size(), 1);
    QVERIFY2(desktop.Errors.first().contains(message), qPrintable(desktop.Errors.first()));
    QVERIFY2(desktop.Errors.first().endsWith(u'.'), qPrintable(desktop.Errors.first()));
    QCOMPARE(desktop.MessageTexts().size(), 1); // the confirmation, no result message

    switch (fault) {
    case TFault::Deleted:
        QVERIFY(!QFile::exists(db));
        QVERIFY(!QFile::exists(db + "-journal"));
        break;
    case TFault::Replaced: {
        QFile file(db);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stranger);
        break;
    }
    default:
        QCOMPARE(SqlTest::IntegrityCheck(db), QStringLiteral("ok"));
        QCOMPARE(SqlTest::PlanRows(db), before);
        QCOMPARE(desktop.Errors.first().contains(NothingTransferredText()) ||
                     desktop.Errors.first().contains(QStringLiteral("Es wurde nichts übertragen")),
                 fault != TFault::Locked);
    }
}

void tst_DatabaseFaults::convertCommand_data()
{
    Faults();
}

void tst_DatabaseFaults::convertCommand()
{
    QFETCH(TFault, fault);
    QFETCH(QString, message);

    const TSetUp setUp(fault, {AppTest::Day("Früh")});
    if (fault == TFault::DiskFull && !setUp.Disk.Mounted())
        QSKIP("no right to mount a small file system here");
    const QString &db = setUp.Database;
    const QStringList &before = setUp.Before;
    const QTemporaryDir &dbDir = setUp.DatabaseDir;
    const QTemporaryDir &folder = setUp.Folder;

    // The command opens and transfers at once: the fault is there before.
    QProcess convert;
    QString program = QStringLiteral(RPX_CONVERT_BINARY);
    QTemporaryDir programDir;
    std::optional<TLockingProcess> locker;
    switch (fault) {
    case TFault::Deleted:
        QVERIFY(QFile::remove(db));
        message = QStringLiteral("ist nicht vorhanden");
        break;
    case TFault::ReadOnly:
        // Root writes any file; the command runs as an ordinary user. That user
        // may not reach the build tree (a clone in a folder only root enters),
        // so it runs a copy of the program from a folder it can enter.
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(::chmod(QFile::encodeName(dbDir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(programDir.path()).constData(), 0755) == 0);
        QVERIFY(QFile::copy(program, programDir.filePath(QStringLiteral("rpx-convert"))));
        program = programDir.filePath(QStringLiteral("rpx-convert"));
        convert.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
        });
        message = QStringLiteral("attempt to write a readonly database");
        break;
    case TFault::Locked:
        locker.emplace(db);
        break;
    case TFault::Replaced: {
        QFile file(db);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Dies ist keine Datenbank.\n");
        message = QStringLiteral("file is not a database");
        break;
    }
    case TFault::DiskFull:
        break;
    }

    convert.start(program, {"transfer", "--locale", "de_DE", "--user", "BN000001", "--yes", folder.path(), db});
    convert.closeWriteChannel();
    QVERIFY2(convert.waitForFinished(120000), qPrintable(convert.errorString()));
    QVERIFY2(convert.exitStatus() == QProcess::NormalExit && convert.exitCode() != 99,
             "the command ran as an ordinary user");
    locker.reset();

    QCOMPARE(convert.exitCode(), 1);
    const QString err = QString::fromUtf8(convert.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY2(!QString::fromUtf8(convert.readAllStandardOutput()).contains(QStringLiteral("übertragen.")),
             "no success message");
    if (fault != TFault::Deleted && fault != TFault::Replaced) {
        QCOMPARE(SqlTest::IntegrityCheck(db), QStringLiteral("ok"));
        QCOMPARE(SqlTest::PlanRows(db), before);
    }
    QVERIFY(fault != TFault::Deleted || !QFile::exists(db)); // never created anew
}

QTEST_MAIN(tst_DatabaseFaults)
#include "tst_databasefaults.moc"
