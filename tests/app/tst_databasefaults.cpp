// The successor's database failing under the "Datenbank" command and under
// rpx-convert transfer: one table of faults, each run through both. A row
// holds the whole message the user reads, line by line as it is shown: the
// German cause, then SQLite's own text. Every run checks that the
// database's folder and the month files are byte for byte as before.
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "WriteFaults.h"
#include "texts/ProgramTexts.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TFault
{
    NoFile,
    NotADatabase,
    NoUsersTable,
    NoNameColumn,
    NoPlanTable,
    NoPlanColumn,
    Locked,
    ReadOnlyFile,
    ReadOnlyFolder,
    DiskFull,
    IoError,
    Deleted,
    Replaced,
};

// The message lines, "%db" standing for the database's path.
const QString NotADatabase = QStringLiteral(
    "Die Datei „%db“ ist keine Datenbank oder sie ist beschädigt. Wählen Sie die Datenbank von "
    "Rotaplex 4 (Rotaplex.db) oder spielen Sie Ihre Sicherung zurück.");
const QString InUse = QStringLiteral(
    "Die Datenbank „%db“ wird gerade von einem anderen Programm benutzt. Ist Rotaplex 4 noch "
    "geöffnet? Beenden Sie es und versuchen Sie es erneut.");
const QString ReadOnly = QStringLiteral(
    "Die Datenbank „%db“ ist schreibgeschützt. Geben Sie sich das Recht, die Datei zu ändern, "
    "und versuchen Sie es erneut.");
const QString ReadOnlyFolder = QStringLiteral(
    "Der Ordner der Datenbank „%db“ ist schreibgeschützt; beim Schreiben legt die Datenbank "
    "dort eine Hilfsdatei an. Geben Sie sich das Recht, im Ordner Dateien anzulegen, und "
    "versuchen Sie es erneut.");
const QString DiskFull = QStringLiteral(
    "Der Datenträger der Datenbank „%db“ ist voll. Schaffen Sie dort Platz und versuchen Sie es "
    "erneut.");
const QString IoError = QStringLiteral(
    "Beim Lesen oder Schreiben der Datenbank „%db“ hat der Datenträger einen Fehler gemeldet. "
    "Prüfen Sie den Datenträger, bei einem Netzlaufwerk oder USB-Stick auch die Verbindung, und "
    "versuchen Sie es erneut.");
const QString Changed = QStringLiteral(
    "Die Datenbank „%db“ wurde nach dem Öffnen gelöscht, verschoben oder ersetzt. Wählen Sie "
    "die Datenbank erneut.");
const QString RightDatabase = QStringLiteral(
    " Ist das eine Datenbank von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner "
    "„Rotaplex 4“ in Ihren Dokumenten.");
const QString NothingWritten = QStringLiteral("Es wurde nichts übertragen.");
const QString RolledBack =
    QStringLiteral("Die Übertragung wurde zurückgenommen. Es wurde nichts übertragen.");
// Stands for the line of a transfer stopped at its first entry, which names
// the number of entries the test lists.
const QString StoppedAtFirst = QStringLiteral("%stopped");

// The message as shown: its lines, the database's path and the line of a
// transfer stopped at the first of `entries` entries (all on 1 March 2016) filled in.
QString Message(const QStringList &lines, const QString &database, int entries)
{
    return lines.join(u'\n')
        .replace(QStringLiteral("%db"), database)
        .replace(StoppedAtFirst, TransferStoppedAtText(0, entries, QStringLiteral("01.03.2016")));
}

// The window's advice to choose a file, as rpx-convert words it.
QString InCommandLineWords(QString message)
{
    const QList<std::pair<QString, QString>> advice{
        {QStringLiteral("Prüfen Sie den Namen und wählen Sie die Datei erneut."),
         QStringLiteral("Prüfen Sie den Namen und geben Sie den Pfad der Datei erneut an.")},
        {QStringLiteral("Wählen Sie die Datenbank von Rotaplex 4 (Rotaplex.db) oder spielen Sie "
                        "Ihre Sicherung zurück."),
         QStringLiteral("Geben Sie die Datenbank von Rotaplex 4 (Rotaplex.db) an oder spielen Sie "
                        "Ihre Sicherung zurück.")},
        {QStringLiteral("Wählen Sie die Datenbank erneut."),
         QStringLiteral("Rufen Sie rpx-convert erneut auf.")},
        {QStringLiteral("Wählen Sie die Datei Rotaplex.db aus dem Ordner „Rotaplex 4“ in Ihren "
                        "Dokumenten."),
         QStringLiteral("Geben Sie die Datei Rotaplex.db aus dem Ordner „Rotaplex 4“ in Ihren "
                        "Dokumenten an.")},
    };
    for (const auto &[window, commandLine] : advice)
        message.replace(window, commandLine);
    return message;
}

QString MissingTable(const QString &table)
{
    return QStringLiteral("In der Datenbank „%db“ fehlt die Tabelle %1.").arg(table) +
           RightDatabase;
}

QString MissingColumn(const QString &column, const QString &table)
{
    return QStringLiteral("In der Datenbank „%db“ fehlt die Spalte %1 der Tabelle %2.")
               .arg(column, table) +
           RightDatabase;
}

bool PickFirstUser(QDialog &dialog)
{
    auto *list = dialog.findChild<QListWidget *>("ListBox_Benutzer");
    if (list->count() == 0)
        return false;
    list->setCurrentRow(0);
    dialog.findChild<QPushButton *>("Button_OK")->click();
    return dialog.result() == QDialog::Accepted;
}

// Every file of a folder with a digest of its bytes.
QStringList FilesOf(const QString &folder)
{
    QStringList files;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : entries) {
        QFile file(info.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
        files << info.fileName() + u' ' +
                     QString::fromLatin1(
                         QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    return files;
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
        while (!FProcess.readAllStandardOutput().contains('\n') &&
               FProcess.waitForReadyRead(60000)) {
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

// A folder of 336 entries with long remarks: far more than the small disk
// holds. Each month gets the 28 days every month has, so the reader has
// nothing to note.
void WriteManyEntries(const QString &folder)
{
    QStringList days;
    for (int d = 0; d < 28; ++d)
        days << TestFiles::Day(QStringLiteral("Früh"), QString(1500, u'x'));
    for (int month = 1; month <= 12; ++month)
        TestFiles::WriteMonthFile(
            folder, QStringLiteral("%1.2015.rox").arg(month, 2, 10, QLatin1Char('0')), days);
}

// The sample database and a folder to transfer, and the fault, made at the
// time its row says. For a full disk the database lies on the small disk and
// the folder holds many entries.
class TScene
{
public:
    TScene(TFault fault, const QStringList &days) : FFault(fault)
    {
        Database = (fault == TFault::DiskFull ? FDisk.Path() : FDatabaseDir.path()) +
                   QStringLiteral("/Rotaplex.db");
        if (fault == TFault::DiskFull && !FDisk.Mounted())
            return;
        SqlTest::CreateSampleDatabase(Database);
        if (fault == TFault::DiskFull)
            WriteManyEntries(Folder.path());
        else
            TestFiles::WriteMonthFile(Folder.path(), "03.2016.rox", days);
    }

    bool CanRun() const { return FFault != TFault::DiskFull || FDisk.Mounted(); }
    QString DatabaseFolder() const { return QFileInfo(Database).absolutePath(); }

    // Faults of the file's rights hold only for an ordinary user, not for
    // root, who writes any file.
    bool AsOrdinaryUser() const
    {
        return FFault == TFault::ReadOnlyFile || FFault == TFault::ReadOnlyFolder;
    }

    // The path of the one file whose writes fail (the rollback journal, the
    // first file a transfer writes), for an I/O error; empty otherwise.
    QString FailingFile() const
    {
        if (FFault != TFault::IoError)
            return QString();
        return QDir(DatabaseFolder()).canonicalPath() + QStringLiteral("/Rotaplex.db-journal");
    }

    void MakeFault()
    {
        switch (FFault) {
        case TFault::NoFile:
        case TFault::Deleted:
            QVERIFY(QFile::remove(Database));
            break;
        case TFault::NotADatabase: {
            QFile file(Database);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("Benutzer_ID;Name\n");
            break;
        }
        case TFault::NoUsersTable:
            SqlTest::TRawConnection(Database).Exec(QStringLiteral("DROP TABLE tab_benutzer"));
            break;
        case TFault::NoNameColumn:
            SqlTest::TRawConnection(Database).Exec(
                QStringLiteral("ALTER TABLE tab_benutzer DROP COLUMN Name"));
            break;
        case TFault::NoPlanTable:
            SqlTest::TRawConnection(Database).Exec(QStringLiteral("DROP TABLE tab_plan"));
            break;
        case TFault::NoPlanColumn:
            SqlTest::TRawConnection(Database).Exec(
                QStringLiteral("ALTER TABLE tab_plan DROP COLUMN Bemerkung"));
            break;
        case TFault::Locked:
            FLocker.emplace(Database);
            break;
        case TFault::ReadOnlyFile:
            QVERIFY(QFile::setPermissions(Database,
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            break;
        case TFault::ReadOnlyFolder:
            // The file may be written, but no journal made beside it.
            QVERIFY(::chmod(QFile::encodeName(Database).constData(), 0666) == 0);
            QVERIFY(::chmod(QFile::encodeName(DatabaseFolder()).constData(), 0555) == 0);
            break;
        case TFault::Replaced: {
            QFile other(FDatabaseDir.filePath("anders"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("Dies ist keine Datenbank.\n");
            other.close();
            QVERIFY(::rename(QFile::encodeName(other.fileName()).constData(),
                             QFile::encodeName(Database).constData()) == 0);
            break;
        }
        case TFault::DiskFull:
        case TFault::IoError:
            break;
        }
    }

    // Ends what the fault keeps going (another program's lock).
    void EndFault() { FLocker.reset(); }

    QStringList Files() const { return FilesOf(DatabaseFolder()) + FilesOf(Folder.path()); }

    QString Database;
    QTemporaryDir Folder;

private:
    TFault FFault;
    TSmallDisk FDisk;
    QTemporaryDir FDatabaseDir;
    std::optional<TLockingProcess> FLocker;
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
    // After the window opened the database and before the transfer; the
    // command line opens and transfers at once, so nothing comes between.
    QTest::addColumn<bool>("whileOpen");
    // The message as shown, line by line, full stop included.
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("no file") << TFault::NoFile << false
                             << QStringList{"Die Datenbank „%db“ ist nicht vorhanden. Prüfen Sie "
                                            "den Namen und wählen Sie die Datei erneut."};
    QTest::newRow("not a database")
        << TFault::NotADatabase << false
        << QStringList{NotADatabase, "SQLite-Fehler 26: file is not a database."};
    QTest::newRow("no tab_benutzer")
        << TFault::NoUsersTable << false
        << QStringList{MissingTable("tab_benutzer"),
                       "SQLite-Fehler 1: no such table: tab_benutzer."};
    QTest::newRow("no Name in tab_benutzer")
        << TFault::NoNameColumn << false
        << QStringList{MissingColumn("Name", "tab_benutzer"),
                       "SQLite-Fehler 1: no such column: Name."};
    QTest::newRow("no tab_plan") << TFault::NoPlanTable << false
                                 << QStringList{MissingTable("tab_plan"),
                                                "SQLite-Fehler 1: no such table: tab_plan."};
    // The entries the user has are counted before anything is written, and
    // that count reads the column first.
    QTest::newRow("no Bemerkung in tab_plan")
        << TFault::NoPlanColumn << false
        << QStringList{MissingColumn("Bemerkung", "tab_plan"),
                       "SQLite-Fehler 1: no such column: Bemerkung."};
    QTest::newRow("locked by another program")
        << TFault::Locked << false << QStringList{InUse, "SQLite-Fehler 5: database is locked."};
    QTest::newRow("locked by another program after opening")
        << TFault::Locked << true << QStringList{InUse, "SQLite-Fehler 5: database is locked."};
    // A file opened read-only, or a folder that takes no journal, refuses
    // the first INSERT: the transfer stops at the first entry.
    QTest::newRow("read-only file")
        << TFault::ReadOnlyFile << false
        << QStringList{ReadOnly, "SQLite-Fehler 8: attempt to write a readonly database",
                       StoppedAtFirst};
    // Rights count when a file is opened; the transfer asks again itself.
    QTest::newRow("made read-only after opening")
        << TFault::ReadOnlyFile << true << QStringList{ReadOnly, NothingWritten};
    QTest::newRow("read-only folder")
        << TFault::ReadOnlyFolder << false
        << QStringList{ReadOnlyFolder, "SQLite-Fehler 1544: attempt to write a readonly database",
                       StoppedAtFirst};
    QTest::newRow("disk full") << TFault::DiskFull << false
                               << QStringList{DiskFull,
                                              "SQLite-Fehler 13: database or disk is full",
                                              RolledBack};
    QTest::newRow("I/O error") << TFault::IoError << false
                               << QStringList{IoError, "SQLite-Fehler 778: disk I/O error",
                                              RolledBack};
    QTest::newRow("deleted after opening")
        << TFault::Deleted << true << QStringList{Changed, NothingWritten};
    QTest::newRow("replaced by a file that is no database after opening")
        << TFault::Replaced << true << QStringList{Changed, NothingWritten};
}

void tst_DatabaseFaults::windowCommand_data()
{
    Faults();
}

void tst_DatabaseFaults::windowCommand()
{
    QFETCH(TFault, fault);
    QFETCH(bool, whileOpen);
    QFETCH(QStringList, lines);

    TScene scene(fault, {TestFiles::Day("Früh"), TestFiles::Day("Spät")});
    if (!scene.CanRun())
        QSKIP("no right to mount a small file system here");
    const QString message = Message(lines, scene.Database, 2);

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << scene.Folder.path();
    window.TB_FolderClick();
    desktop.OnModal = PickFirstUser;
    if (whileOpen) {
        // Database and user chosen, the transfer first declined; the fault
        // comes, and the transfer runs on the still-open database.
        desktop.FileAnswers << scene.Database;
        desktop.MessageAnswers << TModalResult::mrNo;
        window.TB_DatabaseClick();
        QVERIFY(window.IsConnected());
    } else {
        desktop.FileAnswers << scene.Database;
    }
    scene.MakeFault();
    const QStringList before = scene.Files();

    desktop.Messages.clear();
    desktop.MessageAnswers << TModalResult::mrYes;
    {
        std::optional<SqlTest::TWithoutFileOverride> asUser;
        if (scene.AsOrdinaryUser())
            asUser.emplace();
        RpxFailWritesTo(scene.FailingFile().toLocal8Bit().constData());
        window.TB_DatabaseClick();
        RpxFailWritesTo(nullptr);
    }
    scene.EndFault();

    QCOMPARE(desktop.Errors, QStringList{message});
    for (const TScriptedDesktop::TMessage &shown : desktop.Messages) {
        // The question, and no result message.
        QCOMPARE(shown.Type, TMsgDlgType::mtConfirmation);
        QVERIFY(shown.Text.startsWith(TransferConfirmationText()));
    }
    QCOMPARE(scene.Files(), before);
}

void tst_DatabaseFaults::convertCommand_data()
{
    Faults();
}

void tst_DatabaseFaults::convertCommand()
{
    QFETCH(TFault, fault);
    QFETCH(bool, whileOpen);
    QFETCH(QStringList, lines);

    if (whileOpen)
        QSKIP("rpx-convert opens the database and transfers at once");
    TScene scene(fault, {TestFiles::Day("Früh")});
    if (!scene.CanRun())
        QSKIP("no right to mount a small file system here");
    const QString message = Message(lines, scene.Database, 1);

    QProcess convert;
    QString program = QStringLiteral(RPX_CONVERT_BINARY);
    QTemporaryDir programDir;
    if (scene.AsOrdinaryUser()) {
        // Root writes any file; the command runs as an ordinary user. That user
        // may not reach the build tree (a clone in a folder only root enters),
        // so it runs a copy of the program from a folder it can enter.
        QVERIFY(::chmod(QFile::encodeName(scene.DatabaseFolder()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(scene.Folder.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(programDir.path()).constData(), 0755) == 0);
        QVERIFY(QFile::copy(program, programDir.filePath(QStringLiteral("rpx-convert"))));
        program = programDir.filePath(QStringLiteral("rpx-convert"));
        convert.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
        });
    }
    if (!scene.FailingFile().isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RPX_WRITE_FAULTS_LIBRARY));
        // Built with AddressSanitizer, the program wants its runtime loaded
        // first; the preloaded library, which only passes writes on, may
        // come before it.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           (asan.isEmpty() ? asan : asan + u':') +
                               QStringLiteral("verify_asan_link_order=0"));
        environment.insert(QStringLiteral(RPX_FAILING_FILE_VARIABLE), scene.FailingFile());
        convert.setProcessEnvironment(environment);
    }
    scene.MakeFault();
    const QStringList before = scene.Files();

    convert.start(program, {"transfer", "--locale", "de_DE", "--user", "BN000001", "--yes",
                            scene.Folder.path(), scene.Database});
    convert.closeWriteChannel();
    QVERIFY2(convert.waitForFinished(120000), qPrintable(convert.errorString()));
    QVERIFY2(convert.exitStatus() == QProcess::NormalExit && convert.exitCode() != 99,
             "the command ran as an ordinary user");
    scene.EndFault();

    // The window's message, its advice to choose a file in the command line's
    // words.
    QCOMPARE(QString::fromUtf8(convert.readAllStandardError()),
             InCommandLineWords(message) + u'\n');
    QCOMPARE(convert.readAllStandardOutput(), QByteArray());
    QCOMPARE(convert.exitCode(), 1);
    QCOMPARE(scene.Files(), before);
}

QTEST_MAIN(tst_DatabaseFaults)
#include "tst_databasefaults.moc"
