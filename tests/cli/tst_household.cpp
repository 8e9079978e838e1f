// rpx-convert transfer-all and check, run as the program they are: a
// household's folders paired with its users, written all or nothing, and
// proven afterwards.
#include "ConvertRun.h"
#include "HouseholdFixture.h"
#include "MonthFileFixtures.h"
#include "SqlTestSupport.h"
#include "WithoutRights.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using SqlTest::TRawConnection;

using TestFiles::FileBytes;

namespace {

// A data folder of user folders beside the sample database (users
// Mustermann BN000001, Größer BN000002, Beispiel BN000003).
struct THousehold : TestFiles::THouseholdFixture
{

    // Puts a file into the household's own folder and returns its full path, so that a test can
    // pass the result straight to --map.
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = Dir.filePath(name);
        TestFiles::Write(path, bytes);
        return path;
    }

    // The Bemerkung of each of the user's rows from 2016, in insert order.
    QStringList Remarks(const QString &benutzerId) const
    {
        // Opens its own connection per call, so the rows are read as the finished program left
        // them. The filter on 2016 keeps the sample's own rows out of the lists; a user who got
        // nothing yields an empty list.
        TRawConnection raw(Database);
        return raw.Rows(QStringLiteral("SELECT Bemerkung FROM tab_plan WHERE Benutzer_ID = '%1'"
                                       " AND Jahr = 2016 ORDER BY rowid")
                            .arg(benutzerId));
    }

    // Takes in every user and every year, so the sample database's own four rows come first in the
    // list. Tests that look at new ids skip those four or compare with a list taken before the
    // run.
    QStringList PlanIds() const
    {
        TRawConnection raw(Database);
        return raw.Rows(QStringLiteral("SELECT Plan_ID FROM tab_plan ORDER BY rowid"));
    }
};

// Builds the Bemerkungen that AddFolder gives a folder's entries, for comparison with Remarks:
// Numbered("M", 3) is "M 1", "M 2", "M 3". A count of 0 gives an empty list.
QStringList Numbered(const QString &tag, int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QStringLiteral("%1 %2").arg(tag).arg(i);
    return texts;
}

// Folder name → tag, entries. The three folders of the usual household.
void AddUsualFolders(const THousehold &household)
{
    // The counts 3, 2 and 4 differ, so a mixed-up pairing shows in the lengths alone. Their sum,
    // 9, is the number of entries that the totals in later tests rest on. The small "m" makes the
    // pairing ignore case.
    household.AddFolder(QStringLiteral("mustermann"), QStringLiteral("M"), 3);
    // Another case, blanks around it, and "ö" decomposed (NFD).
    household.AddFolder(
        QStringLiteral(" GRO\u0308SSER ").replace(QStringLiteral("SS"), QStringLiteral("ß")),
        QStringLiteral("G"), 2);
    // The one folder spelled exactly like its user. Many tests below change or look up this one,
    // and expect "B 1" to "B 4" under BN000003.
    household.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 4);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data partner first to fill its
// table. Every test builds its own THousehold for each row, so no row depends on what an earlier
// one wrote, and the slots can be reordered or run singly.
class tst_Household : public QObject
{
    Q_OBJECT
private slots:
    void pairsAndRefuses_data();
    void pairsAndRefuses();
    void allOrNothing();
    void dryRunLeavesTheFileAndASecondRunSkips();
    void jsonReportIsTheRows();
    void aMapGivesOneUserTwoFolders_data();
    void aMapGivesOneUserTwoFolders();
    void anotherWriterBetweenQuestionAndRows();
    void progressOnATerminalOnly();
    void checkProvesTheMigration_data();
    void checkProvesTheMigration();
    void checkOfNothingFails_data();
    void checkOfNothingFails();
    void aFolderWithoutRightsStopsBeforeAnythingIsWritten();
    void stdoutStaysEmptyWhenItFails_data();
    void stdoutStaysEmptyWhenItFails();
    void jsonAfterAStop_data();
    void jsonAfterAStop();
    void reportAndPlanLines_data();
    void reportAndPlanLines();
    void everyRefusalInJsonAndTheTrialRunsPlanFirst_data();
    void everyRefusalInJsonAndTheTrialRunsPlanFirst();
    void answeringNoTransfersNothing_data();
    void answeringNoTransfersNothing();
    void faultsOfTheMapNeedNoMapHint_data();
    void faultsOfTheMapNeedNoMapHint();
    void planAndNotesInGermanOrder();
    void aReadingErrorComesBeforeAnythingElse_data();
    void aReadingErrorComesBeforeAnythingElse();
    void rowsTheUsersHaveAlready_data();
    void rowsTheUsersHaveAlready();
};

// A row gives the map, the change to the usual household and what must come of it. Rows that
// succeed list the remarks per user; rows that are refused list none for all three, since a
// refusal must leave even the folders that do pair unwritten.
void tst_Household::pairsAndRefuses_data()
{
    // Bytes and not text, so that a row fixes its line ends and normal form itself.
    QTest::addColumn<QByteArray>("map"); // empty: no --map
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // contained in stderr
    // The remarks of the rows each user gets, in insert order: BN000001,
    // BN000002, BN000003.
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("third");

    // The remarks by folder, not by user: the rows below place these lists under whichever user
    // the map sends the folder to.
    const QStringList m = Numbered("M", 3);
    const QStringList g = Numbered("G", 2);
    const QStringList b = Numbered("B", 4);
    const QStringList f = Numbered("F", 5);
    const QStringList none;
    const QString refusal = "Es wurde nichts übertragen. Ordnen Sie diese Verzeichnisse mit --map";
    QTest::newRow("by name: case, blanks and normal form do not matter")
        << QByteArray() << "" << 0 << "" << m << g << b;
    QTest::newRow("a folder of no user is refused, and nothing written")
        << QByteArray() << "stranger" << 1
        << "Der Ordner „Fremde“ gehört zu keinem Benutzer: Keiner heißt so.\n" + refusal << none
        << none << none;
    QTest::newRow("a folder of two users is refused")
        << QByteArray() << "twice" << 1
        << "Der Ordner „mustermann“ passt zu mehreren Benutzern: BN000001, BN000009." << none
        << none << none;
    // The line starting with "#" is skipped as a comment. Beispiel gets two folders, its own by
    // name and Fremde by the map, and their rows follow the order of the folders: B 1 to B 4, then
    // F 1 to F 5.
    QTest::newRow("--map pairs a folder no name pairs")
        << QByteArray("# Fremde gehört Beispiel\nFremde;BN000003\n") << "stranger" << 0 << "" << m
        << g << b + f;
    // A line of blanks is passed over like an empty one. Beispiel would pair by name, but its
    // empty id leaves it out too, so BN000003 ends with nothing.
    QTest::newRow("--map with an empty id leaves a folder out")
        << QByteArray("\n  \nFremde;\nBeispiel;\n") << "stranger" << 0 << "" << m << g << none;
    // The two folders swap users, which a pairing by name would undo. The second line ends in
    // CRLF: the "\r" must not become part of the id, or BN000001 would not be found.
    QTest::newRow("--map overrides the name")
        << QByteArray("mustermann;BN000003\nBeispiel;BN000001\r\n") << "" << 0 << "" << b << g << m;
    // The folder on disk holds a decomposed "Ö", the map a composed one. BN000001 then owns two
    // folders, and " GRÖßER " goes before "mustermann", hence G 1, G 2, M 1 to M 3 and nothing for
    // BN000002.
    QTest::newRow("--map names a folder in another normal form, as the pairing does")
        << QByteArray(" GRÖßER ;BN000001\n") << "" << 0 << "" << g + m << none << b;
    QTest::newRow("--map: a line without a separator")
        << QByteArray("# Kopf\nmustermann BN000001\n") << "" << 1
        << "Zeile 2: Erwartet wird „Ordnername;Benutzer_ID“." << none << none << none;
    QTest::newRow("--map: a line without a folder")
        << QByteArray(";BN000001\n") << "" << 1
        << "Zeile 1: Erwartet wird „Ordnername;Benutzer_ID“." << none << none << none;
    // The second line is refused even though it names another user: the last one does not win
    // silently.
    QTest::newRow("--map: a folder named twice")
        << QByteArray("Beispiel;BN000003\nBeispiel;BN000001\n") << "" << 1
        << "Zeile 2: Der Ordner „Beispiel“ steht schon in Zeile 1." << none << none << none;
    QTest::newRow("--map: an id the database does not have")
        << QByteArray("Beispiel;BN000042\n") << "" << 1
        << "Zeile 1: Den Benutzer „BN000042“ gibt es in der Datenbank nicht." << none << none
        << none;
    // A misspelled folder is an error. Passing over it would leave the real "Beispiel" to pair by
    // name as if the map had said nothing.
    QTest::newRow("--map: a folder the data folder does not have")
        << QByteArray("Bespiel;BN000003\n") << "" << 1
        << "Zeile 1: Den Ordner „Bespiel“ gibt es im Datenverzeichnis nicht." << none << none
        << none;
    // Users whose name is NULL or empty must neither break the pairing nor attract a folder.
    // BN000008 gets Fremde by its id, which the test checks apart from the three columns.
    QTest::newRow("users without a name pair only through --map")
        << QByteArray("Fremde;BN000008\n") << "nameless" << 0 << "" << m << g << b;
    // One user, one folder, by name.
    const QString settle = "\n" + refusal;
    QTest::newRow("two folders of one user, differing in case, are refused")
        << QByteArray() << "twocase" << 1
        << "Zu „Beispiel“ (BN000003) passen mehrere Ordner: „beispiel“, „Beispiel“. Ein Benutzer "
           "bekommt nach dem Namen nur einen Ordner." +
               settle
        << none << none << none;
    // The quotes in the message make the trailing blank visible, which is the whole difference
    // between the two names.
    QTest::newRow("two folders of one user, differing in a blank, are refused")
        << QByteArray() << "twoblank" << 1
        << "Zu „Beispiel“ (BN000003) passen mehrere Ordner: „Beispiel“, „Beispiel “." << none
        << none << none;
    // The expected text stops before the folder names, since one of them is written with blanks
    // and a decomposed "Ö".
    QTest::newRow("two folders of one user, in NFC and NFD, are refused")
        << QByteArray() << "twoforms" << 1
        << "Zu „Größer“ (BN000002) passen mehrere Ordner: " << none << none << none;
    // Here the exact spelling counts: "beispiel;" leaves out the small one and not "Beispiel",
    // though both pair with the same user. With one of them gone, the other is the user's single
    // folder again.
    QTest::newRow("--map leaves the second folder out, and the first pairs by name")
        << QByteArray("beispiel;\n") << "twocase" << 0 << "" << m << g << b;
    // Of many folders, a reading error names the one it stopped in.
    QTest::newRow("a short day line names its folder")
        << QByteArray() << "short line" << 1
        << "Listenindex außerhalb des gültigen Bereichs (2)\n"
           "Ordner „Beispiel“, Datei 06.2016.rox, Zeile 4.\n"
           "Die Zeile hat nur 2 Felder; ein Eintrag braucht sieben (Tag, Schicht, Dienstzeit, "
           "Pause, Tätigkeit, Stunden, Bemerkung).\n"
        << none << none << none;
    // A directory takes the place of the month file, so opening fails whoever runs the test;
    // taking away the right to read would not stop root.
    QTest::newRow("a month file that cannot be opened names its folder")
        << QByteArray() << "subfolder" << 1
        << "/Beispiel/06.2016.rox kann nicht geöffnet werden. Der Name bezeichnet ein "
           "Verzeichnis, keine Datei\nOrdner „Beispiel“, Datei 06.2016.rox.\n"
        << none << none << none;
}

// Builds the household, applies the row's setup, takes the bytes of the database and runs the
// program once. The three users' rows are compared whether the run succeeds or not; what follows
// splits into refusal and success.
void tst_Household::pairsAndRefuses()
{
    QFETCH(QByteArray, map);
    QFETCH(QString, setup);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, third);

    THousehold household;
    // The setups below add to these three folders, so a refusal caused by one extra folder also
    // has good folders it must hold back.
    AddUsualFolders(household);
    if (setup == u"stranger" || setup == u"nameless")
        household.AddFolder(QStringLiteral("Fremde"), QStringLiteral("F"), 5);
    // Needs a file system that tells upper and lower case apart; elsewhere both names would be one
    // folder. The small tag "b" keeps its rows distinct from those of "Beispiel".
    if (setup == u"twocase")
        household.AddFolder(QStringLiteral("beispiel"), QStringLiteral("b"), 2);
    if (setup == u"twoblank")
        household.AddFolder(QStringLiteral("Beispiel "), QStringLiteral("b"), 2);
    // The usual folder for this user has blanks and a decomposed "Ö"; this one has neither. They
    // are two folders on disk and one name to the pairing.
    if (setup == u"twoforms")
        household.AddFolder(QStringLiteral("Größer"), QStringLiteral("g"), 2);
    // Differs from "Mustermann" in case alone. As the pairing ignores case, "mustermann" now fits
    // BN000001 and BN000009.
    if (setup == u"twice")
        TRawConnection(household.Database)
            .Exec(QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) VALUES"
                                 " ('BN000009', 'MUSTERMANN')"));
    if (setup == u"nameless")
        TRawConnection(household.Database)
            .Exec(QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) VALUES"
                                 " ('BN000008', NULL), ('BN000007', '')"));
    const QString beispiel = QDir(household.Data).filePath(QStringLiteral("Beispiel"));
    // "0,x" splits into two fields, which is the "2" in the expected message. The file lies in the
    // same folder as the good month, so the message has to name the right one.
    if (setup == u"short line")
        TestFiles::WriteMonthFile(beispiel, QStringLiteral("06.2016.rox"), {"0,x"});
    if (setup == u"subfolder")
        QVERIFY(QDir(beispiel).mkdir(QStringLiteral("06.2016.rox")));
    // Taken after all setups, because some of them write to the database themselves. Taken
    // earlier, the comparison would fail for the test's own changes.
    const QByteArray before = FileBytes(household.Database);

    // Without --yes the program refuses to go on when there is no terminal to ask on, and
    // RunConvert gives it none.
    QStringList arguments{"transfer-all", "--yes"};
    // An empty value leaves the option out altogether, so the pairing rests on the names alone.
    if (!map.isEmpty())
        arguments << "--map" << household.Write(QStringLiteral("zuordnung.txt"), map);
    // The options come first, then the data folder, then the database.
    const TConvertRun run = RunConvert(arguments << household.Data << household.Database);
    QCOMPARE(run.ExitCode, exitCode);
    // For rows that succeed err is empty, and contains("") is true, so this line then asks
    // nothing.
    QVERIFY2(QString::fromUtf8(run.Err).contains(err), run.Err.constData());
    QCOMPARE(household.Remarks("BN000001"), first);
    QCOMPARE(household.Remarks("BN000002"), second);
    QCOMPARE(household.Remarks("BN000003"), third);
    // Comparing the bytes says more than comparing rows: a row written and deleted again, or a
    // changed table elsewhere in the file, would show as well.
    if (exitCode != 0) {
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(FileBytes(household.Database) == before, "nothing is written");
        return;
    }
    // None of the three columns covers this user, so the rows that went to a nameless one are
    // looked up here.
    if (setup == u"nameless")
        QCOMPARE(household.Remarks("BN000008"), Numbered("F", 5));
    // One line of the plan per folder, on stderr: stdout is the report alone.
    QVERIFY2(run.Err.contains("davon schon vorhanden: 0\n"), run.Err.constData());
    QVERIFY2(!run.Out.contains("davon schon vorhanden"), run.Out.constData());
}

// Lets the transfer fail late. By then "G 1", "G 2", "B 1" to "B 4" and "M 1" have gone in, so
// seven rows of three users have to be taken back.
void tst_Household::allOrNothing()
{
    THousehold household;
    AddUsualFolders(household);
    // The folders go in the order of their names: " Größer ", "Beispiel",
    // "mustermann"; the third one's second entry is refused.
    TRawConnection(household.Database)
        .Exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN"
                             " NEW.Bemerkung = 'M 2' BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"));
    // The trigger is part of the database file, so the bytes are taken after it was created.
    const QByteArray before = FileBytes(household.Database);

    const TConvertRun run =
        RunConvert({"transfer-all", "--yes", household.Data, household.Database});
    QCOMPARE(run.ExitCode, 1);
    // The message has to carry the database's own reason as well as the place. An entry's number
    // is its day in May 2016, so "M 2" is the entry of 02.05.2016.
    QVERIFY2(QString::fromUtf8(run.Err).contains("abgelehnt") &&
                 QString::fromUtf8(run.Err).contains(
                     "Die Übertragung brach im Ordner „mustermann“ beim Eintrag vom 02.05.2016 "
                     "ab und wurde ganz zurückgenommen: Es wurde nichts übertragen."),
             run.Err.constData());
    QVERIFY2(FileBytes(household.Database) == before, "all of it is taken back");
    QCOMPARE(SqlTest::IntegrityCheck(household.Database), QStringLiteral("ok"));
}

// Four runs on one household, and their order matters: the trial must leave the file fit for the
// real run, whose rows the third run finds and the fourth skips.
void tst_Household::dryRunLeavesTheFileAndASecondRunSkips()
{
    THousehold household;
    AddUsualFolders(household);
    const QByteArray before = FileBytes(household.Database);
    const QStringList base{"transfer-all", "--yes"};

    const TConvertRun trial =
        RunConvert(base + QStringList{"--dry-run", household.Data, household.Database});
    QCOMPARE(trial.ExitCode, 0);
    // 9 is 3 + 2 + 4, the entries of the three folders. The wording differs from that of a real
    // run, "Eingefügte Zeilen".
    QVERIFY2(trial.Out.contains("Probelauf: Die Datenbank wurde nicht verändert.\n"
                                "Zeilen, die eingefügt würden: 9\n"),
             trial.Out.constData());
    QVERIFY2(FileBytes(household.Database) == before, "a dry run leaves the bytes");

    // This run also shows that the trial left nothing behind: had its rows stayed, this one would
    // be refused as the third run is.
    QCOMPARE(RunConvert(base + QStringList{household.Data, household.Database}).ExitCode, 0);
    const QStringList ids = household.PlanIds();
    // The sample's four rows and the nine entries.
    QCOMPARE(ids.size(), 4 + 9);
    // Numbered on from the highest, user after user.
    QCOMPARE(ids.last(), QStringLiteral("PL000013"));

    // Again: refused without an option, nothing inserted with --skip-existing.
    const TConvertRun again = RunConvert(base + QStringList{household.Data, household.Database});
    // The exit code is 1 although every entry is in the database: rows already present are a
    // reason to stop until --skip-existing says what to do with them.
    QCOMPARE(again.ExitCode, 1);
    QCOMPARE(again.Out, QByteArray());
    QVERIFY2(QString::fromUtf8(again.Err).contains("„Mustermann“ (BN000001) hat 3 von 3 "
                                                   "Einträgen schon in der Datenbank."),
             again.Err.constData());
    const TConvertRun skip =
        RunConvert(base + QStringList{"--skip-existing", household.Data, household.Database});
    QCOMPARE(skip.ExitCode, 0);
    // Skipping everything is a success. The counts change places: 0 inserted, 9 skipped.
    QVERIFY2(skip.Out.contains("Eingefügte Zeilen: 0\nSchon vorhandene Einträge übersprungen: 9\n"),
             skip.Out.constData());
    // The same ids in the same order show that no row was added, removed or written anew under
    // another id.
    QCOMPARE(household.PlanIds(), ids);
}

// Holds the JSON report against the database, so an id in the report that is not the id of a row
// would be noticed.
void tst_Household::jsonReportIsTheRows()
{
    THousehold household;
    AddUsualFolders(household);
    const TConvertRun run = RunConvert(
        {"transfer-all", "--yes", "--format", "json", household.Data, household.Database});
    QCOMPARE(run.ExitCode, 0);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.Out, &error).object();
    // A plan line or any other text on stdout around the object would make the parser fail here.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QStringList ids;
    for (const QJsonValue &id : report.value(u"ids").toArray())
        ids << id.toString();
    // mid(4) drops the sample's four rows. What remains must match in order too: the ids are
    // reported in the order in which the rows went in.
    QCOMPARE(ids, household.PlanIds().mid(4));
    QCOMPARE(report.value(u"inserted").toInt(), 9);
    QCOMPARE(report.value(u"skipped").toInt(), 0);
    QStringList users;
    for (const QJsonValue &user : report.value(u"users").toArray()) {
        const QJsonObject o = user.toObject();
        // The first arg call puts in three strings at once, so a percent sign in a folder name is
        // not taken for a place marker. The two numbers then fill %4 and %5.
        users << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(o.value(u"folder").toString(), o.value(u"user").toString(),
                          o.value(u"name").toString())
                     .arg(o.value(u"inserted").toInt())
                     .arg(o.value(u"skipped").toInt());
    }
    // Built as in AddUsualFolders: the report has to give the folder's name as it is on disk, with
    // its blanks and the decomposed "Ö", while the user's name comes from the database.
    const QString groesser =
        QStringLiteral(" GRO\u0308SSER ").replace(QStringLiteral("SS"), QStringLiteral("ß"));
    // The users stand in the order of their folders. The leading blank puts the second user's
    // folder ahead of "Beispiel".
    QCOMPARE(users,
             (QStringList{groesser + "|BN000002|Größer|2|0", "Beispiel|BN000003|Beispiel|4|0",
                          "mustermann|BN000001|Mustermann|3|0"}));
    // The plan went to stderr, so stdout is the report alone.
    QVERIFY2(run.Err.contains("davon schon vorhanden"), run.Err.constData());
}

// The rows differ in whether the second folder repeats the entries of the first. Entries count as
// present when an earlier folder of the same run brings them, not merely when the database held
// them before.
void tst_Household::aMapGivesOneUserTwoFolders_data()
{
    QTest::addColumn<int>("copies"); // entries of "Kopie": B 1 ... or K 1 ...
    QTest::addColumn<bool>("sameEntries");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");       // in stderr: the plan, or the refusal
    QTest::addColumn<QStringList>("remarks"); // of BN000003, after

    const QStringList b = Numbered("B", 4);
    QTest::newRow("the copy's entries are present by its turn, --skip-existing leaves them out")
        << 4 << true << "--skip-existing" << 0
        << "Beispiel → „Beispiel“ (BN000003): 4 Einträge, davon schon vorhanden: 0\n"
           "Kopie → „Beispiel“ (BN000003): 4 Einträge, davon schon vorhanden: 4\n"
        << b;
    // Of "B 1" to "B 6" the first four come from "Beispiel", so the copy adds "B 5" and "B 6".
    // Skipping works entry by entry and not folder by folder.
    QTest::newRow("a copy with two more entries adds those two")
        << 6 << true << "--skip-existing" << 0
        << "Kopie → „Beispiel“ (BN000003): 6 Einträge, davon schon vorhanden: 4\n"
        << b + QStringList{"B 5", "B 6"};
    // The expected list is empty: the entries of "Beispiel", which were new, are not written
    // either. The message speaks of the folder before, because the database itself held none of
    // these rows.
    QTest::newRow("a plain run is refused, naming the folder before")
        << 4 << true << "" << 1
        << "„Kopie“: 4 von 4 Einträgen überträgt schon ein Ordner davor an „Beispiel“ (BN000003).\n"
           "Es wurde nichts übertragen. Mit --skip-existing"
        << QStringList();
    // The tag "K" gives other Bemerkungen, so no entry repeats one of "Beispiel", and two folders
    // for one user need no option.
    QTest::newRow("two folders of other entries go in, each once")
        << 2 << false << "" << 0
        << "Beispiel → „Beispiel“ (BN000003): 4 Einträge, davon schon vorhanden: 0\n"
           "Kopie → „Beispiel“ (BN000003): 2 Einträge, davon schon vorhanden: 0\n"
        << b + Numbered("K", 2);
}

void tst_Household::aMapGivesOneUserTwoFolders()
{
    QFETCH(int, copies);
    QFETCH(bool, sameEntries);
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    QFETCH(QStringList, remarks);

    THousehold household;
    AddUsualFolders(household);
    // The same tag gives the copy the same Bemerkungen as "Beispiel", and so the same entries as
    // far as both go.
    household.AddFolder(QStringLiteral("Kopie"),
                        sameEntries ? QStringLiteral("B") : QStringLiteral("K"), copies);
    // The map names "Kopie" first, yet the expected plans have "Beispiel" first: the order comes
    // from the folders' names and not from the lines of the map. Both need a line, since a name
    // alone gives a user one folder.
    const QString map =
        household.Write(QStringLiteral("zuordnung.txt"), "Kopie;BN000003\nBeispiel;BN000003\n");
    const QByteArray before = FileBytes(household.Database);
    QStringList arguments{"transfer-all", "--yes", "--map", map};
    if (!option.isEmpty())
        arguments << option;
    const TConvertRun run = RunConvert(arguments << household.Data << household.Database);
    QCOMPARE(run.ExitCode, exitCode);
    // The plan and the refusal both go to stderr, so one column serves for either.
    QVERIFY2(QString::fromUtf8(run.Err).contains(shown), (run.Out + run.Err).constData());
    QCOMPARE(household.Remarks("BN000003"), remarks);
    if (exitCode != 0) {
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(FileBytes(household.Database) == before, "nothing is written");
    }
}

// The plan is counted before the question, and the answer may come much later. The test changes
// the database in between and expects the program to count again before it keeps its word to
// write.
void tst_Household::anotherWriterBetweenQuestionAndRows()
{
    THousehold household;
    AddUsualFolders(household);
    // While the question waits, Beispiel's folder is transferred on its own.
    TConvertRun alone;
    // The callback runs while the question is open, and "j" is given after it. On the terminal,
    // stdout and stderr arrive together in Out, so the refusal is looked for there.
    const TConvertRun run =
        RunOnTerminal({"transfer-all", household.Data, household.Database}, "j\n", [&] {
            alone = RunConvert({"transfer", "--yes", "--user", "BN000003",
                                QDir(household.Data).filePath(QStringLiteral("Beispiel")),
                                household.Database});
        });
    // The second program could write, so the waiting question does not keep others out of the
    // database.
    QCOMPARE(alone.ExitCode, 0);
    QCOMPARE(run.ExitCode, 1);
    // Both numbers are named: 0 from the plan the user agreed to, 4 from the count made after the
    // answer.
    QVERIFY2(run.Out.contains("Die Datenbank wurde seit der Frage verändert.\n"
                              "Beispiel → „Beispiel“ (BN000003): Jetzt sind 4 von 4 Einträgen "
                              "schon vorhanden, bei der Frage waren es 0.\n"
                              "Es wurde nichts übertragen."),
             run.Out.constData());
    // The transfer of the one folder alone stays; the household wrote nothing.
    QCOMPARE(household.Remarks("BN000003"), Numbered("B", 4));
    // Neither of these users was touched by the other writer, yet their folders stay out as well:
    // the consent was for the plan as a whole.
    QCOMPARE(household.Remarks("BN000001"), QStringList());
    QCOMPARE(household.Remarks("BN000002"), QStringList());
    QCOMPARE(SqlTest::IntegrityCheck(household.Database), QStringLiteral("ok"));
}

// Runs the same transfer once on a terminal and once piped. The line that follows the work belongs
// on the terminal; in a log it would be noise.
void tst_Household::progressOnATerminalOnly()
{
    THousehold household;
    AddUsualFolders(household);
    const TConvertRun onTerminal =
        RunOnTerminal({"transfer-all", household.Data, household.Database}, "j\n");
    QCOMPARE(onTerminal.ExitCode, 0);
    // The question names the database and the counts; the line that follows
    // the work ends at the last folder with every entry.
    QVERIFY2(onTerminal.Out.contains(QStringLiteral("Datenbank: %1\n3 Benutzer, 9 Einträge\n")
                                         .arg(household.Database)
                                         .toUtf8()),
             onTerminal.Out.constData());
    // The first state shown stands before any row: folder 1 with 0 entries so far.
    QVERIFY2(onTerminal.Out.contains("Ordner 1 von 3, Einträge bisher: 0"),
             onTerminal.Out.constData());
    // The line feed matters: the last state closes its line, so that the report after it starts on
    // a new one.
    QVERIFY2(onTerminal.Out.contains("Ordner 3 von 3, Einträge bisher: 9\n"),
             onTerminal.Out.constData());

    // A fresh household, since the first one has its rows by now and a second transfer would be
    // refused.
    THousehold again;
    AddUsualFolders(again);
    const TConvertRun piped = RunConvert({"transfer-all", "--yes", again.Data, again.Database});
    QCOMPARE(piped.ExitCode, 0);
    // stderr holds the plan, a line per folder, and nothing that follows the work.
    QCOMPARE(piped.Err.count('\n'), 3);
    QVERIFY2(!piped.Err.contains("Einträge bisher"), piped.Err.constData());
}

// The expected output is compared in full. Exit code 3 means that the check ran and found a
// difference, unlike 1, with which a check that cannot be made ends.
void tst_Household::checkProvesTheMigration_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("date"); // of the entry JSON names, as list --format json writes it

    QTest::newRow("a clean run") << "" << 0
                                 << QByteArray("„Beispiel“ (BN000003) hat 4 von 4 Einträgen.\n"
                                               "Jeder Eintrag steht so oft in der Datenbank wie "
                                               "im Verzeichnis.\n")
                                 << "";
    // The deleted row is "B 3", the entry of 03.05.2016, so 3 of 4 are found and that date is
    // named as missing.
    QTest::newRow("one row deleted") << "delete" << 3
                                     << QByteArray("„Beispiel“ (BN000003) hat 3 von 4 Einträgen.\n"
                                                   "Fehlt: 03.05.2016 Früh\n")
                                     << "2016-05-03";
    // "4 von 4" still holds, as no entry is missing; the surplus is reported apart. A check that
    // looked only for missing entries would let this pass.
    QTest::newRow("one row doubled")
        << "double" << 3
        << QByteArray("„Beispiel“ (BN000003) hat 4 von 4 Einträgen.\n"
                      "Öfter vorhanden als im Verzeichnis: 02.05.2016 Früh (1 mehr)\n")
        << "2016-05-02";
}

// Transfers the household, changes one row behind the program's back, then checks the same folder
// twice, as text and as JSON. Both forms have to agree on the exit code and on the finding.
void tst_Household::checkProvesTheMigration()
{
    QFETCH(QString, after);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, date);

    THousehold household;
    AddUsualFolders(household);
    QCOMPARE(RunConvert({"transfer-all", "--yes", household.Data, household.Database}).ExitCode, 0);
    TRawConnection raw(household.Database);
    if (after == u"delete")
        raw.Exec(QStringLiteral("DELETE FROM tab_plan WHERE Bemerkung = 'B 3'"));
    // Copies every field of "B 2" but the id, which is new. What makes two rows the same entry is
    // therefore their content and not their Plan_ID.
    if (after == u"double")
        raw.Exec(QStringLiteral(
            "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
            " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) SELECT 'X1', Benutzer_ID,"
            " Jahr, Monat, Tag, Schicht, Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden,"
            " Bemerkung FROM tab_plan WHERE Bemerkung = 'B 2'"));
    // Taken after the change above, so that it proves what the two checks do and nothing else.
    const QByteArray before = FileBytes(household.Database);

    const QString folder = QDir(household.Data).filePath(QStringLiteral("Beispiel"));
    const TConvertRun run = RunConvert({"check", "--user", "BN000003", folder, household.Database});
    QCOMPARE(run.Out, out);
    // A difference is the result of a check and no error, so it goes to stdout and stderr stays
    // empty.
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.ExitCode, exitCode);

    const TConvertRun json =
        RunConvert({"check", "--user", "BN000003", "--format", "json", folder, household.Database});
    QCOMPARE(json.ExitCode, exitCode);
    const QJsonObject report = QJsonDocument::fromJson(json.Out).object();
    // Counts the entries of the folder, not the rows found: 4 even when a row was deleted or
    // doubled.
    QCOMPARE(report.value(u"entries").toInt(), 4);
    QCOMPARE(report.value(u"missing").toArray().size(), after == u"delete" ? 1 : 0);
    QCOMPARE(report.value(u"doubled").toArray().size(), after == u"double" ? 1 : 0);
    // For the clean run this picks "missing", which is empty then. The date becomes an empty
    // string and matches the empty column.
    const QJsonArray named = report.value(after == u"double" ? u"doubled" : u"missing").toArray();
    QCOMPARE(named.isEmpty() ? QString() : named.first().toObject().value(u"date").toString(),
             date);
    // A check writes nothing.
    QVERIFY2(FileBytes(household.Database) == before, "the database stays as it was");
}

void tst_Household::checkOfNothingFails_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("withFile"); // a month file that gives no entry

    QTest::newRow("an empty folder") << "text" << false;
    QTest::newRow("an empty folder, asked for JSON") << "json" << false;
    QTest::newRow("a folder whose month file gives no entry") << "text" << true;
}

// A mistyped folder must not pass for a proven migration: every entry of
// nothing is present, and the check says so instead of succeeding.
void tst_Household::checkOfNothingFails()
{
    QFETCH(QString, format);
    QFETCH(bool, withFile);

    THousehold household;
    const QString folder = QDir(household.Data).filePath(QStringLiteral("Leer"));
    QVERIFY(QDir().mkpath(folder));
    // The name reads as no month, so the file gives no entry although it has a day line.
    if (withFile)
        TestFiles::WriteMonthFile(folder, QStringLiteral("notizen.rox"), {TestFiles::Day("x")});
    const TConvertRun run =
        RunConvert({"check", "--user", "BN000003", "--format", format, folder, household.Database});
    // Not 3: there was nothing to compare, so this is a failure and no finding.
    QCOMPARE(run.ExitCode, 1);
    // Text keeps stdout empty; JSON says the refusal in one object.
    if (format == u"json")
        QVERIFY2(run.Out.startsWith("{\"planned\": ") &&
                     run.Out.contains("\"error\": {\"kind\": \"nothing-to-check\""),
                 run.Out.constData());
    else
        QCOMPARE(run.Out, QByteArray());
    // Compared at the end alone, because a note about the file that was not read may stand before
    // it.
    QVERIFY2(run.Err.endsWith(
                 QStringLiteral("Das Verzeichnis „%1“ enthält keine Einträge; es gibt nichts zu "
                                "prüfen.\n")
                     .arg(folder)
                     .toUtf8()),
             run.Err.constData());
}

// One user folder of three may not be read: nothing of the others is
// written, and the message says which folder it is. Run as a user without
// rights, since root reads any folder.
void tst_Household::aFolderWithoutRightsStopsBeforeAnythingIsWritten()
{
    THousehold household;
    AddUsualFolders(household);
    const QString beispiel = QDir(household.Data).filePath(QStringLiteral("Beispiel"));
    // That user may open the database, but not read the one folder.
    TestRights::SetMode(household.Dir.path(), 0777);
    // SQLite writes its journal beside the database, so the folder above has to be writable as
    // well as the file.
    TestRights::SetMode(household.Database, 0666);
    // From here on the folder cannot be listed without special rights, while the other two stay
    // readable.
    TestRights::SetMode(beispiel, 0);
    // Gives the rights back on every way out, the skips included. It is declared after the
    // household and so runs before the temporary folder is removed, which could fail on a folder
    // without rights.
    const auto restore = qScopeGuard([&] { TestRights::SetMode(beispiel, 0755); });
    {
        // The block ends this object before the bytes are read and the program is started. Inside
        // it the test finds out what such a user may reach; the program gets that state from
        // StartWithoutRights instead.
        const TestRights::TWithoutRights user;
        if (!user.Active())
            QSKIP(qPrintable(user.WhyNot()));
        // A temporary folder or a build tree below root's home would make the run fail for another
        // reason than the one tested, hence the skips.
        if (!TestRights::MayEnter(household.Dir.path()))
            QSKIP("the temporary folder lies below one that only root may enter");
        if (!TestRights::MayRun(RPX_CONVERT_BINARY))
            QSKIP("rpx-convert lies below a folder that only root may enter");
    }
    const QByteArray before = FileBytes(household.Database);

    const TConvertRun run =
        RunConvert({"transfer-all", "--yes", household.Data, household.Database}, QString(),
                   TestRights::StartWithoutRights);
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    // The whole of stderr is this one line: no plan, no note and no hint at --map, since the
    // reading failed before the pairing could be shown.
    QCOMPARE(QString::fromUtf8(run.Err),
             QStringLiteral("Das Verzeichnis „%1“ kann nicht gelesen werden. Zugriff verweigert.\n")
                 .arg(beispiel));
    QVERIFY2(FileBytes(household.Database) == before, "nothing is written");
}

namespace {

// Stops the transfer at the row of Mustermann's second entry.
void StopAtSecondEntry(const THousehold &household)
{
    // In SQLite, ABORT undoes the failing statement and leaves the transaction open with its
    // earlier rows. Whether those rows stay is thus up to the program: transfer keeps them,
    // transfer-all takes them back.
    TRawConnection(household.Database)
        .Exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN"
                             " NEW.Bemerkung = 'M 2' BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"));
}

// %data: the data folder, %user: Mustermann's folder, %db: the database,
// %dir: the household's own folder.
QStringList Placed(QStringList arguments, const THousehold &household)
{
    // The list is a copy, so the arguments of the row stay as they are. The marks are replaced
    // inside a string too, which turns "%dir/fehlt/vorher.db" into a full path; no mark is the
    // beginning of another.
    arguments.replaceInStrings(QStringLiteral("%data"), household.Data);
    arguments.replaceInStrings(QStringLiteral("%user"),
                               QDir(household.Data).filePath(QStringLiteral("mustermann")));
    arguments.replaceInStrings(QStringLiteral("%db"), household.Database);
    arguments.replaceInStrings(QStringLiteral("%dir"), household.Dir.path());
    return arguments;
}

} // namespace

// The failures lie at different stages: before the question, at the backup and in the middle of
// the rows. Both commands go through the same three.
void tst_Household::stdoutStaysEmptyWhenItFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("stop");   // a row stops the transfer
    QTest::addColumn<QString>("err"); // contained in stderr

    QTest::newRow("transfer-all without a terminal and without --yes")
        << QStringList{"transfer-all", "%data", "%db"} << false << "Ohne Terminal";
    // The folder "fehlt" is not created, so the backup cannot be written and the transfer must not
    // begin without it.
    QTest::newRow("transfer-all with a backup into a missing folder")
        << QStringList{"transfer-all", "--yes", "--backup", "%dir/fehlt/vorher.db", "%data", "%db"}
        << false << "vorher.db";
    QTest::newRow("transfer-all stopped by a row")
        << QStringList{"transfer-all", "--yes", "%data", "%db"} << true << "abgelehnt";
    QTest::newRow("transfer without a terminal and without --yes")
        << QStringList{"transfer", "--user", "BN000001", "%user", "%db"} << false
        << "Ohne Terminal";
    QTest::newRow("transfer with a backup into a missing folder")
        << QStringList{"transfer", "--yes",    "--user",
                       "BN000001", "--backup", "%dir/fehlt/vorher.db",
                       "%user",    "%db"}
        << false << "vorher.db";
    QTest::newRow("transfer stopped by a row")
        << QStringList{"transfer", "--yes", "--user", "BN000001", "%user", "%db"} << true
        << "abgelehnt";
}

// stdout carries a command's result only: the plan and the question of
// transfer-all go to stderr, so a run that fails after them leaves it empty.
void tst_Household::stdoutStaysEmptyWhenItFails()
{
    // The columns name the expected text loosely, as the point here is the empty stdout.
    QFETCH(QStringList, arguments);
    QFETCH(bool, stop);
    QFETCH(QString, err);
    THousehold household;
    AddUsualFolders(household);
    if (stop)
        StopAtSecondEntry(household);
    // The program runs without a terminal, which is what the rows without --yes rely on.
    const TConvertRun run = RunConvert(Placed(arguments, household));
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.Err).contains(err), run.Err.constData());
}

// The same stop has different results: transfer keeps "M 1", the row before it, while transfer-all
// keeps none. The keys are listed alphabetically because QJsonObject::keys() returns them sorted.
void tst_Household::jsonAfterAStop_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("kept"); // rows that stay, and their ids in the report
    QTest::addColumn<QStringList>("users");

    QTest::newRow("transfer keeps the rows before the stop")
        << QStringList{"transfer", "--yes", "--user", "BN000001", "%user", "%db"}
        << QStringList{"error", "ids", "inserted", "skipped"} << 1 << QStringList();
    QTest::newRow("transfer-all keeps none, all or nothing")
        << QStringList{"transfer-all", "--yes", "%data", "%db"}
        << QStringList{"error", "ids", "inserted", "planned", "skipped", "users"} << 0
        << QStringList{"BN000002", "BN000003", "BN000001"};
}

// After a stop, both write the object their report has, with "error".
void tst_Household::jsonAfterAStop()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, keys);
    QFETCH(int, kept);
    QFETCH(QStringList, users);
    THousehold household;
    AddUsualFolders(household);
    StopAtSecondEntry(household);
    // Taken before the run so that the reported ids can be appended to it and compared with the
    // table.
    const QStringList before = household.PlanIds();
    const TConvertRun run =
        RunConvert(Placed(arguments, household) + QStringList{"--format", "json"});
    QCOMPARE(run.ExitCode, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.Out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Compares the whole list, so a key that is missing and one that is new both fail. A script
    // can rely on the same object after a stop as after a success.
    QCOMPARE(report.keys(), keys);
    const QJsonObject stop = report.value(u"error").toObject();
    QCOMPARE(stop.value(u"kind").toString(), QStringLiteral("database"));
    QVERIFY2(stop.value(u"message").toString().contains(u"abgelehnt"), run.Out.constData());
    QCOMPARE(report.value(u"inserted").toInt(), kept);
    QStringList ids;
    for (const QJsonValue &id : report.value(u"ids").toArray())
        ids << id.toString();
    // Proves the report in both directions: the ids it names are in the table, and no row was
    // added that it does not name.
    QCOMPARE(before + ids, household.PlanIds());
    QCOMPARE(ids.size(), kept);
    QStringList reported;
    // transfer has no "users", so the loop does not run and the list stays empty, as its row
    // expects. For transfer-all the users are still named after the stop, with 0 inserted, even
    // the two whose folders had been written in full.
    for (const QJsonValue &user : report.value(u"users").toArray()) {
        reported << user.toObject().value(u"user").toString();
        QCOMPARE(user.toObject().value(u"inserted").toInt(), 0);
    }
    QCOMPARE(reported, users);
}

// An empty string in a column matches any output, so a row checks the stream it is about.
void tst_Household::reportAndPlanLines_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out"); // contained in stdout
    QTest::addColumn<QString>("err"); // contained in stderr

    QTest::newRow("a dry run's lines per user say what would be inserted")
        << QStringList{"--dry-run"}
        << "Beispiel → „Beispiel“ (BN000003): würden eingefügt 4, "
           "ausgelassen 0\n"
        << "";
    QTest::newRow("a real run's lines per user say what was inserted")
        << QStringList{} << "Beispiel → „Beispiel“ (BN000003): eingefügt 4, ausgelassen 0\n"
        << "";
    // "Leer" goes to Mustermann through the map. An empty folder is no error, but the plan says
    // so, lest someone takes it for transferred.
    QTest::newRow("an empty folder's plan line says it has no entries")
        << QStringList{"--dry-run"} << ""
        << "Leer → „Mustermann“ (BN000001): keine Einträge\n";
    QTest::newRow("a hidden folder is named as left out") << QStringList{"--dry-run"} << ""
                                                          << ".Alt: ausgelassen (versteckt)\n";
    // After a real run the report also states the result of a check per folder, which a separate
    // check would otherwise have to give.
    QTest::newRow("a real run proves each folder")
        << QStringList{}
        << "Beispiel → „Beispiel“ (BN000003): Geprüft: jeder Eintrag der Liste steht in der "
           "Datenbank.\n"
        << "";
}

void tst_Household::reportAndPlanLines()
{
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    QFETCH(QString, err);
    THousehold household;
    AddUsualFolders(household);
    // The extras are there in every row, so the other rows also show that an empty and a hidden
    // folder do not disturb the transfer.
    QVERIFY(QDir(household.Data).mkdir(QStringLiteral("Leer")));
    // A copy put aside, which nothing pairs.
    household.AddFolder(QStringLiteral(".Alt"), QStringLiteral("A"), 2);
    // No user is called "Leer", so without this line the run would be refused. ".Alt" needs no
    // line, being hidden.
    const QString map = household.Write(QStringLiteral("zuordnung.txt"), "Leer;BN000001\n");
    const TConvertRun run = RunConvert(QStringList{"transfer-all", "--yes", "--map", map} +
                                       options + QStringList{household.Data, household.Database});
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(QString::fromUtf8(run.Out).contains(out), run.Out.constData());
    QVERIFY2(QString::fromUtf8(run.Err).contains(err), run.Err.constData());
}

// "kind" is the fixed word a script can decide on; "message" is the text for people, and the same
// text must appear on stderr in the trial run.
void tst_Household::everyRefusalInJsonAndTheTrialRunsPlanFirst_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // contained in the error's message and stderr
    QTest::addColumn<int>("exitCode");

    QTest::newRow("a folder that pairs with nobody")
        << "unpaired"
        << "pairing"
        << "Der Ordner „Otto“ gehört zu keinem Benutzer" << 1;
    QTest::newRow("a second run") << "twice"
                                  << "present"
                                  << "schon in der Datenbank" << 1;
    // "05.2016.rox" and "5.2016.rox" both read as May 2016. Taking both would bring its days in
    // twice.
    QTest::newRow("a month from two files")
        << "two files"
        << "duplicated-months"
        << "Beispiel: Die Tage von 05.2016 stehen zweimal in der Liste" << 1;
    QTest::newRow("a data folder without user folders") << "empty"
                                                        << "error"
                                                        << "gibt es keine Benutzerordner." << 1;
    // Someone who gives one user's folder instead of the folder above it is told which command
    // fits.
    QTest::newRow("a user folder given as the data folder")
        << "user folder"
        << "error"
        << "Übertragen Sie ihn mit „rpx-convert transfer“." << 1;
}

// Each refusal is one JSON object a script can read, and the file stays as
// it was. In text, a trial run prints the plan of the folders that pair
// before it names what it refuses, so that the map can be written from it.
void tst_Household::everyRefusalInJsonAndTheTrialRunsPlanFirst()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(int, exitCode);
    THousehold household;
    // A copy of the path, because one setup points the program at another folder than the
    // household's own.
    QString data = household.Data;
    if (setup == u"empty") {
        // Creates the data folder with nothing in it, so that the message is about missing user
        // folders and not about a missing data folder.
        QVERIFY(QDir().mkpath(data));
    } else if (setup == u"user folder") {
        AddUsualFolders(household);
        data = QDir(household.Data).filePath(QStringLiteral("Beispiel"));
    } else {
        AddUsualFolders(household);
    }
    if (setup == u"unpaired")
        household.AddFolder(QStringLiteral("Otto"), QStringLiteral("O"), 2);
    // A real transfer, done before the bytes are taken, so that its rows count as the state to be
    // kept.
    if (setup == u"twice")
        QCOMPARE(RunConvert({"transfer-all", "--yes", data, household.Database}).ExitCode, 0);
    if (setup == u"two files")
        QVERIFY(QFile::copy(QDir(data).filePath(QStringLiteral("Beispiel/05.2016.rox")),
                            QDir(data).filePath(QStringLiteral("Beispiel/5.2016.rox"))));
    const QByteArray before = FileBytes(household.Database);

    const TConvertRun json =
        RunConvert({"transfer-all", "--yes", "--format", "json", data, household.Database});
    QCOMPARE(json.ExitCode, exitCode);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.Out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject stop = report.value(u"error").toObject();
    QCOMPARE(stop.value(u"kind").toString(), kind);
    QVERIFY2(stop.value(u"message").toString().contains(message), json.Out.constData());
    // The default of -1 makes a missing "inserted" fail; with the usual default of 0 it would pass
    // unnoticed.
    QCOMPARE(report.value(u"inserted").toInt(-1), 0);
    QCOMPARE(FileBytes(household.Database), before);

    // Runs without --yes and without a terminal: a trial writes nothing, so it has no question to
    // ask.
    const TConvertRun trial = RunConvert({"transfer-all", "--dry-run", data, household.Database});
    QCOMPARE(trial.ExitCode, exitCode);
    // The refused trial leaves stdout empty too; its plan and its message are on stderr.
    QCOMPARE(trial.Out, QByteArray());
    const QString err = QString::fromUtf8(trial.Err);
    QVERIFY2(err.contains(message), trial.Err.constData());
    // In these two cases there is no folder that pairs, hence no plan to look for.
    if (setup != u"empty" && setup != u"user folder") {
        // Both are positions in the same text, so the comparison proves the order. The check for 0
        // or more is needed because a missing plan gives -1, which would be smaller than the
        // position of the message.
        const qsizetype plan = err.indexOf(QStringLiteral("Beispiel → „Beispiel“ (BN000003): "));
        QVERIFY2(plan >= 0 && plan < err.indexOf(message), trial.Err.constData());
    }
}

void tst_Household::answeringNoTransfersNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("transfer") << QStringList{"transfer", "--user", "BN000001", "%user", "%db"};
    QTest::newRow("transfer-all") << QStringList{"transfer-all", "%data", "%db"};
}

void tst_Household::answeringNoTransfersNothing()
{
    QFETCH(QStringList, arguments);
    THousehold household;
    AddUsualFolders(household);
    const QByteArray before = FileBytes(household.Database);
    // The rows carry no --yes, so the question is asked and gets its answer from here.
    const TConvertRun run = RunOnTerminal(Placed(arguments, household), "n\n");
    // Saying no is a choice and no failure, so the exit code is 0.
    QCOMPARE(run.ExitCode, 0);
    // The "n" after the question is the terminal's echo of the answer. As the text has to end
    // here, no report may follow.
    QVERIFY2(run.Out.endsWith("[j/N] n\nAbgebrochen. Es wurde nichts übertragen.\n"),
             run.Out.constData());
    QVERIFY2(FileBytes(household.Database) == before, "nothing is written");
}

void tst_Household::faultsOfTheMapNeedNoMapHint_data()
{
    // Kept as bytes, since a row may hold a file that is not valid UTF-8. "\xC4" opens a two-byte
    // character there, and the "n" after it cannot continue one.
    QTest::addColumn<QByteArray>("map");
    // "%map" stands for the path of the map, which is known once the household exists.
    QTest::addColumn<QString>("err"); // all of stderr

    QTest::newRow("a line without a separator")
        << QByteArray("mustermann BN000001\n")
        << "Zuordnungsdatei „%map“, Zeile 1: Erwartet wird „Ordnername;Benutzer_ID“.\n"
           "Es wurde nichts übertragen.\n";
    // Saved in the editor's Windows default: „Änna“ would name no folder.
    QTest::newRow("not UTF-8")
        << QByteArray("# Zuordnung\n\xC4nna;BN000001\n")
        << "Zuordnungsdatei „%map“, Zeile 2: Die Zuordnungsdatei ist nicht in UTF-8 geschrieben. "
           "Speichern Sie sie im Editor als UTF-8.\nEs wurde nichts übertragen.\n";
    QTest::newRow("a folder named twice")
        << QByteArray("Beispiel;BN000003\nBeispiel;BN000001\n")
        << "Zuordnungsdatei „%map“, Zeile 2: Der Ordner „Beispiel“ steht schon in Zeile 1.\n"
           "Es wurde nichts übertragen.\n";
    // A fault that the map alone does not show: its form is right, and it takes the database to
    // tell that the user does not exist.
    QTest::newRow("an id the database does not have")
        << QByteArray("Beispiel;BN000042\n")
        << "Zuordnungsdatei „%map“, Zeile 1: Den Benutzer „BN000042“ gibt es in der Datenbank "
           "nicht.\nEs wurde nichts übertragen.\n";
}

// A fault of the map is mended in the map: the hint to use --map is for
// folders that names do not pair.
void tst_Household::faultsOfTheMapNeedNoMapHint()
{
    QFETCH(QByteArray, map);
    QFETCH(QString, err);
    THousehold household;
    AddUsualFolders(household);
    const QString file = household.Write(QStringLiteral("zuordnung.txt"), map);
    const TConvertRun run =
        RunConvert({"transfer-all", "--yes", "--map", file, household.Data, household.Database});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    // Compared in full and not with contains, as a hint at --map after these lines is just what
    // must not appear.
    QCOMPARE(QString::fromUtf8(run.Err), QString(err).replace(QStringLiteral("%map"), file));
}

// The plan and the reader's notes follow the folders in German order:
// „Öztürk“ after „Otto“, not after „Thür“.
void tst_Household::planAndNotesInGermanOrder()
{
    // Leaves out the usual folders, so that stderr holds the lines of the three names alone.
    THousehold household;
    // The users, and below them the folders, are added in an order that is not the expected one,
    // so the right result cannot come from the order of creation.
    TRawConnection(household.Database)
        .Exec(
            QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) VALUES"
                           " ('BN000011', 'Thür'), ('BN000012', 'Öztürk'), ('BN000013', 'Otto')"));
    for (const QString &name :
         {QStringLiteral("Thür"), QStringLiteral("Öztürk"), QStringLiteral("Otto")}) {
        // One entry gives each folder a line in the plan, and the file below gives it a note.
        household.AddFolder(name, name, 1);
        // A name that reads as no month: a note for each folder.
        TestFiles::WriteMonthFile(QDir(household.Data).filePath(name),
                                  QStringLiteral("notizen.rox"), {TestFiles::Day("x")});
    }
    const TConvertRun run =
        RunConvert({"transfer-all", "--yes", "--dry-run", household.Data, household.Database});
    QCOMPARE(run.ExitCode, 0);
    QStringList plan;
    QStringList notes;
    for (const QString &line : QString::fromUtf8(run.Err).split(u'\n', Qt::SkipEmptyParts)) {
        // Takes the first word and cuts it at a colon, so "Otto → ..." and "Otto: ..." both give
        // "Otto". This works because none of the three names has a blank in it.
        const QString folder = line.section(u' ', 0, 0).section(u':', 0, 0);
        (line.contains(u'→') ? plan : notes) << folder;
    }
    // By code point "Ö" comes after "T", so a plain comparison would put "Öztürk" last.
    const QStringList order{"Otto", "Öztürk", "Thür"};
    QCOMPARE(plan, order);
    QCOMPARE(notes, order);
}

// Without a trigger the earlier folders go in and have to be taken back; with it, a row fails
// before the faulty file is reached, and the reading error must still be the one reported.
void tst_Household::aReadingErrorComesBeforeAnythingElse_data()
{
    QTest::addColumn<QString>("refused"); // the Bemerkung of a row the database refuses

    QTest::newRow("the folders before the one that cannot be read are taken back") << QString();
    // "G 1" is the first entry of the first folder, so the database refuses a row as early as
    // possible.
    QTest::newRow("a row refused in an earlier folder waits for the reading error")
        << QStringLiteral("G 1");
}

// The folders are written while the later ones are read; still, a folder
// that cannot be read ends the run as if nothing had been written, before
// the plan and before the error of any row.
void tst_Household::aReadingErrorComesBeforeAnythingElse()
{
    QFETCH(QString, refused);
    THousehold household;
    AddUsualFolders(household);
    // "mustermann" comes last; its June has a line of one field.
    TestFiles::Write(QDir(household.Data).filePath(QStringLiteral("mustermann/06.2016.rox")),
                     TestFiles::MonthHead() + "kaputt\r\n");
    // The row without a refused entry passes a null string, and no trigger is created.
    if (!refused.isEmpty())
        TRawConnection(household.Database)
            .Exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN"
                                 " NEW.Bemerkung = '%1' BEGIN SELECT RAISE(ABORT, 'abgelehnt');"
                                 " END")
                      .arg(refused));
    // Taken after the trigger, which is itself a change to the file.
    const QByteArray before = FileBytes(household.Database);

    const TConvertRun run =
        RunConvert({"transfer-all", "--yes", household.Data, household.Database});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    const QString err = QString::fromUtf8(run.Err);
    QVERIFY2(err.contains(u"„mustermann“") && err.contains(u"06.2016.rox"), run.Err.constData());
    // Neither the refused row nor a plan may show. A plan would suggest that the transfer had got
    // past the reading.
    QVERIFY2(!err.contains(u"abgelehnt") && !err.contains(u"davon schon vorhanden"),
             run.Err.constData());
    QVERIFY2(FileBytes(household.Database) == before, "nothing is written");
}

// Moves one existing row closer to the folder's entries step by step: another year, another day of
// the same month, the same day with another text, and at last the entry itself. Just the last one
// counts as present.
void tst_Household::rowsTheUsersHaveAlready_data()
{
    // Four SQL values, separated by commas and put into the INSERT as they stand, which is why the
    // Bemerkung has its quotes.
    QTest::addColumn<QString>("row"); // a row of Mustermann's: Jahr, Monat, Tag, Bemerkung
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown"); // in stderr

    QTest::newRow("in other months")
        << "2015, 5, 1, 'M 1'" << 0
        << "mustermann → „Mustermann“ (BN000001): 3 Einträge, davon schon vorhanden: 0\n";
    QTest::newRow("in a month of the folder, on another day")
        << "2016, 5, 20, 'M 1'" << 0
        << "mustermann → „Mustermann“ (BN000001): 3 Einträge, davon schon vorhanden: 0\n";
    QTest::newRow("on an entry's day, with another Bemerkung")
        << "2016, 5, 2, 'anders'" << 0
        << "mustermann → „Mustermann“ (BN000001): 3 Einträge, davon schon vorhanden: 0\n";
    // Equal in all fields to the second entry, "M 2" of 02.05.2016. One match among three is
    // enough to refuse the run for the whole household.
    QTest::newRow("the entry itself")
        << "2016, 5, 2, 'M 2'" << 1
        << "„Mustermann“ (BN000001) hat 1 von 3 Einträgen schon in der Datenbank.";
}

// Whether the users' rows lie on other days or on their entries' days, the
// plan counts what is there, and the run writes all of it or nothing.
void tst_Household::rowsTheUsersHaveAlready()
{
    QFETCH(QString, row);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    THousehold household;
    AddUsualFolders(household);
    // section() cuts the column at its commas: "2016, 5, 20, 'M 1'" gives the year, the month, the
    // day and the rest as Bemerkung. %4 takes six values at once, from Schicht to Stunden; they
    // equal those of the folders' entries, so that the row differs by the column alone.
    TRawConnection(household.Database)
        .Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag,"
                             " Schicht, Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden,"
                             " Bemerkung) VALUES ('PL000900', 'BN000001', %1, %2, %3, %4, %5)")
                  .arg(row.section(u',', 0, 0), row.section(u',', 1, 1), row.section(u',', 2, 2),
                       QStringLiteral("'Früh', '06:00-14:00', '', '0:30', 'Station 3', '7,5'"),
                       row.section(u',', 3).trimmed()));
    const QStringList before = household.PlanIds();
    const QByteArray bytes = FileBytes(household.Database);

    const TConvertRun run =
        RunConvert({"transfer-all", "--yes", household.Data, household.Database});
    QCOMPARE(run.ExitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.Err).contains(shown), run.Err.constData());
    // In the refused case the existing row stays as the single one of its kind, and there are no
    // new ids to compare.
    if (exitCode != 0) {
        QVERIFY2(FileBytes(household.Database) == bytes, "nothing is written");
        return;
    }
    QStringList added;
    // The inserted row has the id PL000900, so numbering goes on at 901 and the nine entries end
    // at 909. Counting the rows instead of taking the highest id would give other numbers. arg()
    // pads to six digits with zeros: PL000901.
    for (int id = 901; id <= 909; ++id)
        added << QStringLiteral("PL%1").arg(id, 6, 10, QChar(u'0'));
    QCOMPARE(household.PlanIds(), before + added);
    // A row of 2016 that was there before comes first in the list, so the last three are compared.
    // For the row of 2015, which Remarks leaves out, they are the whole list.
    QCOMPARE(household.Remarks("BN000001").mid(household.Remarks("BN000001").size() - 3),
             Numbered("M", 3));
}

// Needs no display: the tests start a command line program and use files and SQLite. The moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_Household)
#include "tst_household.moc"
