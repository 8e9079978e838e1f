// The household engine in-process: what the data folder holds and how it
// pairs, the plan's counts, the guard under the write lock, and that a
// reading error, a changed database or a cancel leave the file as it was.
#include "HouseholdFixture.h"
#include "MonthFileFixtures.h"
#include "PlanFixtures.h"
#include "SqlTestSupport.h"
#include "Unit_SQL_Utils.h"
#include "household/FolderMap.h"
#include "household/HouseholdFolders.h"
#include "household/HouseholdTransfer.h"
#include "sqlite/SqliteDatabase.h"
#include "texts/RpxErrors.h"
#include "transfer/TransferGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using TestFiles::FileBytes;

namespace {

// A data folder beside the sample database (users Mustermann BN000001,
// Größer BN000002, Beispiel BN000003).
struct TDataFolder : TestFiles::THouseholdFixture
{
    // Creates the folder empty, so a test that adds nothing has a data folder without sub-folders.
    TDataFolder() { QDir().mkpath(Data); }

    // Makes a symbolic link called name in the data folder. The target need not exist, which the
    // dangling and looping shapes rely on. A failed QVERIFY returns from this helper only; the
    // test goes on but counts as failed.
    void Link(const QString &name, const QString &target) const
    {
        QVERIFY(QFile::link(target, QDir(Data).filePath(name)));
    }

    // Takes the path a run takes before any transfer: list the data folder, read the users, pair
    // them by name or by map. It gives the household that TransferHousehold and PlanHousehold work
    // on.
    THousehold Paired(const QList<TFolderMapLine> &map = {}) const
    {
        // Lives only for this call, so the tests open their own connection afterwards.
        TSqliteDatabase connection(Database);
        const THouseholdPairing pairing =
            PairHousehold(Data, ListDataFolder(Data), ReadUsers(connection), map);
        // QVERIFY cannot leave a function that returns a value, so a refusal is thrown. It is no
        // ERpxError, so it cannot pass for an error of the engine.
        if (!pairing.Refusals.isEmpty())
            throw std::runtime_error("refused");
        return pairing.Household;
    }

    // Counts through a connection of its own, so it sees what has been committed and not what a
    // running transfer still holds.
    int Rows() const
    {
        return int(SqlTest::TRawConnection(Database)
                       .Rows(QStringLiteral("SELECT Plan_ID FROM tab_plan"))
                       .size());
    }
};

// The three folders of the usual household: 3, 2 and 4 entries.
void AddUsualFolders(const TDataFolder &data)
{
    // Together 9 entries, the total the tests expect. The letter starts the remarks ("B 1", "B
    // 2"), by which other tests pick out one row. The folders are added in another order than the
    // engine's, which is Beispiel, Größer, Mustermann.
    data.AddFolder(QStringLiteral("Mustermann"), QStringLiteral("M"), 3);
    data.AddFolder(QStringLiteral("Größer"), QStringLiteral("G"), 2);
    data.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 4);
}

// Gives the message of an ERpxError, or an empty text when run succeeds. Callers look for a
// non-empty fragment, so a missing error fails them too. Other exceptions pass through and end the
// test.
QString ErrorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const ERpxError &error) {
        return error.Message();
    }
    return QString();
}

// Leaves the transfer options at their defaults, under which entries already present are refused;
// a test that wants them skipped sets SkipExisting itself.
THouseholdOptions GermanOptions()
{
    THouseholdOptions options;
    options.Settings = GermanRegionalSettings();
    return options;
}

// Keeps the order of the pairs, so comparing the names also checks the order in which folders are
// processed.
QStringList FolderNames(const QList<TFolderPair> &pairs)
{
    QStringList names;
    for (const TFolderPair &pair : pairs)
        names << pair.Folder;
    return names;
}

} // namespace

// The tests follow a run from listing and pairing through plan, guard and writing to the proof.
// They share no state: each row builds its own folder and, where needed, its own database. Runs
// that must fail compare the database file's bytes before and after.
class tst_HouseholdEngine : public QObject
{
    Q_OBJECT
private slots:
    void everyEntryOfTheDataFolderIsAccountedFor_data();
    void everyEntryOfTheDataFolderIsAccountedFor();
    void faultsOfTheDataFolderStopBeforeReading_data();
    void faultsOfTheDataFolderStopBeforeReading();
    void mapFileFaults_data();
    void mapFileFaults();
    void planCountsWhatIsThere();
    void writesAllWithProgress_data();
    void writesAllWithProgress();
    void guardUnderTheLock_data();
    void guardUnderTheLock();
    void aReadingErrorAfterWrittenFoldersKeepsNothing();
    void aCancelBeforeTheCommitKeepsNothing_data();
    void aCancelBeforeTheCommitKeepsNothing();
    void theProofNamesWhatTheRowsLack_data();
    void theProofNamesWhatTheRowsLack();
};

// The shape is a keyword that the test reads: its start says whether Mustermann's folder is
// hidden, its end whether a map names it.
void tst_HouseholdEngine::everyEntryOfTheDataFolderIsAccountedFor_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("paired");
    QTest::addColumn<QStringList>("hiddenLeftOut");

    QTest::newRow("plain folders")
        << "" << QStringList{"Beispiel", "Größer", "Mustermann"} << QStringList{};
    QTest::newRow("a hidden folder is left out")
        << "hidden" << QStringList{"Beispiel", "Größer"} << QStringList{".Mustermann"};
    // A hidden folder is skipped only while nothing names it; a map line brings it back. Its
    // leading dot sorts it before the letters.
    QTest::newRow("a map pairs a hidden folder")
        << "hidden mapped" << QStringList{".Mustermann", "Beispiel", "Größer"} << QStringList{};
    QTest::newRow("a link to a folder is that folder")
        << "link" << QStringList{"Beispiel", "Größer", "Mustermann"} << QStringList{};
}

void tst_HouseholdEngine::everyEntryOfTheDataFolderIsAccountedFor()
{
    QFETCH(QString, shape);
    QFETCH(QStringList, paired);
    QFETCH(QStringList, hiddenLeftOut);

    TDataFolder data;
    data.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 4);
    data.AddFolder(QStringLiteral("Größer"), QStringLiteral("G"), 2);
    QList<TFolderMapLine> map;
    // Covers both hidden shapes; the mapped one only adds the map line.
    if (shape.startsWith(u"hidden")) {
        data.AddFolder(QStringLiteral(".Mustermann"), QStringLiteral("M"), 3);
        if (shape.endsWith(u"mapped"))
            map << TFolderMapLine{QStringLiteral(".Mustermann"), QStringLiteral("BN000001"), 1};
    } else if (shape == u"link") {
        // The folder lives outside the data folder; only the link is in it.
        QTemporaryDir elsewhere;
        // The temporary directory deletes itself at the end of this block, so the transfer through
        // the link has to happen inside it.
        const QString target = elsewhere.filePath(QStringLiteral("irgendwo"));
        QVERIFY(QDir().mkpath(target));
        TestFiles::WriteMonthFile(target, QStringLiteral("05.2016.rox"),
                                  {TestFiles::Day(QStringLiteral("Früh"), QStringLiteral("M 1"))});
        data.Link(QStringLiteral("Mustermann"), target);
        const THousehold household = data.Paired();
        QCOMPARE(FolderNames(household.Pairs), paired);
        THouseholdReport report;
        TSqliteDatabase connection(data.Database);
        // No plan from a question is passed and no callbacks are set. The transfer shows that the
        // link is followed when reading, not only when listing.
        TransferHousehold(household, connection, GermanOptions(), nullptr, {}, report);
        // Four entries of Beispiel, two of Größer and the single one behind the link.
        QCOMPARE(report.Inserted, 7);
        // Nothing is hidden in this shape, so the check of the left-out folders below is not
        // needed.
        return;
    } else {
        data.AddFolder(QStringLiteral("Mustermann"), QStringLiteral("M"), 3);
    }
    const THousehold household = data.Paired(map);
    QCOMPARE(FolderNames(household.Pairs), paired);
    QStringList hidden;
    for (const TLeftOutFolder &folder : household.LeftOut) {
        // The reason is checked for each folder, so one left out on other grounds cannot pass by
        // its name alone.
        QCOMPARE(folder.Reason, TLeftOutReason::Hidden);
        hidden << folder.Folder;
    }
    QCOMPARE(hidden, hiddenLeftOut);
}

// The expected text is a fragment of the message, enough to tell one fault from another.
void tst_HouseholdEngine::faultsOfTheDataFolderStopBeforeReading_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("expected");

    // No branch of the test matches this shape, so the data folder stays as the fixture made it:
    // empty.
    QTest::newRow("no sub-folder") << "empty"
                                   << "gibt es keine Benutzerordner.";
    // Month files directly in the data folder mean it belongs to one user, so the message must
    // point to the command for a single folder.
    QTest::newRow("month files of its own") << "user folder"
                                            << "„rpx-convert transfer“";
    QTest::newRow("a dangling link") << "dangling"
                                     << "das es nicht gibt.";
    QTest::newRow("a looping link") << "loop"
                                    << "im Kreis";
    QTest::newRow("one folder under two names") << "twice"
                                                << "sind derselbe Ordner";
}

void tst_HouseholdEngine::faultsOfTheDataFolderStopBeforeReading()
{
    QFETCH(QString, shape);
    QFETCH(QString, expected);

    TDataFolder data;
    if (shape == u"user folder")
        TestFiles::WriteMonthFile(data.Data, QStringLiteral("05.2016.rox"),
                                  {TestFiles::Day(QStringLiteral("Früh"))});
    // Nothing creates "fort", so the link leads nowhere. Beispiel is a proper folder, which shows
    // that one bad entry is enough to stop the run.
    if (shape == u"dangling") {
        data.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 1);
        data.Link(QStringLiteral("Mustermann"), data.Dir.filePath(QStringLiteral("fort")));
    }
    if (shape == u"loop") {
        data.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 1);
        // Mustermann leads to Otto and Otto back to Mustermann, so following either never reaches
        // a folder.
        data.Link(QStringLiteral("Mustermann"), QDir(data.Data).filePath(QStringLiteral("Otto")));
        data.Link(QStringLiteral("Otto"), QDir(data.Data).filePath(QStringLiteral("Mustermann")));
    }
    // The link leads to its neighbour Beispiel. Accepted as two folders, the same entries would be
    // read twice and could go to two users.
    if (shape == u"twice") {
        data.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 1);
        data.Link(QStringLiteral("Mustermann"),
                  QDir(data.Data).filePath(QStringLiteral("Beispiel")));
    }
    // Only the listing runs: no database is opened and no pairing is made, so the fault must be
    // found from the folder's entries alone.
    const QString message = ErrorOf([&data] { ListDataFolder(data.Data); });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The closing sentence is required for the three faults of links only; the messages for an
    // empty folder and for a user folder are exempt.
    if (shape != u"empty" && shape != u"user folder")
        QVERIFY2(message.endsWith(QStringLiteral("Es wurde nichts übertragen.")),
                 qPrintable(message));
}

void tst_HouseholdEngine::mapFileFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Windows-1252") << QByteArray("# Zuordnung\n\xC4nna;BN000001\n")
                                  << "Zeile 2: Die Zuordnungsdatei ist nicht in UTF-8";
    QTest::newRow("no separator") << QByteArray("Anna BN000001\n")
                                  << "Zeile 1: Erwartet wird „Ordnername;Benutzer_ID“.";
}

void tst_HouseholdEngine::mapFileFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("map.txt"));
    TestFiles::Write(map, bytes);
    // The map is read without a data folder or a database, so these faults depend on the file's
    // bytes alone.
    const QString message = ErrorOf([&map] { ReadFolderMap(map); });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The line break is part of the check: the closing sentence stands on a line of its own.
    QVERIFY2(message.endsWith(QStringLiteral("\nEs wurde nichts übertragen.")),
             qPrintable(message));
}

// Fills the database with one transfer, then plans the same household twice: once with present
// entries allowed and once guarded.
void tst_HouseholdEngine::planCountsWhatIsThere()
{
    TDataFolder data;
    AddUsualFolders(data);
    const THousehold household = data.Paired();
    {
        // The inner block closes this connection before the plans are made, so they read what was
        // really stored.
        TSqliteDatabase connection(data.Database);
        THouseholdReport report;
        THouseholdOptions options = GermanOptions();
        TransferHousehold(household, connection, options, nullptr, {}, report);
        QCOMPARE(report.Inserted, 9);
    }
    // A second plan finds every entry there; guarded, it is refused.
    TSqliteDatabase connection(data.Database);
    THouseholdOptions options = GermanOptions();
    // With this set, present entries are counted; without it the same plan throws, as the second
    // half of the test shows.
    options.Transfer.SkipExisting = true;
    const QList<TFolderPlan> plan = PlanHousehold(household, connection, options);
    QCOMPARE(plan.size(), 3);
    for (const TFolderPlan &folder : plan)
        QCOMPARE(folder.Present, folder.Entries);
    // Entries counts all that was read, the present ones included, so the total is 9 although
    // nothing is left to write.
    QCOMPARE(EntriesOf(plan), 9);
    try {
        PlanHousehold(household, connection, GermanOptions());
        // Reached only if no exception came. Any type other than EHouseholdPresentError also fails
        // the test, as nothing here catches it.
        QFAIL("a guarded plan with present entries went through");
    } catch (const EHouseholdPresentError &error) {
        // One line for each of the three folders, and the sum over all of them.
        QCOMPARE(error.Lines().size(), 3);
        QCOMPARE(error.Present(), 9);
    }
}

// The progress column lists the folder numbers that the callback receives, in order; an empty list
// means it is not called at all.
void tst_HouseholdEngine::writesAllWithProgress_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("secondRun");
    QTest::addColumn<QList<qsizetype>>("progress");

    // Writing while reading shows the progress only after a question; a
    // plan read first always does.
    QTest::newRow("first run, nobody asked") << false << false << QList<qsizetype>{};
    // One call for each folder and a closing one that repeats the last number.
    QTest::newRow("first run, asked") << true << false << QList<qsizetype>{1, 2, 3, 3};
    QTest::newRow("rows there, nobody asked") << false << true << QList<qsizetype>{1, 2, 3, 3};
}

// Runs the three ways a transfer can go and checks that each writes the same 9 entries, while the
// calls to Progress and Planned differ.
void tst_HouseholdEngine::writesAllWithProgress()
{
    QFETCH(bool, asked);
    QFETCH(bool, secondRun);
    QFETCH(QList<qsizetype>, progress);

    TDataFolder data;
    AddUsualFolders(data);
    const THousehold household = data.Paired();
    THouseholdOptions options = GermanOptions();
    // The extra row is for 30 May, a day on which none of Mustermann's entries falls. It makes the
    // engine read the plan first without setting off the guard.
    if (secondRun) {
        // Another month of Mustermann's: the days have rows, so the plan
        // reads first.
        SqlTest::TRawConnection(data.Database)
            .Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag)"
                                 " VALUES ('PL900000', 'BN000001', 2016, 5, 30)"));
    }
    // Taken after the extra row, so the difference at the end is what the transfer wrote, whatever
    // the sample database holds.
    const int rowsBefore = data.Rows();
    TSqliteDatabase connection(data.Database);
    QList<TFolderPlan> plan;
    if (asked)
        plan = PlanHousehold(household, connection, options);
    QList<qsizetype> seen;
    // Below any count, so that a first call with 0 entries passes the check for a value that does
    // not fall.
    qsizetype lastEntries = -1;
    THouseholdCallbacks callbacks;
    // A failed check leaves only the lambda and marks the test as failed; the transfer itself runs
    // on. The captured variables outlive the call, as they are locals of this test.
    callbacks.Progress = [&](qsizetype folder, qsizetype folders, qsizetype entries) {
        QCOMPARE(folders, 3);
        QVERIFY(entries >= lastEntries);
        lastEntries = entries;
        seen << folder;
    };
    bool planned = false;
    callbacks.Planned = [&planned](const QList<TFolderPlan> &) { planned = true; };
    THouseholdReport report;
    // The null pointer, not an empty list, tells the engine that nobody was asked.
    TransferHousehold(household, connection, options, asked ? &plan : nullptr, callbacks, report);
    QCOMPARE(seen, progress);
    // Planned is called only when the engine makes the plan itself; a caller who passes one in
    // knows it already.
    QCOMPARE(planned, !asked);
    QCOMPARE(report.Inserted, 9);
    QCOMPARE(report.Users.size(), 3);
    QCOMPARE(data.Rows(), rowsBefore + 9);
}

void tst_HouseholdEngine::guardUnderTheLock_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("asked before the rows came")
        << true << "Die Datenbank wurde seit der Frage verändert.";
    QTest::newRow("nobody asked") << false << "schon in der Datenbank.";
}

// Changes the database between question and transfer. Entries that turn up in between must stop
// the run, with a message that depends on whether the caller had asked.
void tst_HouseholdEngine::guardUnderTheLock()
{
    QFETCH(bool, asked);
    QFETCH(QString, expected);

    TDataFolder data;
    AddUsualFolders(data);
    const THousehold household = data.Paired();
    // The plan is made in both rows but handed over only in the asked one, so the two runs differ
    // in nothing else.
    QList<TFolderPlan> plan;
    {
        TSqliteDatabase connection(data.Database);
        plan = PlanHousehold(household, connection, GermanOptions());
    }
    // Another writer brings Beispiel's first entry after the question.
    SqlTest::TRawConnection(data.Database)
        .Exec(QStringLiteral(
            "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
            " Pausen, Taetigkeit, Stunden, Bemerkung) VALUES ('PL900000', 'BN000003', 2016, 5,"
            " 1, 'Früh', '06:00-14:00', '0:30', 'Station 3', '7,5', 'B 1')"));
    // Taken after the foreign row is in, so the comparison at the end concerns the engine's run
    // alone.
    const QByteArray before = FileBytes(data.Database);
    TSqliteDatabase connection(data.Database);
    THouseholdReport report;
    const QString message = ErrorOf([&] {
        TransferHousehold(household, connection, GermanOptions(), asked ? &plan : nullptr, {},
                          report);
    });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The message must name the folder concerned, not only say that something is there.
    QVERIFY2(message.contains(u"Beispiel"), qPrintable(message));
    // The report is filled by reference, so it can be read even though the call ended in an
    // exception.
    QVERIFY(!report.Writing);
    // Comparing the bytes and not the rows also catches a change outside tab_plan.
    QCOMPARE(FileBytes(data.Database), before);
}

// On a first run that nobody asked about, the engine writes while it reads. Beispiel and Größer, 6
// entries, are therefore written before Mustermann's faulty file is met, and all of it has to be
// taken back.
void tst_HouseholdEngine::aReadingErrorAfterWrittenFoldersKeepsNothing()
{
    TDataFolder data;
    AddUsualFolders(data);
    // The last folder in German order cannot be read: a short day line.
    TestFiles::Write(QDir(data.Data).filePath(QStringLiteral("Mustermann/06.2016.rox")),
                     TestFiles::MonthText({QStringLiteral("0,\"Früh\"")}).toUtf8());
    // Pairing goes by folder names and does not trip over the faulty file; the error comes only in
    // the transfer.
    const THousehold household = data.Paired();
    const QByteArray before = FileBytes(data.Database);
    TSqliteDatabase connection(data.Database);
    THouseholdReport report;
    QStringList notesFrom;
    THouseholdCallbacks callbacks;
    callbacks.Note = [&notesFrom](const QString &folder, const TReadingNote &) {
        notesFrom << folder;
    };
    const QString message = ErrorOf([&] {
        TransferHousehold(household, connection, GermanOptions(), nullptr, callbacks, report);
    });
    // With three folders in one run, the message has to say whose file is at fault.
    QVERIFY2(message.contains(u"Mustermann"), qPrintable(message));
    QVERIFY(!report.Writing);
    QCOMPARE(FileBytes(data.Database), before);
}

// Gives a row to each question the engine asks, so a cancel is tried at every point where it can
// be honoured.
void tst_HouseholdEngine::aCancelBeforeTheCommitKeepsNothing_data()
{
    QTest::addColumn<int>("cancelAtCall");
    QTest::addColumn<bool>("secondRun");
    // Whether the plan was out (Planned) when the cancel came.
    QTest::addColumn<bool>("planTold");

    // The engine asks before each folder is written and once before the
    // commit: three folders, four questions. Where the plan is read first,
    // under the write lock, it asks before each folder is read for it too:
    // three more, before the plan is out.
    for (int call = 1; call <= 4; ++call)
        QTest::addRow("writing while reading, question %d", call) << call << false << (call == 4);
    // The 7 questions are 3 for reading, 3 for writing and 1 before the commit. In both ways of
    // running, Planned comes between the third and the fourth question, hence the two conditions.
    for (int call = 1; call <= 7; ++call)
        QTest::addRow("plan read first, question %d", call) << call << true << (call > 3);
}

void tst_HouseholdEngine::aCancelBeforeTheCommitKeepsNothing()
{
    QFETCH(int, cancelAtCall);
    QFETCH(bool, secondRun);
    QFETCH(bool, planTold);

    TDataFolder data;
    AddUsualFolders(data);
    if (secondRun)
        SqlTest::TRawConnection(data.Database)
            .Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag)"
                                 " VALUES ('PL900000', 'BN000001', 2016, 5, 30)"));
    const THousehold household = data.Paired();
    const QByteArray before = FileBytes(data.Database);
    TSqliteDatabase connection(data.Database);
    int calls = 0;
    THouseholdCallbacks callbacks;
    // Counts the questions and says yes to exactly one. It would say no again afterwards, so an
    // engine that asked on after the yes would show in the count below.
    callbacks.Cancelled = [&calls, cancelAtCall] { return ++calls == cancelAtCall; };
    bool planned = false;
    callbacks.Planned = [&planned](const QList<TFolderPlan> &) { planned = true; };
    THouseholdReport report;
    // A cancel arrives as an exception of its own type, so a caller can tell it from a failure.
    try {
        TransferHousehold(household, connection, GermanOptions(), nullptr, callbacks, report);
        QFAIL("the cancel was not honoured");
    } catch (const EHouseholdCancelled &error) {
        QCOMPARE(error.Message(), QStringLiteral("Abgebrochen. Es wurde nichts übertragen."));
    }
    // Equal only if the engine reached the wanted question and asked no further one.
    QCOMPARE(calls, cancelAtCall);
    QCOMPARE(planned, planTold);
    // At the last question all 9 entries have been written but not committed, so this row shows
    // that the rollback covers every folder.
    QCOMPARE(FileBytes(data.Database), before);
}

void tst_HouseholdEngine::theProofNamesWhatTheRowsLack_data()
{
    QTest::addColumn<QString>("trigger"); // run on each insert, or none
    QTest::addColumn<QString>("missing"); // Beispiel's, as the proof names them
    QTest::addColumn<QString>("doubled");

    QTest::newRow("every row there") << ""
                                     << ""
                                     << "";
    // A trigger of the database swallows or copies a row behind our back.
    QTest::newRow("a row taken away") << "DELETE FROM tab_plan WHERE Bemerkung = 'B 2';"
                                      << "2016-05-02 Früh 1"
                                      << "";
    // The copy gets the id of the original with an X in front. That keeps the key distinct, and
    // the trigger's WHEN clause skips such ids, so a copy is not copied again. Only the entry with
    // the remark "B 3" is concerned.
    QTest::newRow("a row copied")
        << "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
           " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) SELECT 'X' || NEW.Plan_ID,"
           " NEW.Benutzer_ID, NEW.Jahr, NEW.Monat, NEW.Tag, NEW.Schicht, NEW.Dienstzeit1,"
           " NEW.Dienstzeit2, NEW.Pausen, NEW.Taetigkeit, NEW.Stunden, NEW.Bemerkung"
           " WHERE NEW.Bemerkung = 'B 3';"
        << ""
        << "2016-05-03 Früh 1";
}

// The proof reads the rows back after writing and compares them with the entries. The triggers
// change rows without any SQL error, so only this comparison can notice it.
void tst_HouseholdEngine::theProofNamesWhatTheRowsLack()
{
    QFETCH(QString, trigger);
    QFETCH(QString, missing);
    QFETCH(QString, doubled);

    TDataFolder data;
    AddUsualFolders(data);
    // The trigger must exist before the transfer. In its text the percent sign of 'X%' is followed
    // by a quote and so is no marker; arg fills only %1.
    if (!trigger.isEmpty())
        SqlTest::TRawConnection(data.Database)
            .Exec(QStringLiteral("CREATE TRIGGER behind AFTER INSERT ON tab_plan WHEN"
                                 " NEW.Plan_ID NOT LIKE 'X%' BEGIN %1 END")
                      .arg(trigger));
    TSqliteDatabase connection(data.Database);
    THouseholdReport report;
    // The transfer returns normally even when the proof finds a difference; the result is in the
    // report, not in an exception.
    TransferHousehold(data.Paired(), connection, GermanOptions(), nullptr, {}, report);
    // An empty text says that the proof could be carried out. Rows that lack or repeat are no
    // error of this kind and appear in Proof.
    QCOMPARE(report.ProofError, QString());
    QCOMPARE(report.Proof.size(), 3);
    // An empty list joins to an empty text, which matches the rows that expect nothing.
    const auto named = [](const QList<TProofEntry> &entries) {
        return SqlTest::ProofEntryNames(entries).join(u", ");
    };
    // The const view keeps the range loop from detaching, and so copying, the shared Qt list.
    for (const TUserProof &proof : std::as_const(report.Proof)) {
        // The triggers touch only Beispiel's remarks, so the proofs of the two other users must
        // hold in every row.
        const bool beispiel = proof.Folder == u"Beispiel";
        QCOMPARE(named(proof.Missing), beispiel ? missing : QString());
        QCOMPARE(named(proof.Doubled), beispiel ? doubled : QString());
        // Holds is false for a missing row as well as for a doubled one.
        QCOMPARE(proof.Holds(), !beispiel || trigger.isEmpty());
    }
    // In words, as both fronts show it.
    const TUserProof &beispiel = report.Proof.first();
    // Beispiel comes first in the engine's order; this check guards the text comparisons below,
    // which depend on it.
    QCOMPARE(beispiel.Folder, QStringLiteral("Beispiel"));
    // The same entry that the proof names "2016-05-02 Früh 1" is shown to the user with a German
    // date and without the number.
    if (!missing.isEmpty())
        QCOMPARE(ProofText(beispiel),
                 QStringLiteral("Geprüft: In der Datenbank fehlen Einträge der "
                                "Liste: 02.05.2016 Früh."));
    if (trigger.isEmpty())
        QCOMPARE(ProofText(beispiel),
                 QStringLiteral("Geprüft: jeder Eintrag der Liste steht in der Datenbank."));
}

// Needs no display, as the engine is tested without either of its fronts.
QTEST_GUILESS_MAIN(tst_HouseholdEngine)
#include "tst_householdengine.moc"
