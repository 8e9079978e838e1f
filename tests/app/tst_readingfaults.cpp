// A user folder that cannot be read to its end, under the "Verzeichnis"
// command and under rpx-convert list and transfer: one table of faults, each
// run through both. A row holds the whole message as it is shown: the fixed
// German error text, then the line that names the month file (and the line in
// it). The folder's files, and the database a transfer would have written,
// stay byte for byte as they were.
#include "ConvertRun.h"
#include "MonthFileFixtures.h"
#include "MonthFiles.h"
#include "SqlTestSupport.h"
#include "ScriptedDesktop.h"

#include "ProgramTexts.h"
#include "Unit_RpxKonverter.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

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
    TooLarge
};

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
        }
    }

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

private:
    static void Faults();
};

void tst_ReadingFaults::Faults()
{
    QTest::addColumn<TBroken>("broken");
    // The message as shown, line by line, full stop included; %dir stands
    // for the folder.
    QTest::addColumn<QStringList>("lines");
    // The entries read before the error, which the window's list keeps.
    QTest::addColumn<int>("listed");

    QTest::newRow("a day line of four fields")
        << TBroken::ShortLine
        << QStringList{"Listenindex außerhalb des gültigen Bereichs (4)",
                       "Datei 05.2016.rox, Zeile 6."}
        << 1;
    QTest::newRow("a day line without a working time")
        << TBroken::NoWorkingTime
        << QStringList{"Listenindex außerhalb des gültigen Bereichs (2)",
                       "Datei 05.2016.rox, Zeile 5."}
        << 1;
    QTest::newRow("a folder named like a month file")
        << TBroken::Folder
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Der Name bezeichnet ein "
                       "Verzeichnis, keine Datei",
                       "Datei 05.2016.rox."}
        << 0;
    QTest::newRow("a link to a file that is gone")
        << TBroken::DanglingLink
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Das System kann die "
                       "angegebene Datei nicht finden",
                       "Datei 05.2016.rox."}
        << 0;
    QTest::newRow("a FIFO named like a month file")
        << TBroken::Fifo
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Der Name bezeichnet "
                       "keine gewöhnliche Datei",
                       "Datei 05.2016.rox."}
        << 0;
    QTest::newRow("a file far larger than a month file")
        << TBroken::TooLarge
        << QStringList{"Datei %dir/05.2016.rox kann nicht geöffnet werden. Die Datei ist zu groß "
                       "für eine Monatsdatei (mehr als 1 MiB).",
                       "Datei 05.2016.rox."}
        << 0;
}

void tst_ReadingFaults::windowCommand_data()
{
    Faults();
}

void tst_ReadingFaults::windowCommand()
{
    QFETCH(TBroken, broken);
    QFETCH(QStringList, lines);
    QFETCH(int, listed);

    const TBrokenFolder folder(broken);
    const QString message = lines.join(u'\n').replace(QStringLiteral("%dir"), folder.Folder.path());
    const QStringList before = FilesOf(folder.Folder.path());

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // As the picker gives it: without a trailing separator.
    desktop.FolderAnswers << folder.Folder.path();
    window.TB_FolderClick();

    QCOMPARE(desktop.Errors, QStringList{message});
    QCOMPARE(window.findChild<QTreeWidget *>("ListView_Plan")->topLevelItemCount(), listed);
    // The rows listed, marked as incomplete where the error's last line says
    // ("Datei 05.2016.rox, Zeile 6.").
    const QString stoppedAt = lines.last().mid(6).chopped(1);
    QCOMPARE(window.StatusText(),
             QStringLiteral("%1 (unvollständig: %2)").arg(EntryCountText(listed), stoppedAt));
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
    const QString message = lines.join(u'\n').replace(QStringLiteral("%dir"), folder.Folder.path());
    QTemporaryDir databaseDir;
    const QString database = databaseDir.filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(database);
    const QStringList before = FilesOf(folder.Folder.path()) + FilesOf(databaseDir.path());

    const TConvertRun list = RunConvert({"list", "--locale", "de_DE", folder.Folder.path()});
    QCOMPARE(QString::fromUtf8(list.Err), message + u'\n');
    QCOMPARE(list.Out, QByteArray());
    QCOMPARE(list.ExitCode, 1);

    // The transfer reads the folder before it opens the database.
    const TConvertRun transfer = RunConvert({"transfer", "--locale", "de_DE", "--user", "BN000001",
                                             "--yes", folder.Folder.path(), database});
    QCOMPARE(QString::fromUtf8(transfer.Err), message + u'\n');
    QCOMPARE(transfer.Out, QByteArray());
    QCOMPARE(transfer.ExitCode, 1);

    QCOMPARE(FilesOf(folder.Folder.path()) + FilesOf(databaseDir.path()), before);
}

QTEST_MAIN(tst_ReadingFaults)
#include "tst_readingfaults.moc"
