// rpx-convert users and transfer, run as the program they are.
#include "ConvertRun.h"
#include "MonthFileFixtures.h"
#include "SqlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using SqlTest::TRawConnection;

namespace {

// QStringLiteral pastes a prefix onto its argument, so RPX_SAMPLE_FOLDER has to expand to a quoted
// string literal, not to a bare path.
const QString SampleFolder = QStringLiteral(RPX_SAMPLE_FOLDER);
// The number of entries the sample folder yields. Many expectations spell it out again, as "10
// Einträge", Report(5, 10, 0) or the bounds PL000005 to PL000014, so a change to the sample folder
// reaches well beyond this constant.
constexpr int SampleEntries = 10;

// A file that can't be opened gives an empty array, the same as an empty file. transferOptions()
// leans on that: a backup that is absent before and after the run compares equal.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// {"inserted": N, "skipped": M, "ids": [...]} with the ids from PL `first` on.
QByteArray Report(int first, int inserted, int skipped)
{
    // Report(7, 8, 2) lists PL000007 to PL000014 with 8 inserted and 2 skipped. With `inserted` 0
    // the loop doesn't run, the list is [] and `first` has no effect, as in Report(15, 0, 10).
    QByteArray ids;
    for (int i = 0; i < inserted; ++i)
        ids += (i ? ", \"" : "\"") +
               QStringLiteral("PL%1").arg(first + i, 6, 10, QChar(u'0')).toUtf8() + '"';
    // The spacing and the closing newline count: transferOptions() compares this text with stdout
    // byte for byte.
    return "{\"inserted\": " + QByteArray::number(inserted) +
           ", \"skipped\": " + QByteArray::number(skipped) + ", \"ids\": [" + ids + "]}\n";
}

// A real transfer's output without the proof at its end: JSON without its
// "proof" member, text without its last line, which must hold a proof.
// `proof` receives the proof as the output says it.
QByteArray WithoutProof(const QByteArray &out, QString *proof)
{
    // The first byte tells the two formats apart: the JSON report opens with a brace, the text
    // output with a word.
    if (out.startsWith('{')) {
        // Everything from here to the end is cut, so this works only while "proof" is the last
        // member. Without one the output comes back whole and `proof` stays as the caller left it,
        // which makes the caller's own check on the proof fail.
        const qsizetype at = out.indexOf(", \"proof\": ");
        if (at < 0)
            return out;
        *proof = QString::fromUtf8(out.mid(at));
        // The cut took the object's closing brace and the newline along; putting them back gives
        // the form Report() builds.
        return out.left(at) + "}\n";
    }
    // The search starts before the closing newline, or it would find that one and the last line
    // would be empty. For "a\nb\n", size 4, it starts at index 2 and finds index 1, so the line is
    // "b\n" and "a\n" is left. A single line gives -1: the line is then the whole output and
    // nothing is left.
    const qsizetype last = out.lastIndexOf('\n', out.size() - 2);
    const QByteArray line = out.mid(last + 1);
    if (!line.contains("Geprüft: "))
        return out;
    *proof = QString::fromUtf8(line);
    return out.left(last + 1);
}

// Ordering by rowid shows the ids in the order the rows were inserted. Sorting by Plan_ID would
// hide a run that hands out its ids in the wrong order.
QStringList PlanIds(const QString &path)
{
    TRawConnection raw(path);
    return raw.Rows(QStringLiteral("SELECT Plan_ID FROM tab_plan ORDER BY rowid"));
}

// The ids PlanIds() should find: Ids(5, 2) is PL000005 and PL000006, and a count of 0 gives an
// empty list. The sample database brings PL000001 to PL000004, so a first transfer starts at 5 and
// Ids(1, 4 + n) describes the table after n added rows.
QStringList Ids(int first, int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QStringLiteral("PL%1").arg(first + i, 6, 10, QChar(u'0'));
    return ids;
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the test of the
// same name. The tests start the program, then read its exit code and streams and look into the
// database through a connection of their own. They share nothing but the two fields, which init()
// renews.
class tst_CliDatabase : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and again before each data row, so no row sees what an
    // earlier one wrote. When a check in here fails, the test itself isn't run.
    void init();

    void usersPrintsEveryFormat_data();
    void usersPrintsEveryFormat();
    void usersFailsWithNothingOnStdout_data();
    void usersFailsWithNothingOnStdout();

    void transferMovesTheSampleFolderAndAgainUnderNewIds();
    void transferRefusesAndLeavesTheDatabase_data();
    void transferRefusesAndLeavesTheDatabase();
    void transferAsksOnATerminal_data();
    void transferAsksOnATerminal();
    void transferCountsAgainUnderTheWriteLock();
    void aCountThatFailsStopsTheTransfer_data();
    void aCountThatFailsStopsTheTransfer();
    void transferOptions_data();
    void transferOptions();
    void transferJsonIdsAreTheRows_data();
    void transferJsonIdsAreTheRows();
    void transferJsonReportsTheRowsKeptAfterAStop();
    void readingNotesGoToStderrAlone_data();
    void readingNotesGoToStderrAlone();

private:
    // Assigning a new folder destroys the previous one, and QTemporaryDir then removes it with its
    // databases and backups.
    std::unique_ptr<QTemporaryDir> FDir;
    // Lies one folder below FDir, in a folder with a space in its name, so the path also has to
    // survive as a single argument.
    QString FDatabase;
};

void tst_CliDatabase::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // SQLite creates a missing database file but not the folder around it, so the folder comes
    // first.
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("Rotaplex 4")));
    FDatabase = FDir->filePath(QStringLiteral("Rotaplex 4/Rotaplex.db"));
    SqlTest::CreateSampleDatabase(FDatabase);
}

// The outputs are complete, since the test compares them byte for byte. Each format ends its rows
// in its own way: newline for the table, CR LF for CSV, and for JSON a comma after every object
// but the last.
void tst_CliDatabase::usersPrintsEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("output");

    // An empty format makes the test leave out --format altogether. The name column starts at 13:
    // the header has 11 characters and two spaces, an id has 8 and is padded with five.
    QTest::newRow("table is the default, ids padded to one column")
        << QString()
        << QByteArray("Benutzer_ID  Name\n"
                      "BN000001     Mustermann\n"
                      "BN000002     Größer\n"
                      "BN000003     Beispiel\n");
    QTest::newRow("csv with a header and CR LF")
        << "csv"
        << QByteArray("Benutzer_ID,Name\r\nBN000001,Mustermann\r\nBN000002,Größer\r\n"
                      "BN000003,Beispiel\r\n");
    QTest::newRow("json, one object a line")
        << "json"
        << QByteArray("[\n"
                      "  {\"Benutzer_ID\": \"BN000001\", \"Name\": \"Mustermann\"},\n"
                      "  {\"Benutzer_ID\": \"BN000002\", \"Name\": \"Größer\"},\n"
                      "  {\"Benutzer_ID\": \"BN000003\", \"Name\": \"Beispiel\"}\n"
                      "]\n");
}

void tst_CliDatabase::usersPrintsEveryFormat()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, output);

    QStringList arguments{QStringLiteral("users")};
    // Passing an empty value would test something else than the default, so the option itself is
    // left out.
    if (!format.isEmpty())
        arguments << QStringLiteral("--format") << format;
    const TConvertRun run = RunConvert(arguments << FDatabase);
    // Compared before the output, so a run that fails shows its error message in the test log
    // instead of a mere mismatch on stdout.
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Out, output);
    QCOMPARE(run.ExitCode, 0);
}

// %db stands for the database path. Qt Test calls a _data function once, before init() has made
// the folder for the first row, so the path can't be written here; the test fills it in.
void tst_CliDatabase::usersFailsWithNothingOnStdout_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("a missing database")
        << "missing" << QStringList{"users", "%db"}
        << "ist nicht vorhanden. Prüfen Sie den Namen und geben Sie den Pfad der Datei erneut an.";
    QTest::newRow("a file that is not a database")
        << "text" << QStringList{"users", "%db"} << "file is not a database";
    QTest::newRow("a folder")
        << "folder" << QStringList{"users", "%db"}
        << "„%db“ ist ein Ordner, keine Datenbank. Geben Sie die Datenbank von Rotaplex 4 "
           "(Rotaplex.db) selbst an, nicht ihren Ordner.";
    // Two parts in one message: the advice on which file to name, then SQLite's own code and text
    // on the next line.
    QTest::newRow("a database without tab_benutzer")
        << "nousers" << QStringList{"users", "%db"}
        << "Geben Sie die Datei Rotaplex.db aus dem Ordner „Rotaplex 4“ in Ihren Dokumenten an.\n"
           "SQLite-Fehler 1: no such table: tab_benutzer";
    QTest::newRow("an unknown format")
        << "" << QStringList{"users", "--format", "xml", "%db"} << "Unbekanntes Ausgabeformat: xml";
    // `setup` is empty because the arguments are refused on their own account; the intact sample
    // database lies there unused.
    QTest::newRow("no database named")
        << "" << QStringList{"users"}
        << "Das Argument DATENBANK fehlt.\nAufruf: rpx-convert users [--format table|csv|json] "
           "DATENBANK\nrpx-convert users --help zeigt alle Optionen.\n";
}

void tst_CliDatabase::usersFailsWithNothingOnStdout()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // Each setup spoils the sample database from init() in one way; an empty or unknown name
    // leaves it as it is.
    if (setup == u"missing") {
        QVERIFY(QFile::remove(FDatabase));
    } else if (setup == u"text") {
        QFile file(FDatabase);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 1700 bytes of plain text without the header SQLite looks for. An empty file wouldn't do,
        // because SQLite takes that for an empty database.
        file.write(QByteArray("Benutzer_ID;Name\n").repeated(100));
    } else if (setup == u"nousers") {
        TRawConnection raw(FDatabase);
        raw.Exec(QStringLiteral("DROP TABLE tab_benutzer"));
    } else if (setup == u"folder") {
        // The folder takes the very name of the database, so the path exists but can't be read as
        // a file.
        QVERIFY(QFile::remove(FDatabase));
        QVERIFY(QDir().mkdir(FDatabase));
    }
    // The message needs the same replacement as the arguments, since the text for a folder quotes
    // the path.
    arguments.replaceInStrings(QStringLiteral("%db"), FDatabase);
    message.replace(QStringLiteral("%db"), FDatabase);
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    // Whoever pipes stdout into a file or a program must not get half a table or an error text
    // there; a failure speaks on stderr and through the exit code.
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());
    // The window's advice to choose a file again has no place here.
    QVERIFY2(!QString::fromUtf8(run.Err).contains(QStringLiteral("ählen")), run.Err.constData());
    // Nor the advice on rights for a folder, which no right makes a database.
    QVERIFY2(!QString::fromUtf8(run.Err).contains(QStringLiteral("lesen dürfen")),
             run.Err.constData());
    // Opening a missing path with SQLite's usual flags would leave a new empty file behind, so a
    // failed look at the users could create a database.
    if (setup == u"missing")
        QVERIFY2(!QFile::exists(FDatabase), "no database is created");
}

// Runs the same transfer twice on one database. The first run is checked against its full text,
// the second against the first run's rows, which shows that only the ids differ.
void tst_CliDatabase::transferMovesTheSampleFolderAndAgainUnderNewIds()
{
    const QStringList arguments{"transfer", "--locale", "de_DE",      "--user",
                                "BN000003", "--yes",    SampleFolder, FDatabase};
    // The start both outputs share. What follows differs: the first run proves that each entry is
    // there, the second has to report that they are there more often than listed.
    const QByteArray done = QByteArray("Die Einträge wurden nach Rotaplex 4 übertragen.\n"
                                       "Eingefügte Zeilen: ") +
                            QByteArray::number(SampleEntries) + '\n';

    const TConvertRun first = RunConvert(arguments);
    QCOMPARE(first.Err, QByteArray());
    QCOMPARE(first.Out, done + "10 Einträge für „Beispiel“ (BN000003) eingefügt, 0 ausgelassen. "
                               "Geprüft: jeder Eintrag der Liste steht in der Datenbank.\n");
    QCOMPARE(first.ExitCode, 0);
    // Four sample rows and ten new ones: PL000001 to PL000014 without a gap.
    QCOMPARE(PlanIds(FDatabase), Ids(1, 4 + SampleEntries));

    // A second transfer of the same entries only when asked for.
    const TConvertRun second = RunConvert(QStringList(arguments) << "--allow-duplicates");
    // Only the start of this proof is compared, because more text follows the colon. The exit code
    // is still 0: rows that --allow-duplicates asked for are no failure.
    QString proof;
    QCOMPARE(WithoutProof(second.Out, &proof), done);
    QVERIFY2(proof.contains(u"Geprüft: Öfter in der Datenbank als in der Liste: "),
             qPrintable(proof));
    QCOMPARE(second.ExitCode, 0);
    QCOMPARE(PlanIds(FDatabase), Ids(1, 4 + 2 * SampleEntries));

    // The second run holds the same entries, in the same (date) order.
    TRawConnection raw(FDatabase);
    // Plan_ID is left out because it has to differ between the runs. quote() keeps an empty text,
    // shown as '', apart from NULL, which would otherwise be hard to tell from it in the joined
    // row. BETWEEN compares the ids as text, which works because they are padded to one width.
    const QString columns = QStringLiteral(
        "Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1, quote(Dienstzeit2), Pausen,"
        " Taetigkeit, Stunden, Bemerkung FROM tab_plan WHERE Plan_ID BETWEEN '%1' AND '%2'"
        " ORDER BY rowid");
    const QStringList firstRows =
        raw.Rows(QStringLiteral("SELECT ") +
                 columns.arg(QStringLiteral("PL000005"), QStringLiteral("PL000014")));
    const QStringList secondRows =
        raw.Rows(QStringLiteral("SELECT ") +
                 columns.arg(QStringLiteral("PL000015"), QStringLiteral("PL000024")));
    QCOMPARE(firstRows.size(), SampleEntries);
    QCOMPARE(secondRows, firstRows);
    // Fields 1 to 3 of a row are year, month and day, after the user in field 0. They are compared
    // as numbers, since as text a tenth day would come before a ninth.
    QStringList sorted = firstRows;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        const QStringList x = a.split(u'|'), y = b.split(u'|');
        return std::tuple(x[1].toInt(), x[2].toInt(), x[3].toInt()) <
               std::tuple(y[1].toInt(), y[2].toInt(), y[3].toInt());
    });
    // The rows were read in insertion order, so equality with the sorted copy shows that the
    // transfer wrote them by date.
    QCOMPARE(firstRows, sorted);
    QVERIFY(firstRows.first().startsWith(u"BN000003|2026|"));
    // The quoted empty text from quote(): Dienstzeit2 is stored as an empty string here, not as
    // NULL.
    QVERIFY(firstRows.first().contains(u"|''|"));
    QCOMPARE(SqlTest::IntegrityCheck(FDatabase), QStringLiteral("ok"));
}

// Besides %db, %dir stands for the temporary folder, which holds no month file of its own. Exit
// code 1 goes with a refusal or a database error, 2 with a folder in which there is nothing to
// transfer.
void tst_CliDatabase::transferRefusesAndLeavesTheDatabase_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString folder = SampleFolder;
    QTest::newRow("without a terminal and without --yes it refuses")
        << "" << QStringList{"transfer", "--user", "BN000001", folder, "%db"} << 1
        << "Ohne Terminal bestätigen Sie sie mit --yes.";
    QTest::newRow("a user that is not in the database")
        << "" << QStringList{"transfer", "--user", "BN000009", "--yes", folder, "%db"} << 1
        << "Der Benutzer „BN000009“ ist in der Datenbank nicht vorhanden.";
    QTest::newRow("an empty user id is an argument error")
        << "" << QStringList{"transfer", "--user", "", "--yes", folder, "%db"} << 1
        << "Die Option --user braucht einen Wert (ID).\n";
    QTest::newRow("a folder without month files is a failed transfer")
        << "" << QStringList{"transfer", "--user", "BN000001", "--yes", "%dir", "%db"} << 2
        << "Es sind Fehler beim Übertragen aufgetreten!";
    QTest::newRow("a folder that does not exist")
        << "" << QStringList{"transfer", "--user", "BN000001", "--yes", "%dir/fehlt", "%db"} << 1
        << "Bitte geben Sie als VERZEICHNIS ein Benutzerverzeichnis des VLM Rotaplex an.\n"
           "Das Verzeichnis „%dir/fehlt“ ist nicht vorhanden.";
    QTest::newRow("no --user at all")
        << "" << QStringList{"transfer", "--yes", folder, "%db"} << 1 << "--user";
    QTest::newRow("a database without tab_plan")
        << "noplan" << QStringList{"transfer", "--user", "BN000001", "--yes", folder, "%db"} << 1
        << "no such table: tab_plan";
    QTest::newRow("a database without tab_benutzer")
        << "nousers" << QStringList{"transfer", "--user", "BN000001", "--yes", folder, "%db"} << 1
        << "no such table: tab_benutzer";
    // The one row here in which the database does change: the run fails at the third entry but
    // keeps the two before it.
    QTest::newRow("a constraint that refuses a row keeps the rows before it")
        << "unique" << QStringList{"transfer", "--user", "BN000001", "--yes", folder, "%db"} << 1
        << "UNIQUE constraint failed";
}

void tst_CliDatabase::transferRefusesAndLeavesTheDatabase()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // How many rows a failing run leaves behind. It stays 0 for each setup but "unique".
    int kept = 0;
    {
        // The block ends the life of the test's own connection before the program opens the same
        // file.
        TRawConnection raw(FDatabase);
        if (setup == u"noplan")
            raw.Exec(QStringLiteral("DROP TABLE tab_plan"));
        if (setup == u"nousers")
            raw.Exec(QStringLiteral("DROP TABLE tab_benutzer"));
        // The index allows one plan row per user and day, and the extra row takes 4 March 2026 for
        // BN000001. The first two entries go in, the third hits the index.
        if (setup == u"unique") {
            // The sample folder's third entry falls on a day the user has.
            raw.Exec(QStringLiteral("CREATE UNIQUE INDEX plan_day ON tab_plan (Benutzer_ID,"
                                    " Jahr, Monat, Tag)"));
            raw.Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat,"
                                    " Tag) VALUES ('X1', 'BN000001', 2026, 3, 4)"));
            kept = 2;
        }
    }
    // Read after the setup, so the row X1 belongs to the state before. Without tab_plan there is
    // nothing to read, and the query would fail.
    const QStringList before = setup == u"noplan" ? QStringList() : PlanIds(FDatabase);

    arguments.replaceInStrings(QStringLiteral("%db"), FDatabase);
    arguments.replaceInStrings(QStringLiteral("%dir"), FDir->path());
    message.replace(QStringLiteral("%dir"), FDir->path());
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, exitCode);
    // Holds for the stopped transfer as well: in the text format the rows it kept are not
    // announced on stdout.
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());

    // For "unique" this expects the four sample rows, X1, then PL000005 and PL000006. The id X1
    // doesn't disturb the numbering of the new rows.
    if (setup != u"noplan")
        QCOMPARE(PlanIds(FDatabase), before + Ids(5, kept));
    QCOMPARE(SqlTest::IntegrityCheck(FDatabase), QStringLiteral("ok"));
}

// `transferred` tells whether the run adds rows, not whether it succeeds: with --skip-existing the
// answer is yes and the transfer ends well, yet nothing is left to insert.
void tst_CliDatabase::transferAsksOnATerminal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("transferred");
    QTest::addColumn<QString>("option"); // after a first run, when not empty
    QTest::addColumn<QString>("present");

    QTest::newRow("j transfers") << QByteArray("j\n") << true << ""
                                 << "";
    QTest::newRow("Ja transfers") << QByteArray("Ja\n") << true << ""
                                  << "";
    QTest::newRow("n transfers nothing") << QByteArray("n\n") << false << ""
                                         << "";
    QTest::newRow("a bare Enter transfers nothing") << QByteArray("\n") << false << ""
                                                    << "";
    QTest::newRow("a second run with --skip-existing says they are left out")
        << QByteArray("j\n") << false << "--skip-existing"
        << "„Größer“ hat 10 von 10 Einträgen schon in der Datenbank. Sie werden ausgelassen.\n";
    QTest::newRow("a second run with --allow-duplicates says they come again")
        << QByteArray("j\n") << true << "--allow-duplicates"
        << "„Größer“ hat 10 von 10 Einträgen schon in der Datenbank. Sie werden noch einmal "
           "übertragen, unter neuen IDs.\n";
}

// Runs the program on a terminal and types the answer. A "no" is an ordinary end, so the exit code
// is 0 for every row.
void tst_CliDatabase::transferAsksOnATerminal()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, transferred);
    QFETCH(QString, option);
    QFETCH(QString, present);

    QStringList arguments{"transfer", "--locale", "de_DE", "--user", "BN000002"};
    int before = 0;
    // The rows with an option need entries that are already there, so a first run without a
    // terminal puts them in. The option joins the arguments only afterwards, and that first run is
    // a plain transfer.
    if (!option.isEmpty()) {
        QCOMPARE(RunConvert(arguments + QStringList{"--yes", SampleFolder, FDatabase}).ExitCode, 0);
        before = SampleEntries;
        arguments << option;
    }
    // --yes is missing on purpose, as it would answer the question in advance.
    const TConvertRun run = RunOnTerminal(arguments << SampleFolder << FDatabase, answer);
    QCOMPARE(run.ExitCode, 0);
    const QString shown = QString::fromUtf8(run.Out);
    // Who gets the entries, and where, before the question.
    QVERIFY2(shown.contains(QStringLiteral("Benutzer: „Größer“ (BN000002)\nDatenbank: %1\n"
                                           "10 Einträge\n%2")
                                .arg(FDatabase, present)),
             qPrintable(shown));
    // Overlaps the check above at the entry count and goes on to the prompt. With `present` empty,
    // the recommendation has to follow the count directly, so a needless line about existing
    // entries would fail here.
    QVERIFY2(shown.contains(QStringLiteral("10 Einträge\n%1"
                                           "Es wird empfohlen, eine Sicherung der aktuellen "
                                           "Datenbank in Rotaplex 4 vorzunehmen.\n\n"
                                           "Sollen die Einträge jetzt nach Rotaplex 4 übertragen "
                                           "werden? [j/N] ")
                                .arg(present)),
             qPrintable(shown));
    // With --skip-existing the closing message appears although no row was added, hence the second
    // condition.
    QCOMPARE(shown.contains(u"Die Einträge wurden nach Rotaplex 4 übertragen."),
             transferred || option == u"--skip-existing");
    // From four sample rows: "n" leaves 4, "j" gives 14, a second run with --skip-existing stays
    // at 14 and one with --allow-duplicates reaches 24.
    QCOMPARE(PlanIds(FDatabase), Ids(1, 4 + before + (transferred ? SampleEntries : 0)));
}

void tst_CliDatabase::transferCountsAgainUnderTheWriteLock()
{
    // While the question waits, a second transfer of the same folder
    // completes; the answer "j" then finds the entries under the write lock
    // and writes nothing.
    const QStringList base{"transfer", "--locale", "de_DE", "--user", "BN000002"};
    // Declared ahead of the first run because the callback fills it while that run is still
    // waiting.
    TConvertRun second;
    const TConvertRun first =
        RunOnTerminal(base + QStringList{SampleFolder, FDatabase}, "j\n", [&] {
            // Given --yes, so it doesn't stop at a question of its own. It has to be finished when
            // the callback returns, since the first run gets its answer after that.
            second = RunConvert(base + QStringList{"--yes", SampleFolder, FDatabase});
        });
    QCOMPARE(second.ExitCode, 0);
    // The user agreed to something that is no longer true, so the run ends as a refusal and not as
    // a success without rows.
    QCOMPARE(first.ExitCode, 1);
    const QString shown = QString::fromUtf8(first.Out);
    // No line about existing entries stands between the count and the recommendation: when the
    // question was asked, none of the ten were there.
    QVERIFY2(shown.contains(u"10 Einträge\nEs wird empfohlen"), qPrintable(shown));
    QVERIFY2(shown.contains(u"Die Datenbank wurde seit der Frage verändert: Jetzt sind 10 von 10 "
                            u"Einträgen schon vorhanden, bei der Frage waren es 0.\n"
                            u"Es wurde nichts übertragen."),
             qPrintable(shown));
    QVERIFY2(!shown.contains(u"Die Einträge wurden nach Rotaplex 4 übertragen."),
             qPrintable(shown));
    // The second run's rows alone.
    QCOMPARE(PlanIds(FDatabase), Ids(1, 4 + SampleEntries));
    QCOMPARE(SqlTest::IntegrityCheck(FDatabase), QStringLiteral("ok"));
}

// The entries already present are counted at two moments, before the question and under the write
// lock. A run with --yes and no terminal has no question, so a failing count shows up at the
// second.
void tst_CliDatabase::aCountThatFailsStopsTheTransfer_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("onTerminal");

    QTest::newRow("before the question") << QStringList{} << true;
    QTest::newRow("under the write lock, with --yes") << QStringList{"--yes"} << false;
    QTest::newRow("under the write lock, with --yes --skip-existing")
        << QStringList{"--yes", "--skip-existing"} << false;
}

void tst_CliDatabase::aCountThatFailsStopsTheTransfer()
{
    QFETCH(QStringList, options);
    QFETCH(bool, onTerminal);

    // Has to come before the bytes are read, so that whatever the setup changes in the file isn't
    // held against the program.
    SqlTest::MakePresentCountFail(FDatabase);
    const QByteArray before = FileBytes(FDatabase);
    const QStringList arguments =
        QStringList{"transfer", "--locale", "de_DE", "--user", "BN000001"} + options +
        QStringList{SampleFolder, FDatabase};
    const TConvertRun run = onTerminal ? RunOnTerminal(arguments, "j\n") : RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    // A terminal shows both streams together, so there the error message is found in Out.
    const QString shown = QString::fromUtf8(onTerminal ? run.Out : run.Err);
    QVERIFY2(shown.contains(
                 QStringLiteral("Die Datenbank „%1“ hat einen Fehler gemeldet.").arg(FDatabase)) &&
                 shown.contains(u"SQLite-Fehler 1: integer overflow."),
             qPrintable(shown));
    // Nothing asked, nothing written.
    QVERIFY2(!shown.contains(u"[j/N]"), qPrintable(shown));
    // Can't be asked of the terminal run, whose Out holds the error message itself.
    if (!onTerminal)
        QCOMPARE(run.Out, QByteArray());
    // Comparing the file's bytes catches more than comparing rows would, such as a write to
    // another table or to the schema.
    QVERIFY2(FileBytes(FDatabase) == before, "nothing is written");
}

// `setup` names the state the test prepares, and an empty one is the fresh sample database.
// `added` counts every row beyond the sample's four, those of a preparing run included: a refused
// second run still has 10. `out` is the full stdout without the proof, `err` a part of stderr, and
// an empty `err` demands an empty stream.
void tst_CliDatabase::transferOptions_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("added"); // plan rows the run leaves, after the sample's four

    const QByteArray done = "Die Einträge wurden nach Rotaplex 4 übertragen.\n";
    const QByteArray trial = "Probelauf: Die Datenbank wurde nicht verändert.\n";
    // --dry-run
    QTest::newRow("--dry-run says what would be written and writes nothing")
        << "" << QStringList{"--dry-run"} << 0 << trial + "Zeilen, die eingefügt würden: 10\n"
        << "" << 0;
    QTest::newRow("--dry-run needs no --yes: it changes nothing")
        << "noyes" << QStringList{"--dry-run"} << 0 << trial + "Zeilen, die eingefügt würden: 10\n"
        << "" << 0;
    // The trial run has to foretell the ids a real run would give, PL000005 to PL000014, though it
    // leaves no row behind.
    QTest::newRow("--dry-run --format json gives the ids of a real run")
        << "" << QStringList{"--dry-run", "--format", "json"} << 0 << Report(5, 10, 0) << "" << 0;
    // Ten rows from the preparing run take PL000005 to PL000014, so the foretold ids start at 15
    // while `added` stays 10.
    QTest::newRow("--dry-run after a first run: the same entries again, under new ids")
        << "twice" << QStringList{"--dry-run", "--allow-duplicates", "--format", "json"} << 0
        << Report(15, 10, 0) << "" << 10;
    // A second transfer
    const QString secondRun = "„Mustermann“ (BN000001) hat 10 von 10 Einträgen schon in der "
                              "Datenbank.\nEs wurde nichts übertragen. Mit --skip-existing werden "
                              "nur die fehlenden Einträge übertragen, mit --allow-duplicates alle "
                              "noch einmal, unter neuen IDs.";
    QTest::newRow("a second run is refused before it writes")
        << "twice" << QStringList{} << 1 << QByteArray() << secondRun << 10;
    QTest::newRow("a second trial run is refused as the real one would be")
        << "twice" << QStringList{"--dry-run"} << 1 << QByteArray() << secondRun << 10;
    // No option says what to do with the two rows the stopped run kept, so even an unfinished
    // transfer isn't continued silently.
    QTest::newRow("after a stopped run the entries kept count as present")
        << "resume" << QStringList{} << 1 << QByteArray()
        << "„Mustermann“ (BN000001) hat 2 von 10 Einträgen schon in der Datenbank." << 2;
    QTest::newRow("--allow-duplicates inserts everything again")
        << "twice" << QStringList{"--allow-duplicates"} << 0 << done + "Eingefügte Zeilen: 10\n"
        << "" << 20;
    QTest::newRow("--allow-duplicates into an empty user is a plain transfer")
        << "" << QStringList{"--allow-duplicates", "--format", "json"} << 0 << Report(5, 10, 0)
        << "" << 10;
    // `added` is 0, whereas a real run stopped at the same entry would keep the two rows before
    // it.
    QTest::newRow("--dry-run stopped by a row exits as a real run")
        << "trigger" << QStringList{"--dry-run"} << 1 << QByteArray()
        << "Probelauf: 2 von 10 Einträgen wären übertragen worden; beim Eintrag vom 04.03.2026"
           " wäre die Übertragung abgebrochen. Die Datenbank ist unverändert."
        << 0;
    QTest::newRow("--dry-run with an empty user is refused as a real run")
        << "emptyuser" << QStringList{"--dry-run"} << 1 << QByteArray()
        << "Die Option --user braucht einen Wert (ID).\n"
        << 0;
    // --skip-existing
    QTest::newRow("--skip-existing into an empty user: everything")
        << "" << QStringList{"--skip-existing"} << 0
        << done + "Eingefügte Zeilen: 10\nSchon vorhandene Einträge übersprungen: 0\n"
        << "" << 10;
    // Nothing is inserted, so the id list is empty and the 15 in Report() plays no part.
    QTest::newRow("--skip-existing after a first run: nothing")
        << "twice" << QStringList{"--skip-existing", "--format", "json"} << 0 << Report(15, 0, 10)
        << "" << 10;
    // The stopped run kept PL000005 and PL000006. The eight missing entries follow as PL000007 to
    // PL000014, two are skipped, and ten rows are there in all.
    QTest::newRow("--skip-existing after a stopped run completes it")
        << "resume" << QStringList{"--skip-existing", "--format", "json"} << 0 << Report(7, 8, 2)
        << "" << 10;
    QTest::newRow("--skip-existing --dry-run after a first run")
        << "twice" << QStringList{"--skip-existing", "--dry-run"} << 0
        << trial + "Zeilen, die eingefügt würden: 0\nSchon vorhandene Einträge übersprungen: 10\n"
        << "" << 10;
    // --backup
    QTest::newRow("--backup FILE backs up, then transfers")
        << "" << QStringList{"--backup", "%dir/vorher.db"} << 0
        << done + "Eingefügte Zeilen: 10\nSicherung: %dir/vorher.db\n"
        << "" << 10;
    QTest::newRow("--backup onto an existing file refuses before anything")
        << "backupthere" << QStringList{"--backup", "%dir/vorher.db"} << 1 << QByteArray()
        << "Die Sicherung „%dir/vorher.db“ kann nicht angelegt werden.\n"
           "Die Datei ist schon vorhanden; eine Sicherung überschreibt keine Datei."
        << 0;
    QTest::newRow("--backup into a missing folder transfers nothing")
        << "" << QStringList{"--backup", "%dir/fehlt/vorher.db"} << 1 << QByteArray()
        << "Die Sicherung „%dir/fehlt/vorher.db“ kann nicht angelegt werden.\n"
           "Der Ordner „%dir/fehlt“ ist nicht vorhanden."
        << 0;
    // A trial run leaves the database alone but still makes the backup it was asked for.
    QTest::newRow("--backup with --dry-run and --skip-existing, all combined")
        << "twice" << QStringList{"--backup", "%dir/vorher.db", "--dry-run", "--skip-existing"} << 0
        << trial + "Zeilen, die eingefügt würden: 0\nSchon vorhandene Einträge übersprungen: 10\n"
                   "Sicherung: %dir/vorher.db\n"
        << "" << 10;
    // --format
    QTest::newRow("--format json")
        << "" << QStringList{"--format", "json"} << 0 << Report(5, 10, 0) << "" << 10;
    QTest::newRow("--format text is the default")
        << "" << QStringList{"--format", "text"} << 0 << done + "Eingefügte Zeilen: 10\n"
        << "" << 10;
    QTest::newRow("--format table is not one of transfer's")
        << "" << QStringList{"--format", "table"} << 1 << QByteArray()
        << "Unbekanntes Ausgabeformat: table" << 0;
}

// Prepares the state, notes the bytes and rows, runs the program once and then checks streams,
// proof, rows, file and backup. The order matters: what is noted has to include the preparation
// and nothing of the run under test.
void tst_CliDatabase::transferOptions()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(int, added);

    const QString dir = FDir->path();
    // The same name the rows spell as %dir/vorher.db; the checks on the backup look only here.
    const QString backup = dir + QStringLiteral("/vorher.db");
    const QString user = setup == u"emptyuser" ? QString() : QStringLiteral("BN000001");
    const QStringList base{"transfer", "--locale", "de_DE", "--user", user};
    if (setup == u"twice") {
        QCOMPARE(RunConvert(base + QStringList{"--yes", SampleFolder, FDatabase}).ExitCode, 0);
    } else if (setup == u"trigger" || setup == u"resume") {
        // The sample folder's third entry is refused.
        TRawConnection(FDatabase).Exec(
            QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN NEW.Monat = 3"
                           " AND NEW.Tag = 4 BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"));
        // The stopped run leaves two rows. Dropping the trigger afterwards lets the run under test
        // get past the third entry; the "trigger" setup keeps it in place instead.
        if (setup == u"resume") {
            QCOMPARE(RunConvert(base + QStringList{"--yes", SampleFolder, FDatabase}).ExitCode, 1);
            TRawConnection(FDatabase).Exec(QStringLiteral("DROP TRIGGER stop"));
        }
    } else if (setup == u"backupthere") {
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Nicht überschreiben.\n");
    }
    // Taken after the setup, so the rows of a preparing run count as the state before.
    const QByteArray bytes = FileBytes(FDatabase);
    // Empty when no backup file lies there yet, which at the end also stands for "still none".
    const QByteArray backupBytes = FileBytes(backup);
    const QStringList before = SqlTest::PlanRows(FDatabase);

    options.replaceInStrings(QStringLiteral("%dir"), dir);
    QStringList arguments = base + options;
    // "noyes" is the one setup that runs without the confirmation, to show that a trial run
    // doesn't need it.
    if (setup != u"noyes")
        arguments << "--yes";
    const TConvertRun run = RunConvert(arguments << SampleFolder << FDatabase);
    QCOMPARE(run.ExitCode, exitCode);
    // A real run that ends well proves itself: every entry found, or with
    // --allow-duplicates after a first run, found twice.
    QString proof;
    // Only such a run has a proof to strip. A trial run's output is compared whole, so a proof
    // printed there would fail the comparison.
    const bool real = exitCode == 0 && !options.contains(u"--dry-run");
    QCOMPARE(real ? WithoutProof(run.Out, &proof) : run.Out, out.replace("%dir", dir.toUtf8()));
    if (real) {
        // Only a repeated transfer puts each entry in twice. With --allow-duplicates and no
        // earlier run the proof holds as usual.
        const bool doubled = setup == u"twice" && options.contains(u"--allow-duplicates");
        const QString expected =
            run.Out.startsWith('{')
                ? (doubled ? QStringLiteral("\"holds\": false") : QStringLiteral("\"holds\": true"))
                : (doubled ? QStringLiteral("Geprüft: Öfter in der Datenbank als in der Liste: ")
                           : QStringLiteral("Geprüft: jeder Eintrag der Liste steht in der "
                                            "Datenbank."));
        // An output without a proof leaves `proof` empty, so a missing proof fails here even if
        // the rest of the text matched.
        QVERIFY2(proof.contains(expected), qPrintable(proof));
    }
    err.replace(QStringLiteral("%dir"), dir);
    if (err.isEmpty())
        QCOMPARE(run.Err, QByteArray());
    else
        QVERIFY2(QString::fromUtf8(run.Err).contains(err), run.Err.constData());

    // The rows: exactly the sample's four and `added` rows of consecutive ids.
    QCOMPARE(PlanIds(FDatabase), Ids(1, 4 + added));
    // Fits the failures in this table, which either are refused before they write or are trial
    // runs. A real run stopped at a row keeps the rows before it and would change the file.
    if (options.contains(u"--dry-run") || exitCode != 0)
        QVERIFY2(FileBytes(FDatabase) == bytes, "the database's bytes stay");
    // The ids alone wouldn't show an entry that was left out while another went in twice;
    // comparing the rows with those of an undisturbed run does.
    if (setup == u"resume" && exitCode == 0) {
        // Completed to what one clean run gives.
        const QString clean = dir + QStringLiteral("/clean.db");
        SqlTest::CreateSampleDatabase(clean);
        QCOMPARE(RunConvert(base + QStringList{"--yes", SampleFolder, clean}).ExitCode, 0);
        QCOMPARE(SqlTest::PlanRows(FDatabase), SqlTest::PlanRows(clean));
    }
    // A backup made holds the state before; a file that was there stays as it was.
    // No partial copy stays behind after a run that ends of itself.
    QCOMPARE(QDir(dir).entryList({QStringLiteral("*unvollständig*")}), QStringList());
    // `before` was read after the setup, so following a first run the backup has to hold that
    // run's rows too.
    if (options.contains(u"--backup") && exitCode == 0) {
        QCOMPARE(SqlTest::IntegrityCheck(backup), QStringLiteral("ok"));
        QCOMPARE(SqlTest::PlanRows(backup), before);
    } else {
        // Covers runs without --backup and refused ones: the file is unchanged or still absent.
        // The missing folder must not be created along the way either.
        QCOMPARE(FileBytes(backup), backupBytes);
        QVERIFY(!QFile::exists(dir + QStringLiteral("/fehlt")));
    }
    QCOMPARE(SqlTest::IntegrityCheck(FDatabase), QStringLiteral("ok"));
}

// The reported ids are checked against the table in three states: no entries of the user's, all
// ten there already, and two of the ten there under foreign ids.
void tst_CliDatabase::transferJsonIdsAreTheRows_data()
{
    QTest::addColumn<bool>("again");
    QTest::addColumn<bool>("skipExisting");

    QTest::newRow("a transfer") << false << false;
    QTest::newRow("a second transfer") << true << false;
    QTest::newRow("around two entries the user has") << false << true;
}

void tst_CliDatabase::transferJsonIdsAreTheRows()
{
    QFETCH(bool, again);
    QFETCH(bool, skipExisting);

    const QStringList base{"transfer", "--locale", "de_DE", "--user", "BN000002", "--yes"};
    if (again)
        QCOMPARE(RunConvert(base + QStringList{SampleFolder, FDatabase}).ExitCode, 0);
    // Taking the rows from a real transfer makes each column hold just what the program writes, so
    // they count as present. On the copy the ten entries become PL000005 to PL000014, which makes
    // the third and fourth PL000007 and PL000008; they arrive here as XPL000007 and XPL000008.
    if (skipExisting) {
        // The third and fourth entry as a transfer on a copy writes them, under
        // ids of another prefix, which count as number 0.
        const QString probe = FDir->filePath(QStringLiteral("probe.db"));
        QVERIFY(QFile::copy(FDatabase, probe));
        QCOMPARE(RunConvert(base + QStringList{SampleFolder, probe}).ExitCode, 0);
        TRawConnection raw(FDatabase);
        raw.Exec(QStringLiteral("ATTACH '%1' AS probe").arg(probe));
        raw.Exec(QStringLiteral(
            "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
            " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) SELECT 'X' || Plan_ID,"
            " Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1, Dienstzeit2, Pausen,"
            " Taetigkeit, Stunden, Bemerkung FROM probe.tab_plan WHERE Plan_ID IN"
            " ('PL000007', 'PL000008')"));
    }
    // Rows there before the run under test: 4, 14 after a first transfer, or 6 with the two copied
    // ones. Those from this position on are the run's own.
    const qsizetype start = PlanIds(FDatabase).size();

    QStringList arguments = base + QStringList{"--format", "json"};
    // For a user without these entries --allow-duplicates changes nothing, so one call serves both
    // the first and the second transfer.
    arguments << (skipExisting ? "--skip-existing" : "--allow-duplicates");
    const TConvertRun run = RunConvert(arguments << SampleFolder << FDatabase);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, QByteArray());
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.Out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // keys() comes sorted by name, so this checks which members there are and not their order in
    // the output.
    QCOMPARE(report.keys(), (QStringList{"ids", "inserted", "proof", "skipped"}));
    // The proof fails to hold only after the second transfer, where each entry is in the database
    // twice.
    QCOMPARE(report.value(u"proof").toObject().value(u"holds").toBool(), skipExisting || !again);
    QStringList ids;
    for (const QJsonValue &id : report.value(u"ids").toArray())
        ids << id.toString();
    // Compares order as well as content: the ids have to be listed as the rows were inserted.
    QCOMPARE(ids, PlanIds(FDatabase).mid(start));
    QCOMPARE(ids.size(), SampleEntries - (skipExisting ? 2 : 0));
    QCOMPARE(report.value(u"inserted").toInt(), ids.size());
    QCOMPARE(report.value(u"skipped").toInt(), skipExisting ? 2 : 0);
}

// A stopped transfer that keeps rows still has to say which ones. With JSON the report therefore
// reaches stdout even though the exit code is 1.
void tst_CliDatabase::transferJsonReportsTheRowsKeptAfterAStop()
{
    // The sample folder's third entry is refused.
    TRawConnection(FDatabase).Exec(
        QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN NEW.Monat = 3"
                       " AND NEW.Tag = 4 BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"));
    const TConvertRun run = RunConvert({"transfer", "--locale", "de_DE", "--user", "BN000001",
                                        "--yes", "--format", "json", SampleFolder, FDatabase});
    QCOMPARE(run.ExitCode, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.Out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // "error" takes the place of "proof": a run that broke off has nothing to prove.
    QCOMPARE(report.keys(), (QStringList{"error", "ids", "inserted", "skipped"}));
    QStringList ids;
    for (const QJsonValue &id : report.value(u"ids").toArray())
        ids << id.toString();
    // The two entries before the refused one, PL000005 and PL000006; the table check that follows
    // shows they really stayed.
    QCOMPARE(ids, Ids(5, 2));
    QCOMPARE(PlanIds(FDatabase), Ids(1, 6));
    QCOMPARE(report.value(u"inserted").toInt(), 2);
    const QJsonObject stop = report.value(u"error").toObject();
    QCOMPARE(stop.value(u"kind").toString(), QStringLiteral("database"));
    // Holds the trigger's text first and ends with how far the transfer got, so both are looked
    // for separately.
    const QString message = stop.value(u"message").toString();
    QVERIFY2(message.contains(u"abgelehnt") &&
                 message.endsWith(u"2 von 10 Einträgen wurden übertragen; beim Eintrag vom "
                                  u"04.03.2026 ist die Übertragung abgebrochen."),
             qPrintable(message));
    // stderr says the same as ever.
    QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());
}

// The list command writes CSV, the transfer JSON; a note mixed into either would spoil it for the
// reader.
void tst_CliDatabase::readingNotesGoToStderrAlone_data()
{
    QTest::addColumn<QStringList>("command");

    QTest::newRow("list") << QStringList{"list", "--format", "csv"};
    // --dry-run lets both folders run against one database. A real first run would leave its rows
    // there, and the second would then be refused.
    QTest::newRow("transfer") << QStringList{"transfer",  "--user",   "BN000001", "--yes",
                                             "--dry-run", "--format", "json"};
}

void tst_CliDatabase::readingNotesGoToStderrAlone()
{
    QFETCH(QStringList, command);
    // The same entries twice: once with a month missing and a line for
    // 30 February, once without either.
    const QString line = QStringLiteral("0,N,abcdefgh,p,t,s,b");
    const QString noted = FDir->filePath(QStringLiteral("noted"));
    const QString clean = FDir->filePath(QStringLiteral("clean"));
    QVERIFY(QDir().mkpath(noted) && QDir().mkpath(clean));
    // Both folders get the same two entries, in January and March; they differ only in what lies
    // between and after.
    for (const QString &folder : {noted, clean}) {
        TestFiles::Write(folder + QStringLiteral("/01.2016.rox"),
                         TestFiles::MonthText({line}).toUtf8());
        TestFiles::Write(folder + QStringLiteral("/03.2016.rox"),
                         TestFiles::MonthText({line}).toUtf8());
    }
    // Thirty empty strings put the entry on the 31st day, which February doesn't have, so it is
    // passed over and adds nothing to the output.
    TestFiles::Write(noted + QStringLiteral("/02.2016.rox"),
                     TestFiles::MonthText(QStringList(30, QString()) << line).toUtf8());
    TestFiles::Write(clean + QStringLiteral("/02.2016.rox"), TestFiles::MonthText({}).toUtf8());
    // May exists in both folders, so April is a gap between two months in the first and not merely
    // the end of the data. The second folder gets an empty April and has no gap.
    TestFiles::Write(noted + QStringLiteral("/05.2016.rox"), TestFiles::MonthText({}).toUtf8());
    TestFiles::Write(clean + QStringLiteral("/05.2016.rox"), TestFiles::MonthText({}).toUtf8());
    TestFiles::Write(clean + QStringLiteral("/04.2016.rox"), TestFiles::MonthText({}).toUtf8());

    // The list command takes only the folder, the transfer needs the database after it.
    const bool transfer = command.first() == u"transfer";
    const auto run = [&](const QString &folder) {
        QStringList arguments = command;
        arguments << folder;
        if (transfer)
            arguments << FDatabase;
        return RunConvert(arguments);
    };
    const TConvertRun withNotes = run(noted);
    const TConvertRun without = run(clean);
    // An empty month is nothing to remark on, so the second folder has to run without a word on
    // stderr.
    QCOMPARE(without.Err, QByteArray());
    QCOMPARE(withNotes.Out, without.Out);
    QCOMPARE(withNotes.ExitCode, without.ExitCode);
    QCOMPARE(withNotes.ExitCode, 0);
    // Compared whole, so a further note would fail as well. The passed-over day comes first, then
    // the missing month.
    QCOMPARE(withNotes.Err,
             QByteArray("Datei 02.2016.rox, Zeile 34: Einen 31. Tag hat dieser Monat nicht; die "
                        "Zeile wurde übergangen.\n"
                        "Für 04.2016 gibt es keine Monatsdatei.\n"));
}

// Runs the tests with a QCoreApplication, so they need no display. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_CliDatabase)
#include "tst_cli_database.moc"
