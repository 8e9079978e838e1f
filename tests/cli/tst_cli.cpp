/*
 * Runs the rpx-convert command line and checks what a calling script gets from it: exit code,
 * stdout and stderr. All cases but the last go through RunConvert, which can also be given a
 * system locale; the month files they read are written to temporary folders as Head followed by
 * entry lines. Success gives 0, while refused arguments and unreadable input give 1 with the
 * reason on stderr. Much of the German wording is compared in full, so a changed text in the
 * program has to be changed here as well.
 */
#include "ConvertRun.h"
#include "MonthFileFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::Write;

namespace {

const QByteArray Head = TestFiles::MonthHead();

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name with _data at its end has
// set up, or just once if there is none. The _data slots are not run as tests themselves.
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
    void eachCommandHasItsOwnHelp_data();
    void eachCommandHasItsOwnHelp();
    void commandHelpNamesOnlyItsOwnKeys_data();
    void commandHelpNamesOnlyItsOwnKeys();
    void programHelpListsEachCommandsUsageLine();
    void argumentErrorsNameWhatIsWrong_data();
    void argumentErrorsNameWhatIsWrong();
    void localeNames_data();
    void localeNames();
    void versionAfterACommand_data();
    void versionAfterACommand();
    void aFolderBeginningWithADashAfterTwoDashes();
};

void tst_Cli::listsJsonSortedByDate()
{
    QTemporaryDir dir;
    // April before March in the folder; two entries on 2 March keep file order.
    Write(dir.filePath("04.2016.rox"), Head + "0,Früh,\"06:00-14:00;480\",0:30,A,8,x\r\n");
    // The line after the head is empty: it takes up 1 March without giving an entry, so the line
    // below it is dated 2016-03-02. The file also tests a byte order mark at its start, doubled
    // quotes for a quote inside a field, and commas inside quoted fields.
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
    // The field in the file is "14:00-22:00;480"; list gives only the part before the semicolon.
    QCOMPARE(first.value("Dienstzeit").toString(), QStringLiteral("14:00-22:00"));
    QCOMPARE(first.value("Pause").toString(), QStringLiteral("0:30"));
    QCOMPARE(first.value("Taetigkeit").toString(), QStringLiteral("Büro, 2"));
    // The hours stay text with their decimal comma. Had they become a JSON number, toString()
    // would give an empty string here.
    QCOMPARE(first.value("Stunden").toString(), QStringLiteral("7,5"));
    QCOMPARE(first.value("Bemerkung").toString(), QString());
    QCOMPARE(rows[1].toObject().value("Datum").toString(), QStringLiteral("2016-04-01"));
    // Counts the keys, so a field added to the output fails here until the test knows it.
    QCOMPARE(rows[1].toObject().keys().size(), 7);
}

// One and the same entry in the three forms, compared byte for byte, so that blanks, line ends and
// the order of the columns count as well.
void tst_Cli::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("expected");

    // Quotes go only around fields that need them: 06:00 and p stay bare, while t,u and 7,5 hold a
    // comma. The empty Bemerkung still leaves its comma before the line end.
    QTest::newRow("csv quotes commas and quotes, CR LF line ends")
        << "csv"
        << QByteArray("Datum,Schicht,Dienstzeit,Pause,Taetigkeit,Stunden,Bemerkung\r\n"
                      "2016-03-01,\"a \"\"b\"\"\",06:00,p,\"t,u\",\"7,5\",\r\n");
    // Each entry stands on one line, with its keys in the order of the columns. Parsing the text,
    // as the test above does, would not show either.
    QTest::newRow("json escapes quotes")
        << "json"
        << QByteArray(
               "[\n  {\"Datum\": \"2016-03-01\", \"Schicht\": \"a \\\"b\\\"\", \"Dienstzeit\": "
               "\"06:00\", \"Pause\": \"p\", \"Taetigkeit\": \"t,u\", \"Stunden\": \"7,5\", "
               "\"Bemerkung\": \"\"}\n]\n");
    // A column is as wide as its longest cell, with two blanks between columns. Between t,u and
    // 7,5 stand 12 blanks: 6 fill up to the nine letters of Tätigkeit, 2 separate the columns and
    // 4 push 7,5 to the right end of Stunden. Widths count characters, as the ä takes two bytes in
    // UTF-8 and would otherwise make it 13. The empty last cell leaves no blanks at the line end.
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

// The first entry line is good and the second has two fields instead of seven. The good entry must
// not show up on stdout, so that a script never takes half a list for a whole one. The bad line is
// number 5: three lines of head, one entry, then this one.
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
                            "Bereichs (2)\nDatei 03.2016.rox, Zeile 5.\nDie Zeile hat nur 2 "
                            "Felder; ein Eintrag braucht sieben (Tag, Schicht, Dienstzeit, Pause, "
                            "Tätigkeit, Stunden, Bemerkung).\n"));
}

void tst_Cli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("list without folder") << QStringList{"list"};
    // The folder "." exists, so the format is the only thing to refuse.
    QTest::newRow("unknown format") << QStringList{"list", "--format", "xml", "."};
    QTest::newRow("unknown option") << QStringList{"list", "--colour", "."};
}

// Checks only what these refusals have in common; argumentErrorsNameWhatIsWrong compares the
// wording.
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
    QTest::addColumn<QString>("lead"); // what transfer asks for, in the command line's words
    QTest::newRow("list, missing folder") << "list" << false << QString();
    QTest::newRow("list, a file") << "list" << true << QString();
    QTest::newRow("transfer, missing folder")
        << "transfer" << false
        << QStringLiteral(
               "Bitte geben Sie als VERZEICHNIS ein Benutzerverzeichnis des VLM Rotaplex an.\n");
}

// The path Erika is created only for the row with a file; otherwise it names nothing. The two
// reasons differ, so a mistyped path can be told from a file given by mistake.
void tst_Cli::folderThatIsNoFolderIsAnError()
{
    QFETCH(QString, command);
    QFETCH(bool, isFile);
    QFETCH(QString, lead);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Erika"));
    if (isFile)
        Write(folder, "keine Monatsdatei");
    // The database named for transfer does not exist either. The complaint about the folder has to
    // come first and alone, as stderr is compared whole.
    const QStringList arguments =
        command == u"list" ? QStringList{"list", folder}
                           : QStringList{"transfer", "--user", "BN000001",
                                         "--yes",    folder,   dir.filePath("Rotaplex.db")};
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    const QString reason =
        isFile ? QStringLiteral("„%1“ ist kein Verzeichnis.").arg(folder)
               : QStringLiteral("Das Verzeichnis „%1“ ist nicht vorhanden.").arg(folder);
    QCOMPARE(QString::fromUtf8(run.Err), lead + reason + u'\n');
}

void tst_Cli::versionNamesTheProgram()
{
    const TConvertRun run = RunConvert({"--version"});
    QCOMPARE(run.ExitCode, 0);
    // The version comes from the build as a string literal joined to its neighbours, so a new
    // version needs no change here.
    QCOMPARE(run.Out, QByteArray("rpx-convert (Rotaplex Konverter) " RPX_PROJECT_VERSION "\n"));
    QCOMPARE(run.Err, QByteArray());
}

void tst_Cli::readsGermanNamesWhateverTheSystemLocale_data()
{
    QTest::addColumn<QString>("systemLocale");
    // Put among the arguments as it is; an empty list leaves the option out and so tests the
    // program's default.
    QTest::addColumn<QStringList>("localeOption");
    // The expected Datum column, each date followed by a line feed. Empty means that only the
    // header line is printed.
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
    // A file passed over is no failure: the exit code stays 0 even when neither name could be
    // read.
    QCOMPARE(run.ExitCode, 0);
    // A name the settings do not read as a month is noted, and only on stderr.
    const auto unread = [](const QString &name) {
        return QStringLiteral("Datei %1: Der Dateiname nennt keinen Monat; die Datei wurde "
                              "übergangen.")
            .arg(name);
    };
    QStringList expectedNotes{unread("03-2016.rox")};
    // Without a name read, the list is empty, and list says so.
    if (dates.isEmpty())
        expectedNotes << unread("04.2016.rox") << QStringLiteral("Keine Daten vorhanden");
    // Both lists are sorted before they are compared, so the order in which the notes come is left
    // open, but a missing or an extra note fails.
    QStringList notes = QString::fromUtf8(run.Err).split(u'\n', Qt::SkipEmptyParts);
    notes.sort();
    expectedNotes.sort();
    QCOMPARE(notes, expectedNotes);
    QStringList lines =
        QString::fromUtf8(run.Out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty()); // the header line
    lines.removeFirst();
    QString got;
    // The date is what stands before the first comma: "2016-04-01,Spät,..." adds "2016-04-01" and
    // a line feed.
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

// The system locale must not change the language of a refusal, nor may it garble the German
// letters and quotation marks, which are decoded as UTF-8 here even for the C locale.
void tst_Cli::argumentErrorsAreGerman()
{
    QFETCH(QString, systemLocale);
    // The refusal first; the usage line and the hint follow.
    const TConvertRun unknown = RunConvert({"list", "--trocken", "."}, systemLocale);
    QCOMPARE(unknown.ExitCode, 1);
    QCOMPARE(unknown.Out, QByteArray());
    QCOMPARE(QString::fromUtf8(unknown.Err).section(u'\n', 0, 0),
             QStringLiteral("Unbekannte Option „--trocken“."));
    // --locale stands last, so nothing is left to be its value. The folder is given, which leaves
    // the missing value as the only thing to refuse.
    const TConvertRun missing = RunConvert({"list", ".", "--locale"}, systemLocale);
    QCOMPARE(missing.ExitCode, 1);
    QCOMPARE(QString::fromUtf8(missing.Err).section(u'\n', 0, 0),
             QStringLiteral("Nach '--locale' fehlt der Wert."));
}

namespace {

// These lines open the help of their command and also follow the reason in each refusal, and both
// are compared whole. A new option therefore has to be added here, and for list and transfer also
// to the option lists below, in the order the program prints them.
const QString ListUsage = QStringLiteral(
    "Aufruf: rpx-convert list [--format table|csv|json] [--locale NAME] VERZEICHNIS");
const QString TransferAllUsage = QStringLiteral(
    "Aufruf: rpx-convert transfer-all [--map DATEI] [--locale NAME] [--yes] [--dry-run] "
    "[--skip-existing] [--allow-duplicates] [--backup DATEI] [--format text|json] "
    "DATENVERZEICHNIS DATENBANK");
const QString TransferUsage =
    QStringLiteral("Aufruf: rpx-convert transfer --user ID [--locale NAME] [--yes] [--dry-run] "
                   "[--skip-existing] [--allow-duplicates] [--backup DATEI] [--format text|json] "
                   "VERZEICHNIS DATENBANK");

} // namespace

void tst_Cli::eachCommandHasItsOwnHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    // The order counts, because the whole list is compared with the one read from the help.
    QTest::addColumn<QStringList>("options"); // every option the command takes

    const QStringList list{"--format FORMAT", "--locale NAME", "-h, --help"};
    const QStringList users{"--format FORMAT", "-h, --help"};
    const QStringList transfer{"--user ID",      "--locale NAME",   "--yes",
                               "--dry-run",      "--skip-existing", "--allow-duplicates",
                               "--backup DATEI", "--format FORMAT", "-h, --help"};
    QTest::newRow("list --help") << QStringList{"list", "--help"} << ListUsage << list;
    QTest::newRow("list -h") << QStringList{"list", "-h"} << ListUsage << list;
    QTest::newRow("users --help") << QStringList{"users", "--help"}
                                  << "Aufruf: rpx-convert users [--format table|csv|json] DATENBANK"
                                  << users;
    QTest::newRow("transfer --help")
        << QStringList{"transfer", "--help"} << TransferUsage << transfer;
    // Asking for help wins over everything else on the line: the database is missing, yet the exit
    // code is 0 and stderr stays empty.
    QTest::newRow("transfer -h after other arguments")
        << QStringList{"transfer", "--user", "BN000001", "ordner", "-h"} << TransferUsage
        << transfer;
    QTest::newRow("help transfer") << QStringList{"help", "transfer"} << TransferUsage << transfer;
}

void tst_Cli::eachCommandHasItsOwnHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    QFETCH(QStringList, options);
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, QByteArray());
    const QStringList lines = QString::fromUtf8(run.Out).split(u'\n');
    QCOMPARE(lines.first(), usage);
    // Each option of the command at the start of its entry, and no other.
    QStringList listed;
    // An option's entry starts with two blanks and a dash; other lines are passed over. mid(2)
    // drops the two blanks, and the section ends at the next pair of them, so "  --locale NAME
    // ..." gives "--locale NAME". A single blank, as in "-h, --help", does not cut the name.
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("  -")))
            listed << line.mid(2).section(QStringLiteral("  "), 0, 0);
    }
    QCOMPARE(listed, options);
}

void tst_Cli::commandHelpNamesOnlyItsOwnKeys_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    // False means that the key must not occur in the help at all.
    QTest::addColumn<bool>("named");
    // The keys are searched with their quotation marks, as JSON writes them. The bare word users
    // could also turn up in the help as the name of a command.
    QTest::newRow("transfer: ids") << "transfer"
                                   << "\"ids\"" << true;
    QTest::newRow("transfer: no users") << "transfer"
                                        << "\"users\"" << false;
    QTest::newRow("transfer-all: users") << "transfer-all"
                                         << "\"users\"" << true;
    QTest::newRow("check: missing") << "check"
                                    << "\"missing\"" << true;
    QTest::newRow("check: no ids") << "check"
                                   << "\"ids\"" << false;
}

// A command's --help describes the JSON that command prints, not another's.
void tst_Cli::commandHelpNamesOnlyItsOwnKeys()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(bool, named);
    const TConvertRun run = RunConvert({command, QStringLiteral("--help")});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(QString::fromUtf8(run.Out).contains(key), named);
}

void tst_Cli::programHelpListsEachCommandsUsageLine()
{
    const TConvertRun run = RunConvert({"--help"});
    QCOMPARE(run.ExitCode, 0);
    const QStringList lines = QString::fromUtf8(run.Out).split(u'\n');
    // The usage line is taken from each command's own help and not from the constants above, so
    // the two helps are checked against each other.
    for (const char *command : {"list", "users", "transfer"}) {
        const TConvertRun own = RunConvert({QString::fromLatin1(command), "--help"});
        const QString usage = QString::fromUtf8(own.Out).section(u'\n', 0, 0);
        // "Aufruf: rpx-convert list ..." first, "  oder: rpx-convert users ..." after.
        const QString line = usage.section(QStringLiteral(": "), 1);
        // contains() looks for an entry equal to the whole line, so a usage line that is shortened
        // or wrapped in the program's help fails.
        QVERIFY2(lines.contains(QStringLiteral("Aufruf: ") + line) ||
                     lines.contains(QStringLiteral("  oder: ") + line),
                 qPrintable(usage));
    }
}

void tst_Cli::argumentErrorsNameWhatIsWrong_data()
{
    // The test puts the path of its temporary folder in place of %dir, as that folder does not
    // exist yet when the rows are made.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason"); // the first line; the usage line and the hint follow
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("command");

    QTest::newRow("list without its folder")
        << QStringList{"list", "--format", "csv"} << "Das Argument VERZEICHNIS fehlt." << ListUsage
        << "list";
    QTest::newRow("transfer without its database")
        << QStringList{"transfer", "--user", "BN000001", "%dir"} << "Das Argument DATENBANK fehlt."
        << TransferUsage << "transfer";
    QTest::newRow("transfer without --user")
        << QStringList{"transfer", "%dir", "%dir/Rotaplex.db"}
        << "Bitte geben Sie mit --user die Benutzer_ID an (rpx-convert users DATENBANK zeigt sie)."
        << TransferUsage << "transfer";
    QTest::newRow("one argument too many")
        << QStringList{"list", "%dir", "zwei"} << "Ein Argument zu viel: „zwei“." << ListUsage
        << "list";
    QTest::newRow("--user twice") << QStringList{"transfer", "--user",          "A", "--user", "B",
                                                 "%dir",     "%dir/Rotaplex.db"}
                                  << "Die Option --user darf nur einmal angegeben werden."
                                  << TransferUsage << "transfer";
    // "--format csv" and "--format=csv" count as the same option, and giving the same value twice
    // does not excuse the second one.
    QTest::newRow("--format twice, even with one value")
        << QStringList{"list", "--format", "csv", "--format=csv", "%dir"}
        << "Die Option --format darf nur einmal angegeben werden." << ListUsage << "list";
    QTest::newRow("--locale twice")
        << QStringList{"list", "--locale", "de_DE", "--locale", "en_US", "%dir"}
        << "Die Option --locale darf nur einmal angegeben werden." << ListUsage << "list";
    // An empty argument arrives as a value and is refused as none. The word in brackets is the
    // name the value has in the usage line, here ID and in the next row DATEI.
    QTest::newRow("an empty --user")
        << QStringList{"transfer", "--user", "", "--yes", "%dir", "%dir/Rotaplex.db"}
        << "Die Option --user braucht einen Wert (ID)." << TransferUsage << "transfer";
    QTest::newRow("an empty --backup")
        << QStringList{"transfer", "--user", "A", "--backup=", "%dir", "%dir/Rotaplex.db"}
        << "Die Option --backup braucht einen Wert (DATEI)." << TransferUsage << "transfer";
    QTest::newRow("an unknown --locale")
        << QStringList{"list", "--locale", "Klingonisch", "%dir"}
        << "Das Gebietsschema „Klingonisch“ ist unbekannt; --locale nimmt Namen wie de_DE oder "
           "en_US."
        << ListUsage << "list";
    QTest::newRow("a flag twice, as an option twice")
        << QStringList{"transfer", "--yes", "--user", "A", "--yes", "%dir", "%dir/Rotaplex.db"}
        << "Die Option --yes darf nur einmal angegeben werden." << TransferUsage << "transfer";
    QTest::newRow("--dry-run twice in transfer-all")
        << QStringList{"transfer-all", "--dry-run", "--dry-run", "%dir", "%dir/Rotaplex.db"}
        << "Die Option --dry-run darf nur einmal angegeben werden." << TransferAllUsage
        << "transfer-all";
    // The options are given in the opposite order to the message and in the next row in the same
    // order: the wording does not depend on the command line.
    QTest::newRow("--skip-existing with --allow-duplicates")
        << QStringList{"transfer", "--user",          "A", "--allow-duplicates", "--skip-existing",
                       "%dir",     "%dir/Rotaplex.db"}
        << "Die Optionen --skip-existing und --allow-duplicates schließen einander aus."
        << TransferUsage << "transfer";
    QTest::newRow("--skip-existing with --allow-duplicates in transfer-all")
        << QStringList{"transfer-all", "--skip-existing", "--allow-duplicates", "%dir",
                       "%dir/Rotaplex.db"}
        << "Die Optionen --skip-existing und --allow-duplicates schließen einander aus."
        << TransferAllUsage << "transfer-all";
    // No option of list is close to --colour, so none is suggested, unlike in the rows that
    // follow.
    QTest::newRow("an unknown option gets the usage line")
        << QStringList{"list", "--colour", "%dir"} << "Unbekannte Option „--colour“." << ListUsage
        << "list";
    QTest::newRow("a letter left out: the nearest option offered")
        << QStringList{"transfer", "--usr", "A", "%dir", "%dir/Rotaplex.db"}
        << "Unbekannte Option „--usr“. Meinten Sie „--user“?" << TransferUsage << "transfer";
    // The message leaves out "=karte.txt" and names only the option, both as typed and as
    // suggested.
    QTest::newRow("two letters swapped, with a value after '='")
        << QStringList{"transfer-all", "--mpa=karte.txt", "%dir", "%dir/Rotaplex.db"}
        << "Unbekannte Option „--mpa“. Meinten Sie „--map“?" << TransferAllUsage << "transfer-all";
    // The beginning of an option is not taken for the option itself, even where it fits just one;
    // it is only suggested.
    QTest::newRow("an option begun")
        << QStringList{"transfer-all", "--dry", "%dir", "%dir/Rotaplex.db"}
        << "Unbekannte Option „--dry“. Meinten Sie „--dry-run“?" << TransferAllUsage
        << "transfer-all";
    // transfer has --user but list does not, so suggesting it here would lead to the same refusal
    // again.
    QTest::newRow("another command's option is not offered")
        << QStringList{"list", "--user", "A", "%dir"} << "Unbekannte Option „--user“." << ListUsage
        << "list";
    QTest::newRow("a switch given a value")
        << QStringList{"transfer", "--user", "A", "--yes=1", "%dir", "%dir/Rotaplex.db"}
        << "--yes nimmt keinen Wert." << TransferUsage << "transfer";
    // This reason has two lines, so the usage line comes third.
    // aFolderBeginningWithADashAfterTwoDashes follows the hint and shows that it works.
    QTest::newRow("a folder beginning with - gets the hint to write -- first")
        << QStringList{"list", "-Erika"}
        << "Unbekannte Option „-Erika“.\nBeginnt ein Verzeichnis- oder Dateiname mit „-“, "
           "schreiben Sie -- vor die Namen: -- -Erika"
        << ListUsage << "list";
    QTest::newRow("a value the row does not offer")
        << QStringList{"list", "--format", "xml", "%dir"} << "Unbekanntes Ausgabeformat: xml"
        << ListUsage << "list";
    // list and users offer csv, but transfer-all offers only text and json: each command checks
    // the value against its own list.
    QTest::newRow("a value of another command's --format")
        << QStringList{"transfer-all", "--format=csv", "%dir", "%dir/Rotaplex.db"}
        << "Unbekanntes Ausgabeformat: csv" << TransferAllUsage << "transfer-all";
    QTest::newRow("an unknown --locale for transfer")
        << QStringList{"transfer", "--locale", "xx_YY", "--user", "A", "%dir", "%dir/Rotaplex.db"}
        << "Das Gebietsschema „xx_YY“ ist unbekannt; --locale nimmt Namen wie de_DE oder en_US."
        << TransferUsage << "transfer";
}

void tst_Cli::argumentErrorsNameWhatIsWrong()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QFETCH(QString, usage);
    QFETCH(QString, command);
    QTemporaryDir dir;
    // QFETCH made a copy of the row's arguments, so they can be changed in place. Parts of an
    // argument are replaced too: "%dir/Rotaplex.db" becomes a path inside the folder.
    arguments.replaceInStrings(QStringLiteral("%dir"), dir.path());
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    // The whole of stderr in order: the reason, the usage line of the command, the pointer to its
    // help. Anything printed besides them fails.
    QCOMPARE(QString::fromUtf8(run.Err), reason + u'\n' + usage + QStringLiteral("\nrpx-convert ") +
                                             command +
                                             QStringLiteral(" --help zeigt alle Optionen.\n"));
    // Nothing was read or written: no database was made.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Rotaplex.db"))));
}

void tst_Cli::localeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::newRow("de_DE") << "de_DE" << true;
    // The character set after the dot does not keep the name from being recognised.
    QTest::newRow("en_US.UTF-8, as locale -a names it") << "en_US.UTF-8" << true;
    QTest::newRow("a language alone") << "fr" << true;
    QTest::newRow("C") << "C" << true;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << true;
    QTest::newRow("POSIX") << "POSIX" << true;
    QTest::newRow("a word") << "Klingonisch" << false;
    // It has the form of a language with a country, but the form is not enough: the language has
    // to exist.
    QTest::newRow("no language code") << "xx_YY" << false;
    // Case matters for this name: C is taken, c is refused.
    QTest::newRow("c in small letters is no name of C") << "c" << false;
}

void tst_Cli::localeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    QTemporaryDir dir;
    const TConvertRun run = RunConvert({"list", "--format", "csv", "--locale", name, dir.path()});
    QCOMPARE(run.ExitCode, known ? 0 : 1);
    // Under a known name csv prints its header line even without an entry, so stdout is not empty.
    // A refused name must leave nothing there.
    QCOMPARE(run.Out.isEmpty(), !known);
    // An empty folder read under a known locale says so, and no more.
    if (known)
        QCOMPARE(run.Err, QByteArray("Keine Daten vorhanden\n"));
    else
        QVERIFY(!run.Err.isEmpty());
}

void tst_Cli::versionAfterACommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("list --version") << QStringList{"list", "--version"};
    // The database is missing here as well; --version is answered without the command's arguments
    // being complete.
    QTest::newRow("transfer --version among other arguments")
        << QStringList{"transfer", "--user", "A", "--version", "ordner"};
    QTest::newRow("help --version") << QStringList{"help", "--version"};
}

// The man page: --help, -h and --version end with 0, behind a command too.
void tst_Cli::versionAfterACommand()
{
    QFETCH(QStringList, arguments);
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, QByteArray("rpx-convert (Rotaplex Konverter) " RPX_PROJECT_VERSION "\n"));
    QCOMPARE(run.Err, QByteArray());
}

// The argument itself has to begin with a dash, so the folder is named relative to its parent, and
// the process needs that parent as its working directory.
void tst_Cli::aFolderBeginningWithADashAfterTwoDashes()
{
    QTemporaryDir dir;
    const QString folder = QStringLiteral("-Erika");
    QVERIFY(QDir(dir.path()).mkdir(folder));
    Write(QDir(dir.path()).filePath(folder + QStringLiteral("/03.2016.rox")),
          Head + "0,Früh,\"06:00;480\",p,t,s,b\r\n");
    QProcess process;
    process.setWorkingDirectory(dir.path());
    // The two dashes end the options, so -Erika is read as the folder. Without them it is refused
    // as an unknown option.
    process.start(QStringLiteral(RPX_CONVERT_BINARY),
                  {QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("csv"),
                   QStringLiteral("--"), folder});
    // Waits two minutes at most, so a program that hangs fails the case instead of blocking the
    // run.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    // Two line ends: the header line and the one entry, which shows that the folder was really
    // read.
    QCOMPARE(process.readAllStandardOutput().count("\r\n"), 2);
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
