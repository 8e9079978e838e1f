// A user folder that cannot be read to its end, under the "Verzeichnis"
// command and under rpx-convert list, transfer and check: one table of
// faults, each run through both. A row holds the whole message as it is
// shown: the fixed German error text, then the line that names the month
// file (and the line in it), and what is wrong with a short line. The
// folder's files, and the database a transfer would have written, stay byte
// for byte as they were. The cases of missing rights run as a user without
// them (see WithoutRights.h).
#include "ConvertRun.h"
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "WithoutRights.h"
#include "monthfile/MonthFileLines.h"
#include "texts/ProgramTexts.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TBroken
{
    ShortLine,
    NoWorkingTime,
    Folder,
    DanglingLink,
    Fifo,
    TooLarge,
    IoError,
    FolderWithoutRights,
    FileWithoutRights,
};

bool NeedsAUserWithoutRights(TBroken broken)
{
    return broken == TBroken::FolderWithoutRights || broken == TBroken::FileWithoutRights;
}

const QString ProcessMemory = QStringLiteral("/proc/self/mem");

// Every file of a folder with a digest of its bytes; a folder, link or FIFO
// by its kind alone, since reading it is the fault.
QStringList FilesOf(const QString &folder)
{
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        QString state = QStringLiteral("other");
        if (info.isSymLink()) {
            state = QStringLiteral("link to ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                state = QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        } else if (info.isDir()) {
            state = QStringLiteral("folder");
        }
        files << info.fileName() + u' ' + state;
    }
    return files;
}

// One month file whose first day is good, and the broken entry.
class TBrokenFolder
{
public:
    explicit TBrokenFolder(TBroken broken)
    {
        const QString path = Folder.filePath(QStringLiteral("05.2016.rox"));
        const QByteArray native = QFile::encodeName(path);
        switch (broken) {
        case TBroken::ShortLine:
            TestFiles::WriteMonthFile(
                Folder.path(), "05.2016.rox",
                {TestFiles::Day("Früh"), "", "0,Spät,\"14:00-22:00;480\",0:30"});
            break;
        case TBroken::NoWorkingTime:
            TestFiles::WriteMonthFile(Folder.path(), "05.2016.rox",
                                      {TestFiles::Day("Früh"), "0,Frei"});
            break;
        case TBroken::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        case TBroken::DanglingLink:
            QCOMPARE(::symlink("nirgendwo.rox", native.constData()), 0);
            break;
        case TBroken::Fifo:
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            break;
        case TBroken::TooLarge:
            TestFiles::Write(path, QByteArray(2 * MonthFileSizeLimit, ' '));
            break;
        case TBroken::IoError:
            // Reading a process's own memory where nothing is mapped fails
            // as a failing disk does, for root as well.
            QCOMPARE(::symlink(QFile::encodeName(ProcessMemory).constData(), native.constData()),
                     0);
            break;
        case TBroken::FolderWithoutRights:
            TestFiles::WriteMonthFile(Folder.path(), "05.2016.rox", {TestFiles::Day("Früh")});
            TestRights::SetMode(Folder.path(), 0);
            break;
        case TBroken::FileWithoutRights:
            TestFiles::WriteMonthFile(Folder.path(), "05.2016.rox", {TestFiles::Day("Früh")});
            TestRights::SetMode(Folder.path(), 0755);
            TestRights::SetMode(path, 0);
            break;
        }
    }
    ~TBrokenFolder() { TestRights::SetMode(Folder.path(), 0700); }
    TBrokenFolder(const TBrokenFolder &) = delete;
    TBrokenFolder &operator=(const TBrokenFolder &) = delete;

    QTemporaryDir Folder;
};

} // namespace

Q_DECLARE_METATYPE(TBroken)

class tst_ReadingFaults : public QObject
{
    Q_OBJECT
private slots:
    void windowCommand_data();
    void windowCommand();
    void convertCommand_data();
    void convertCommand();
    void aFolderBelowOneThatMayNotBeEntered();

private:
    static void Faults();
};

void tst_ReadingFaults::Faults()
{
    QTest::addColumn<TBroken>("broken");
    // The message as shown, line by line, full stop included; %dir stands
    // for the folder, %folder for the folder as the command was given it.
    QTest::addColumn<QStringList>("lines");
    // The entries read before the error, which the window's list keeps.
    QTest::addColumn<int>("listed");
    // Where the window's status bar says the reading stopped.
    QTest::addColumn<QString>("stoppedAt");

    const QString fields = QStringLiteral("; ein Eintrag braucht sieben (Tag, Schicht, Dienstzeit, "
                                          "Pause, Tätigkeit, Stunden, Bemerkung).");
    QTest::newRow("a day line of four fields")
        << TBroken::ShortLine
        << QStringList{"Listenindex außerhalb des gültigen Bereichs (4)",
                       "Datei 05.2016.rox, Zeile 6.", "Die Zeile hat nur 4 Felder" + fields}
        << 1 << "05.2016.rox, Zeile 6";
    QTest::newRow("a day line without a working time")
        << TBroken::NoWorkingTime
        << QStringList{"Listenindex außerhalb des gültigen Bereichs (2)",
                       "Datei 05.2016.rox, Zeile 5.", "Die Zeile hat nur 2 Felder" + fields}
        << 1 << "05.2016.rox, Zeile 5";
    QTest::newRow("a folder named like a month file")
        << TBroken::Folder
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Der Name bezeichnet ein "
                       "Verzeichnis, keine Datei."}
        << 0 << "05.2016.rox";
    QTest::newRow("a link to a file that is gone")
        << TBroken::DanglingLink
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Das System kann die "
                       "angegebene Datei nicht finden."}
        << 0 << "05.2016.rox";
    QTest::newRow("a FIFO named like a month file")
        << TBroken::Fifo
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Der Name bezeichnet "
                       "keine gewöhnliche Datei."}
        << 0 << "05.2016.rox";
    QTest::newRow("a file far larger than a month file")
        << TBroken::TooLarge
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Die Datei ist zu groß "
                       "für eine Monatsdatei (mehr als 1 MiB)."}
        << 0 << "05.2016.rox";
    QTest::newRow("an I/O error while a month file is read")
        << TBroken::IoError
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Die Anforderung konnte "
                       "wegen eines E/A-Gerätefehlers nicht ausgeführt werden."}
        << 0 << "05.2016.rox";
    QTest::newRow("a folder without the right to read it")
        << TBroken::FolderWithoutRights
        << QStringList{"Das Verzeichnis „%folder“ kann nicht gelesen werden. Zugriff verweigert."}
        << 0 << "%folder";
    QTest::newRow("a month file without the right to read it")
        << TBroken::FileWithoutRights
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Zugriff verweigert."}
        << 0 << "05.2016.rox";
}

// Skips the case, with the reason, where it cannot be made here.
#define SKIP_WHERE_IT_CANNOT_BE_MADE(broken, folder)                                               \
    do {                                                                                           \
        if ((broken) == TBroken::IoError && !QFileInfo::exists(ProcessMemory))                     \
            QSKIP("no /proc/self/mem to read from");                                               \
        if (NeedsAUserWithoutRights(broken)) {                                                     \
            const TestRights::TWithoutRights user;                                                 \
            if (!user.Active())                                                                    \
                QSKIP(qPrintable(user.WhyNot()));                                                  \
            if (!TestRights::MayEnter(QFileInfo(folder).absolutePath()))                           \
                QSKIP("the temporary folder lies below one that only root may enter");             \
        }                                                                                          \
    } while (false)

void tst_ReadingFaults::windowCommand_data()
{
    Faults();
}

void tst_ReadingFaults::windowCommand()
{
    QFETCH(TBroken, broken);
    QFETCH(QStringList, lines);
    QFETCH(int, listed);
    QFETCH(QString, stoppedAt);

    const TBrokenFolder folder(broken);
    SKIP_WHERE_IT_CANNOT_BE_MADE(broken, folder.Folder.path());
    // The window names the folder as it keeps it, with a trailing separator.
    const QString asKept = folder.Folder.path() + u'/';
    const QString message = lines.join(u'\n')
                                .replace(QStringLiteral("%dir"), folder.Folder.path())
                                .replace(QStringLiteral("%folder"), asKept);
    const QStringList before = FilesOf(folder.Folder.path());

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // As the picker gives it: without a trailing separator.
    desktop.FolderAnswers << folder.Folder.path();
    {
        std::optional<TestRights::TWithoutRights> user;
        if (NeedsAUserWithoutRights(broken))
            user.emplace();
        window.TB_FolderClick();
    }

    QCOMPARE(desktop.Errors, QStringList{message});
    QCOMPARE(window.findChild<QTreeWidget *>("ListView_Plan")->topLevelItemCount(), listed);
    // The rows listed, marked as incomplete where the error says.
    QCOMPARE(window.StatusText(), QStringLiteral("%1 (unvollständig: %2)")
                                      .arg(EntryCountText(listed),
                                           stoppedAt.replace(QStringLiteral("%folder"), asKept)));
    QCOMPARE(FilesOf(folder.Folder.path()), before);
}

void tst_ReadingFaults::convertCommand_data()
{
    Faults();
}

void tst_ReadingFaults::convertCommand()
{
    QFETCH(TBroken, broken);
    QFETCH(QStringList, lines);

    const TBrokenFolder folder(broken);
    SKIP_WHERE_IT_CANNOT_BE_MADE(broken, folder.Folder.path());
    const std::function<void(QProcess &)> asUser = NeedsAUserWithoutRights(broken)
                                                       ? TestRights::StartWithoutRights
                                                       : std::function<void(QProcess &)>();
    if (asUser) {
        const TestRights::TWithoutRights user;
        if (!TestRights::MayRun(RPX_CONVERT_BINARY))
            QSKIP("rpx-convert lies below a folder that only root may enter");
    }
    const QString message = lines.join(u'\n')
                                .replace(QStringLiteral("%dir"), folder.Folder.path())
                                .replace(QStringLiteral("%folder"), folder.Folder.path());
    QTemporaryDir databaseDir;
    const QString database = databaseDir.filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(database);
    const QStringList before = FilesOf(folder.Folder.path()) + FilesOf(databaseDir.path());

    const TConvertRun list =
        RunConvert({"list", "--locale", "de_DE", folder.Folder.path()}, QString(), asUser);
    QCOMPARE(QString::fromUtf8(list.Err), message + u'\n');
    QCOMPARE(list.Out, QByteArray());
    QCOMPARE(list.ExitCode, 1);

    // The transfer and the check read the folder before they open the
    // database.
    const TConvertRun transfer = RunConvert({"transfer", "--locale", "de_DE", "--user", "BN000001",
                                             "--yes", folder.Folder.path(), database},
                                            QString(), asUser);
    QCOMPARE(QString::fromUtf8(transfer.Err), message + u'\n');
    QCOMPARE(transfer.Out, QByteArray());
    QCOMPARE(transfer.ExitCode, 1);
    const TConvertRun check = RunConvert(
        {"check", "--locale", "de_DE", "--user", "BN000001", folder.Folder.path(), database},
        QString(), asUser);
    QCOMPARE(QString::fromUtf8(check.Err), message + u'\n');
    QCOMPARE(check.Out, QByteArray());
    QCOMPARE(check.ExitCode, 1);

    // A data folder that cannot be listed stops transfer-all before it
    // pairs anything.
    if (broken == TBroken::FolderWithoutRights) {
        const TConvertRun all = RunConvert(
            {"transfer-all", "--yes", folder.Folder.path(), database}, QString(), asUser);
        QCOMPARE(QString::fromUtf8(all.Err), message + u'\n');
        QCOMPARE(all.Out, QByteArray());
        QCOMPARE(all.ExitCode, 1);
    }

    QCOMPARE(FilesOf(folder.Folder.path()) + FilesOf(databaseDir.path()), before);
}

// A user folder inside one the user may not enter cannot even be looked at:
// it is there, but unreadable, not missing.
void tst_ReadingFaults::aFolderBelowOneThatMayNotBeEntered()
{
    QTemporaryDir outer;
    const QString folder = outer.filePath(QStringLiteral("Anna"));
    QVERIFY(QDir().mkdir(folder));
    TestFiles::WriteMonthFile(folder, "05.2016.rox", {TestFiles::Day("Früh")});
    TestRights::SetMode(outer.path(), 0);
    const auto restore = qScopeGuard([&] { TestRights::SetMode(outer.path(), 0700); });
    {
        const TestRights::TWithoutRights user;
        if (!user.Active())
            QSKIP(qPrintable(user.WhyNot()));
        if (!TestRights::MayEnter(QFileInfo(outer.path()).absolutePath()))
            QSKIP("the temporary folder lies below one that only root may enter");
        if (!TestRights::MayRun(RPX_CONVERT_BINARY))
            QSKIP("rpx-convert lies below a folder that only root may enter");
    }
    const QString denied = QStringLiteral("Das Verzeichnis „%1“ kann nicht gelesen werden. Zugriff "
                                          "verweigert.");

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << folder;
    {
        const TestRights::TWithoutRights user;
        window.TB_FolderClick();
    }
    QCOMPARE(desktop.Errors, QStringList{denied.arg(folder + u'/')});
    QCOMPARE(window.StatusText(),
             QStringLiteral("Keine Daten vorhanden (unvollständig: %1/)").arg(folder));

    const TConvertRun list =
        RunConvert({"list", folder}, QString(), TestRights::StartWithoutRights);
    QCOMPARE(QString::fromUtf8(list.Err), denied.arg(folder) + u'\n');
    QCOMPARE(list.Out, QByteArray());
    QCOMPARE(list.ExitCode, 1);
}

QTEST_MAIN(tst_ReadingFaults)
#include "tst_readingfaults.moc"
