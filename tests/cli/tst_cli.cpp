#include "ConvertRun.h"
#include "MonthFileFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::Write;

namespace {

const QByteArray Head = TestFiles::MonthHead();

} // namespace

class tst_Cli : public QObject
{
    Q_OBJECT
private slots:
    void listsJsonSortedByDate();
    void formats_data();
    void formats();
    void readingErrorWritesNothingToStdout();
    void usageErrors_data();
    void usageErrors();
    void folderThatIsNoFolderIsAnError_data();
    void folderThatIsNoFolderIsAnError();
    void versionNamesTheProgram();
    void readsGermanNamesWhateverTheSystemLocale_data();
    void readsGermanNamesWhateverTheSystemLocale();
    void argumentErrorsAreGerman_data();
    void argumentErrorsAreGerman();
};

void tst_Cli::listsJsonSortedByDate()
{
    QTemporaryDir dir;
    // April before March in the folder; two entries on 2 March keep file order.
    Write(dir.filePath("04.2016.rox"), Head + "0,Früh,\"06:00-14:00;480\",0:30,A,8,x\r\n");
    Write(dir.filePath("03.2016.rox"),
          "\xEF\xBB\xBF" + Head +
              "\r\n0,\"Spät \"\"B\"\"\",\"14:00-22:00;480\",0:30,\"Büro, 2\",\"7,5\",\r\n");

    const TConvertRun run =
        RunConvert({"list", "--format", "json", "--locale", "de_DE", dir.path()});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, QByteArray());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.Out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray rows = doc.array();
    QCOMPARE(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    QCOMPARE(first.value("Datum").toString(), QStringLiteral("2016-03-02"));
    QCOMPARE(first.value("Schicht").toString(), QStringLiteral("Spät \"B\""));
    QCOMPARE(first.value("Dienstzeit").toString(), QStringLiteral("14:00-22:00"));
    QCOMPARE(first.value("Pause").toString(), QStringLiteral("0:30"));
    QCOMPARE(first.value("Taetigkeit").toString(), QStringLiteral("Büro, 2"));
    QCOMPARE(first.value("Stunden").toString(), QStringLiteral("7,5"));
    QCOMPARE(first.value("Bemerkung").toString(), QString());
    QCOMPARE(rows[1].toObject().value("Datum").toString(), QStringLiteral("2016-04-01"));
    QCOMPARE(rows[1].toObject().keys().size(), 7);
}

void tst_Cli::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("csv quotes commas and quotes, CR LF line ends")
        << "csv"
        << QByteArray("Datum,Schicht,Dienstzeit,Pause,Taetigkeit,Stunden,Bemerkung\r\n"
                      "2016-03-01,\"a \"\"b\"\"\",06:00,p,\"t,u\",\"7,5\",\r\n");
    QTest::newRow("json escapes quotes")
        << "json"
        << QByteArray(
               "[\n  {\"Datum\": \"2016-03-01\", \"Schicht\": \"a \\\"b\\\"\", \"Dienstzeit\": "
               "\"06:00\", \"Pause\": \"p\", \"Taetigkeit\": \"t,u\", \"Stunden\": \"7,5\", "
               "\"Bemerkung\": \"\"}\n]\n");
    QTest::newRow("table aligns columns, Stunden to the right")
        << "table"
        << QByteArray("Nr.  Datum       Schicht  Dienstzeit  Pause  Tätigkeit  Stunden  Bemerkung\n"
                      "1    2016-03-01  a \"b\"    06:00       p      t,u            7,5\n");
}

void tst_Cli::formats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    Write(dir.filePath("03.2016.rox"),
          Head + "0,\"a \"\"b\"\"\",\"06:00;480\",p,\"t,u\",\"7,5\",\r\n");
    const TConvertRun run =
        RunConvert({"list", "--format", format, "--locale", "de_DE", dir.path()});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, expected);
}

void tst_Cli::readingErrorWritesNothingToStdout()
{
    QTemporaryDir dir;
    Write(dir.filePath("03.2016.rox"), Head + "0,Früh,\"06:00;480\",p,t,s,b\r\nnur,zwei\r\n");
    const TConvertRun run =
        RunConvert({"list", "--format", "json", "--locale", "de_DE", dir.path()});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.Err),
             QStringLiteral("Listenindex außerhalb des gültigen "
                            "Bereichs (2)\nDatei 03.2016.rox, Zeile 5.\n"));
}

void tst_Cli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("list without folder") << QStringList{"list"};
    QTest::newRow("unknown format") << QStringList{"list", "--format", "xml", "."};
    QTest::newRow("unknown option") << QStringList{"list", "--colour", "."};
}

void tst_Cli::usageErrors()
{
    QFETCH(QStringList, arguments);
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY(!run.Err.isEmpty());
}

void tst_Cli::folderThatIsNoFolderIsAnError_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<QString>("lead"); // the window's own text, where it has one
    QTest::newRow("list, missing folder") << "list" << false << QString();
    QTest::newRow("list, a file") << "list" << true << QString();
    QTest::newRow("transfer, missing folder")
        << "transfer" << false
        << QStringLiteral("Bitte wählen Sie zuerst das Benutzer-Verzeichnis des VLM Rotaplex.\n");
}

void tst_Cli::folderThatIsNoFolderIsAnError()
{
    QFETCH(QString, command);
    QFETCH(bool, isFile);
    QFETCH(QString, lead);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Erika"));
    if (isFile)
        Write(folder, "keine Monatsdatei");
    const QStringList arguments =
        command == u"list" ? QStringList{"list", folder}
                           : QStringList{"transfer", "--user", "BN000001",
                                         "--yes",    folder,   dir.filePath("Rotaplex.db")};
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    const QString reason =
        isFile ? QStringLiteral("\"%1\" ist kein Verzeichnis.").arg(folder)
               : QStringLiteral("Das Verzeichnis \"%1\" ist nicht vorhanden.").arg(folder);
    QCOMPARE(QString::fromUtf8(run.Err), lead + reason + u'\n');
}

void tst_Cli::versionNamesTheProgram()
{
    const TConvertRun run = RunConvert({"--version"});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, QByteArray("rpx-convert (Rotaplex Konverter) " RPX_PROJECT_VERSION "\n"));
    QCOMPARE(run.Err, QByteArray());
}

void tst_Cli::readsGermanNamesWhateverTheSystemLocale_data()
{
    QTest::addColumn<QString>("systemLocale");
    QTest::addColumn<QStringList>("localeOption");
    QTest::addColumn<QString>("dates");

    // April is named as under German settings; March is not a month name
    // under them ("-").
    const QString german = QStringLiteral("2016-04-01\n");
    QTest::newRow("English system") << "en_US.UTF-8" << QStringList{} << german;
    QTest::newRow("C system") << "C" << QStringList{} << german;
    QTest::newRow("Dutch system") << "nl_NL.UTF-8" << QStringList{} << german;
    QTest::newRow("German system") << "de_DE.UTF-8" << QStringList{} << german;
    QTest::newRow("--locale de_DE on an English system")
        << "en_US.UTF-8" << QStringList{"--locale", "de_DE"} << german;
    QTest::newRow("--locale en_US on a German system reads neither name")
        << "de_DE.UTF-8" << QStringList{"--locale", "en_US"} << "";
}

void tst_Cli::readsGermanNamesWhateverTheSystemLocale()
{
    QFETCH(QString, systemLocale);
    QFETCH(QStringList, localeOption);
    QFETCH(QString, dates);
    QTemporaryDir dir;
    Write(dir.filePath("03-2016.rox"), Head + "0,Früh,\"06:00;480\",p,t,s,b\r\n");
    Write(dir.filePath("04.2016.rox"), Head + "0,Spät,\"14:00;480\",p,t,s,b\r\n");
    const TConvertRun run =
        RunConvert(QStringList{"list", "--format", "csv"} + localeOption + QStringList{dir.path()},
                   systemLocale);
    QCOMPARE(run.ExitCode, 0);
    // A name the settings do not read as a month is noted, and only on stderr.
    const auto unread = [](const QString &name) {
        return QStringLiteral("Datei %1: Der Dateiname nennt keinen Monat; die Datei wurde "
                              "übergangen.")
            .arg(name);
    };
    QStringList expectedNotes{unread("03-2016.rox")};
    if (dates.isEmpty())
        expectedNotes << unread("04.2016.rox");
    QStringList notes = QString::fromUtf8(run.Err).split(u'\n', Qt::SkipEmptyParts);
    notes.sort();
    expectedNotes.sort();
    QCOMPARE(notes, expectedNotes);
    QStringList lines =
        QString::fromUtf8(run.Out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty()); // the header line
    lines.removeFirst();
    QString got;
    for (const QString &line : lines)
        got += line.section(u',', 0, 0) + u'\n';
    QCOMPARE(got, dates);
}

void tst_Cli::argumentErrorsAreGerman_data()
{
    QTest::addColumn<QString>("systemLocale");
    QTest::newRow("English system") << "en_US.UTF-8";
    QTest::newRow("C system") << "C";
    QTest::newRow("German system") << "de_DE.UTF-8";
}

void tst_Cli::argumentErrorsAreGerman()
{
    QFETCH(QString, systemLocale);
    const TConvertRun unknown = RunConvert({"list", "--trocken", "."}, systemLocale);
    QCOMPARE(unknown.ExitCode, 1);
    QCOMPARE(unknown.Out, QByteArray());
    QCOMPARE(QString::fromUtf8(unknown.Err), QStringLiteral("Unbekannte Option 'trocken'.\n"));
    const TConvertRun missing = RunConvert({"list", ".", "--locale"}, systemLocale);
    QCOMPARE(missing.ExitCode, 1);
    QCOMPARE(QString::fromUtf8(missing.Err), QStringLiteral("Nach '--locale' fehlt der Wert.\n"));
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
