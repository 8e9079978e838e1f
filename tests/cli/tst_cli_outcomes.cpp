// What transfer and check make of databases and folders shaped otherwise
// than the usual: dates stored as texts, a month from two files, a leftover
// transaction or backup. And the one JSON object every outcome gives.
#include "ConvertRun.h"
#include "MonthFileFixtures.h"
#include "SqlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using SqlTest::TRawConnection;

namespace {

// RPX_SAMPLE_FOLDER is a macro that must expand to a string literal at compile time. The tests
// work on copies of this folder, so the month files they add or spoil never end up in it.
const QString SampleFolder = QStringLiteral(RPX_SAMPLE_FOLDER);
const QString User = QStringLiteral("BN000001");
// Entries in all month files of the sample folder together. The expected messages below spell the
// number out as "10 von 10", so they have to change with it.
constexpr int SampleEntries = 10;

// The whole content, for comparing a file before and after a run. A file that cannot be opened
// gives the same empty array as an empty one.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a connection of its own for the one query and drops it at the end of the statement, so no
// connection from here is open during the next run.
int PlanRowCount(const QString &path)
{
    return TRawConnection(path).Value(QStringLiteral("SELECT count(*) FROM tab_plan")).toInt();
}

// The sample folder's month files copied into `folder`, which is made.
void CopySampleFolder(const QString &folder)
{
    // QVERIFY returns from this helper only: the failure is recorded, but the caller goes on. It
    // also needs a function returning void, which is why the helper gives nothing back.
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : QDir(SampleFolder).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(SampleFolder).filePath(name), QDir(folder).filePath(name)));
}

// The sample script with Jahr, Monat and Tag declared as `type` (none when
// empty).
QString ScriptWithDateType(const QString &type)
{
    QString script = SqlTest::SampleScript();
    for (const char *name : {"Jahr", "Monat", "Tag"}) {
        // The two captures keep what stands before and after the word INTEGER. With TEXT, a line "
        // Jahr INTEGER NOT NULL" becomes "  Jahr TEXT NOT NULL"; with an empty type only the word
        // INTEGER goes.
        const QRegularExpression column(
            QStringLiteral(R"((\n\s*%1\s+)INTEGER( NOT NULL))").arg(QLatin1String(name)));
        // A column that is not found gives an empty script, which the caller checks for. Otherwise
        // the test would run on INTEGER columns again and prove nothing about the other type.
        if (!script.contains(column))
            return QString();
        // arg() puts the type between the two back references before the replacing starts. A type
        // beginning with a digit could be read as part of the number in \1.
        script.replace(column, QStringLiteral("\\1%1\\2").arg(type));
    }
    return script;
}

// The one JSON object of stdout; a null object when stdout holds anything
// else.
QJsonObject OneObject(const QByteArray &out)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    // The parser alone would also accept an indented object or one without a line end. The newline
    // must be the only one and come last, so {"a":1} followed by one newline passes, and the same
    // object over three lines does not.
    if (error.error != QJsonParseError::NoError || !document.isObject() || out.count('\n') != 1 ||
        !out.endsWith('\n'))
        return QJsonObject();
    return document.object();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, so the two must be renamed together.
class tst_CliOutcomes : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void datesStoredAsTextsAreFoundAgain_data();
    void datesStoredAsTextsAreFoundAgain();
    void aMonthFromTwoFilesIsNamedAndNotWrittenTwice_data();
    void aMonthFromTwoFilesIsNamedAndNotWrittenTwice();
    void checkTakesBackWhatAKilledRunLeft();
    void everyOutcomeIsOneJsonObject_data();
    void everyOutcomeIsOneJsonObject();
    void aFormatWordAsAnotherOptionsValueAsksForNoJson_data();
    void aFormatWordAsAnotherOptionsValueAsksForNoJson();
    void aLeftoverBackupIsRemovedOrNamed_data();
    void aLeftoverBackupIsRemovedOrNamed();
    void listOfAFolderWithoutEntriesSaysSo();

private:
    // Owns the folder on the disk and deletes it with everything in it when replaced or destroyed.
    // FDatabase and FFolder are paths inside it and go stale with it.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FDatabase;
    QString FFolder;
};

// Qt Test calls this before each test function and again before each row of its table, so no row
// sees the files or database rows of another.
void tst_CliOutcomes::init()
{
    // The assignment destroys the previous row's folder, so whatever that row left behind is gone.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FDatabase = FDir->filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(FDatabase);
    FFolder = FDir->filePath(QStringLiteral("Anna"));
    CopySampleFolder(FFolder);
}

void tst_CliOutcomes::datesStoredAsTextsAreFoundAgain_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored"); // typeof(Jahr) of the rows written

    QTest::newRow("INTEGER") << "INTEGER"
                             << "integer";
    QTest::newRow("TEXT") << "TEXT"
                          << "text";
    // SQLite gives a declared type containing CHAR text affinity, so 2026 is stored as the text
    // '2026', as under TEXT. The 4 limits nothing.
    QTest::newRow("VARCHAR(4)") << "VARCHAR(4)"
                                << "text";
    QTest::newRow("NUMERIC") << "NUMERIC"
                             << "integer";
    // A column without a type converts nothing, so "integer" here shows the type in which the
    // value was handed to SQLite.
    QTest::newRow("no type") << ""
                             << "integer";
}

// A second transfer must find what the first wrote, whatever the columns'
// declared type made of 2026.
void tst_CliOutcomes::datesStoredAsTextsAreFoundAgain()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);

    const QString script = ScriptWithDateType(type);
    QVERIFY(!script.isEmpty());
    // init() has already made a database with the usual columns; it makes way for one from the
    // changed script.
    QVERIFY(QFile::remove(FDatabase));
    SqlTest::CreateDatabase(FDatabase, script);
    // Row counts are compared relative to this one, so the script may bring rows of its own.
    const int before = PlanRowCount(FDatabase);
    const QStringList base{"transfer", "--user", User, "--yes"};

    TConvertRun run = RunConvert(base + QStringList{FFolder, FDatabase});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(PlanRowCount(FDatabase), before + SampleEntries);
    // DISTINCT over the whole table: a single row of another type would add a second value and
    // fail the comparison.
    QCOMPARE(TRawConnection(FDatabase).Rows(
                 QStringLiteral("SELECT DISTINCT typeof(Jahr) FROM tab_plan")),
             QStringList{stored});

    // The guard.
    run = RunConvert(base + QStringList{FFolder, FDatabase});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Err.contains("hat 10 von 10 Einträgen schon"), run.Err.constData());
    QCOMPARE(PlanRowCount(FDatabase), before + SampleEntries);
    // --skip-existing.
    run = RunConvert(base + QStringList{"--skip-existing", "--format", "json", FFolder, FDatabase});
    QCOMPARE(run.ExitCode, 0);
    // The default of -1 keeps a missing "inserted" from passing as 0. "skipped" needs none, since
    // a missing value gives 0 and not 10.
    QCOMPARE(OneObject(run.Out).value(u"inserted").toInt(-1), 0);
    QCOMPARE(OneObject(run.Out).value(u"skipped").toInt(), SampleEntries);
    QCOMPARE(PlanRowCount(FDatabase), before + SampleEntries);
    // check.
    run = RunConvert({"check", "--user", User, FFolder, FDatabase});
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(run.Out.contains("hat 10 von 10 Einträgen"), run.Out.constData());
}

void tst_CliOutcomes::aMonthFromTwoFilesIsNamedAndNotWrittenTwice_data()
{
    QTest::addColumn<QStringList>("copies"); // of 03.2026.rox
    QTest::addColumn<QString>("named");      // the files, as the messages name them

    QTest::newRow("3.2026.rox beside 03.2026.rox")
        << QStringList{"3.2026.rox"} << "„03.2026.rox“ und „3.2026.rox“";
    // The messages list the names in sorted order, not in the order of copying: 03.2026.rox,
    // 03.26.rox, 3.2026.rox.
    QTest::newRow("three files, 03.26.rox the third")
        << QStringList{"3.2026.rox", "03.26.rox"} << "„03.2026.rox“, „03.26.rox“ und „3.2026.rox“";
}

void tst_CliOutcomes::aMonthFromTwoFilesIsNamedAndNotWrittenTwice()
{
    QFETCH(QStringList, copies);
    QFETCH(QString, named);

    const QString march = QDir(FFolder).filePath(QStringLiteral("03.2026.rox"));
    for (const QString &copy : copies)
        QVERIFY(QFile::copy(march, QDir(FFolder).filePath(copy)));
    // An empty file for April gives no entries, so it is no second file of
    // the month; it gets a note of its own.
    TestFiles::Write(QDir(FFolder).filePath(QStringLiteral("4.2026.rox")), QByteArray());
    // Taken before the first run, so the comparison in the loop covers list as well as both forms
    // of transfer.
    const QByteArray before = FileBytes(FDatabase);

    const TConvertRun list = RunConvert({"list", "--format", "csv", FFolder});
    QCOMPARE(list.ExitCode, 0);
    const QString notes = QString::fromUtf8(list.Err);
    // The original counts too: one copy makes 2 files, two copies make 3.
    QVERIFY2(notes.contains(QStringLiteral("Den Monat 03.2026 geben %1 Dateien: %2")
                                .arg(copies.size() + 1)
                                .arg(named)),
             qPrintable(notes));
    QVERIFY2(!notes.contains(u"Den Monat 04.2026"), qPrintable(notes));
    QVERIFY2(notes.contains(u"Datei 4.2026.rox: Die Datei ist leer (0 Byte)"), qPrintable(notes));

    // transfer and its trial run stop before writing, naming the files.
    for (const QString &trial : {QString(), QStringLiteral("--dry-run")}) {
        QStringList arguments{"transfer", "--user", User, "--yes"};
        if (!trial.isEmpty())
            arguments << trial;
        const TConvertRun run = RunConvert(arguments + QStringList{FFolder, FDatabase});
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(run.Out, QByteArray());
        // Covers only the one or two copies of the table; a row with three copies would need
        // another word here.
        const QString times =
            copies.size() == 1 ? QStringLiteral("zweimal") : QStringLiteral("dreimal");
        QVERIFY2(QString::fromUtf8(run.Err).contains(
                     QStringLiteral("Die Tage von 03.2026 stehen %1 in der Liste (aus %2).")
                         .arg(times, named)),
                 run.Err.constData());
        QVERIFY2(run.Err.contains("--allow-duplicates"), run.Err.constData());
        // Comparing bytes is stricter than counting rows: a row changed in place would show as
        // well.
        QCOMPARE(FileBytes(FDatabase), before);
    }

    // With --allow-duplicates everything goes in as read, and check still
    // names the month rather than saying all is well.
    const int rows = PlanRowCount(FDatabase);
    const TConvertRun allowed =
        RunConvert({"transfer", "--user", User, "--yes", "--allow-duplicates", FFolder, FDatabase});
    QCOMPARE(allowed.ExitCode, 0);
    const int march2026 = 5; // entries of the sample folder's March
    // The 10 sample entries include March once, and each copy adds its 5 again: one copy gives 15
    // new rows, two give 20.
    QCOMPARE(PlanRowCount(FDatabase), rows + SampleEntries + march2026 * int(copies.size()));
    const TConvertRun check = RunConvert({"check", "--user", User, FFolder, FDatabase});
    QCOMPARE(check.ExitCode, 3);
    QVERIFY2(QString::fromUtf8(check.Out).contains(u"Doppelt im Verzeichnis: Die Tage von 03.2026"),
             check.Out.constData());
    // The sentence for a folder that matches entirely must not stand beside the line on the
    // doubled month.
    QVERIFY(!check.Out.contains("Jeder Eintrag steht so oft"));
}

// A run killed inside its transaction leaves a hot journal; check opens
// read-only, which SQLite refuses as "read-only" (776).
void tst_CliOutcomes::checkTakesBackWhatAKilledRunLeft()
{
    QVERIFY(RunConvert({"transfer", "--user", User, "--yes", FFolder, FDatabase}).ExitCode == 0);
    // The state the copy has to return to, byte for byte, once its journal has been played back.
    const QByteArray committed = FileBytes(FDatabase);
    // A transaction that deletes every row, its pages on the disk, copied
    // with its journal as a killed process leaves them: nobody holds a lock.
    const QString killed = FDir->filePath(QStringLiteral("Abgebrochen.db"));
    {
        // The block ends the connection before check runs.
        TRawConnection writer(FDatabase);
        writer.Exec(QStringLiteral("PRAGMA cache_size = 1; BEGIN; DELETE FROM tab_plan;"));
        // Writes the changed pages into the database file although the transaction is still open.
        // Without this the deletion might exist in memory only, and the copy would equal the
        // committed state.
        QCOMPARE(sqlite3_db_cacheflush(writer.Handle()), SQLITE_OK);
        // Both files are copied before the ROLLBACK, while the journal still exists. The journal
        // must be named after the copy with "-journal" added, as SQLite looks for it under that
        // name only.
        QVERIFY(QFile::copy(FDatabase, killed));
        QVERIFY(QFile::copy(FDatabase + QStringLiteral("-journal"),
                            killed + QStringLiteral("-journal")));
        writer.Exec(QStringLiteral("ROLLBACK"));
    }
    // Shows that the deletion did reach the copy. Otherwise the checks below would pass with
    // nothing to take back.
    QVERIFY(FileBytes(killed) != committed);

    const TConvertRun run = RunConvert({"check", "--user", User, FFolder, killed});
    QVERIFY2(!run.Err.contains("776") && !run.Err.contains("schreibgeschützt"),
             run.Err.constData());
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(run.Out.contains("hat 10 von 10 Einträgen"), run.Out.constData());
    // The missing journal shows that the transaction was really rolled back and not just read
    // past.
    QVERIFY(!QFile::exists(killed + QStringLiteral("-journal")));
    QCOMPARE(FileBytes(killed), committed);
}

void tst_CliOutcomes::everyOutcomeIsOneJsonObject_data()
{
    // A word the test body turns into a state of the folder or database. A word it does not know
    // changes nothing and raises no error, so a typing slip would run the row on the usual sample.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("arguments"); // FOLDER and DATABASE follow
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("kind"); // of the error; empty for a result

    const QStringList transfer{"transfer", "--user", User, "--format", "json"};
    const QStringList check{"check", "--user", User, "--format", "json"};
    QTest::newRow("transfer: a line the parser refuses")
        << "" << QStringList{"transfer", "--usr", User, "--format", "json", "--yes"} << 1
        << "usage";
    QTest::newRow("transfer: no folder")
        << "no folder" << transfer + QStringList{"--yes"} << 1 << "folder";
    QTest::newRow("transfer: a month file that cannot be read")
        << "short line" << transfer + QStringList{"--yes"} << 1 << "reading";
    QTest::newRow("transfer: a month from two files")
        << "two files" << transfer + QStringList{"--yes"} << 1 << "duplicated-months";
    QTest::newRow("transfer: an unknown user")
        << "" << QStringList{"transfer", "--user", "BN999999", "--format", "json", "--yes"} << 1
        << "user";
    // --backup has to stay last, since the test appends the path of the backup file as its value.
    QTest::newRow("transfer: the backup file is there")
        << "backup there" << transfer + QStringList{"--yes", "--backup"} << 1 << "backup";
    QTest::newRow("transfer: no terminal, no --yes") << "" << transfer << 1 << "confirmation";
    QTest::newRow("transfer: the guard")
        << "transferred" << transfer + QStringList{"--yes"} << 1 << "present";
    QTest::newRow("transfer: no database")
        << "no database" << transfer + QStringList{"--yes"} << 1 << "database";
    QTest::newRow("transfer: the result") << "" << transfer + QStringList{"--yes"} << 0 << "";
    // --user stands last and takes FOLDER as its value. Only DATABASE is left as an argument, so
    // the line is refused.
    QTest::newRow("check: a line the parser refuses")
        << "" << QStringList{"check", "--format", "json", "--user"} << 1 << "usage";
    QTest::newRow("check: no folder") << "no folder" << check << 1 << "folder";
    QTest::newRow("check: a folder without entries")
        << "empty folder" << check << 1 << "nothing-to-check";
    QTest::newRow("check: a month file that cannot be read")
        << "short line" << check << 1 << "reading";
    QTest::newRow("check: an unknown user")
        << "" << QStringList{"check", "--user", "BN999999", "--format", "json"} << 1 << "user";
    QTest::newRow("check: no database") << "no database" << check << 1 << "database";
    // Nothing has been transferred, so check finds entries missing and ends with 3. That is still
    // a result and carries no error object.
    QTest::newRow("check: the result") << "" << check << 3 << "";
}

void tst_CliOutcomes::everyOutcomeIsOneJsonObject()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, kind);

    QString folder = FFolder;
    QString database = FDatabase;
    if (setUp == u"no folder")
        folder = FDir->filePath(QStringLiteral("Fehlt"));
    else if (setUp == u"empty folder")
        QVERIFY(QDir(FFolder).removeRecursively() && QDir().mkpath(FFolder));
    else if (setUp == u"short line")
        TestFiles::WriteMonthFile(FFolder, QStringLiteral("06.2026.rox"),
                                  {QStringLiteral("0,x,y")});
    else if (setUp == u"two files")
        QVERIFY(QFile::copy(QDir(FFolder).filePath(QStringLiteral("03.2026.rox")),
                            QDir(FFolder).filePath(QStringLiteral("3.2026.rox"))));
    else if (setUp == u"no database")
        database = FDir->filePath(QStringLiteral("Fehlt.db"));
    else if (setUp == u"transferred")
        QCOMPARE(RunConvert({"transfer", "--user", User, "--yes", FFolder, FDatabase}).ExitCode, 0);
    if (setUp == u"backup there") {
        const QString backup = FDir->filePath(QStringLiteral("Sicherung.db"));
        TestFiles::Write(backup, "schon da");
        arguments << backup;
    }
    // Read after the set-up, because "transferred" changes the database on purpose.
    const QByteArray before = FileBytes(FDatabase);

    const TConvertRun run = RunConvert(arguments + QStringList{folder, database});
    QCOMPARE(run.ExitCode, exitCode);
    const QJsonObject object = OneObject(run.Out);
    QVERIFY2(!object.isEmpty(), run.Out.constData());
    // Rows with a result end here, before the comparison of the database, which a successful
    // transfer does change.
    if (kind.isEmpty()) {
        QVERIFY2(!object.contains(u"error"), run.Out.constData());
        return;
    }
    // Without an "error" object this is an empty one, whose kind is an empty text and fails the
    // next comparison.
    const QJsonObject error = object.value(u"error").toObject();
    QCOMPARE(error.value(u"kind").toString(), kind);
    const QString message = error.value(u"message").toString();
    // The message in the JSON must appear word for word on stderr too, so both readers are told
    // the same.
    QVERIFY2(!message.isEmpty() && QString::fromUtf8(run.Err).contains(message),
             qPrintable(message + u'\n' + QString::fromUtf8(run.Err)));
    // A refused line is left out here; each other error must repeat the folder and database it was
    // given.
    if (kind != u"usage") {
        const QJsonObject planned = object.value(u"planned").toObject();
        QCOMPARE(planned.value(u"folder").toString(), folder);
        QCOMPARE(planned.value(u"database").toString(), database);
    }
    if (arguments.first() == u"transfer" && setUp != u"transferred")
        QCOMPARE(FileBytes(FDatabase), before);
}

void tst_CliOutcomes::aFormatWordAsAnotherOptionsValueAsksForNoJson_data()
{
    QTest::addColumn<QStringList>("arguments"); // each line refused: no FOLDER
    QTest::addColumn<bool>("json");

    QTest::newRow("--format=json as the value of --user")
        << QStringList{"check", "--user", "--format=json"} << false;
    QTest::newRow("--format json after the value of --user")
        << QStringList{"check", "--user", User, "--format", "json"} << true;
    // --user takes the word --format as its value, which leaves json as a plain argument, the
    // FOLDER.
    QTest::newRow("--format as the value of --user, json as FOLDER")
        << QStringList{"transfer", "--user", "--format", "json"} << false;
    QTest::newRow("--format=json as the value of --format")
        << QStringList{"transfer-all", "--format", "--format=json"} << false;
}

void tst_CliOutcomes::aFormatWordAsAnotherOptionsValueAsksForNoJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, json);

    // The parser takes the word after a value's option as its value, so the
    // run would report in words; a refusal of the line does the same.
    const TConvertRun run = RunConvert(arguments);
    QCOMPARE(run.ExitCode, 1);
    if (json)
        QVERIFY2(!OneObject(run.Out).isEmpty(), run.Out.constData());
    else
        QCOMPARE(run.Out, QByteArray());
}

void tst_CliOutcomes::aLeftoverBackupIsRemovedOrNamed_data()
{
    QTest::addColumn<bool>("held"); // a run going on holds the partial file

    QTest::newRow("left by a killed run: removed, and said") << false;
    QTest::newRow("held by a run going on: named, and the run stops") << true;
}

void tst_CliOutcomes::aLeftoverBackupIsRemovedOrNamed()
{
    QFETCH(bool, held);

    const QString backup = FDir->filePath(QStringLiteral("Sicherung.db"));
    // The partial file's name is the backup path with this ending, so the run comes upon it when
    // it starts its own backup.
    const QString partial = backup + QStringLiteral(".unvollständig");
    TestFiles::Write(partial, QByteArray(4096, 'x'));
    // encodeName turns the ü into the bytes used for file names. O_CLOEXEC keeps the descriptor
    // out of programs started while it is open, so the lock stays with this process.
    const int fd = ::open(QFile::encodeName(partial).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // LOCK_NB makes a lock that cannot be had fail at once instead of waiting. In the other row
    // the file is open but not locked, so being open alone must not count as held. The descriptor
    // is closed only after the run, which therefore meets the lock throughout.
    if (held)
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const TConvertRun run =
        RunConvert({"transfer", "--user", User, "--yes", "--backup", backup, FFolder, FDatabase});
    ::close(fd);
    const QString err = QString::fromUtf8(run.Err);
    QVERIFY2(err.contains(QStringLiteral("„%1“").arg(partial)), qPrintable(err));
    if (held) {
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(err.contains(u"Eine andere Sicherung schreibt gerade"), qPrintable(err));
        // The other run's file must keep its content, and no backup may appear under the final
        // name.
        QCOMPARE(FileBytes(partial), QByteArray(4096, 'x'));
        QVERIFY(!QFile::exists(backup));
    } else {
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(err.contains(u"von einer abgebrochenen Sicherung übrig und wurde gelöscht"),
                 qPrintable(err));
        // The new backup must be a sound database and hold nothing of the 4096 x bytes that lay in
        // the partial file.
        QCOMPARE(SqlTest::IntegrityCheck(backup), QStringLiteral("ok"));
        // The pattern would also find a partial file left under a slightly different name.
        QCOMPARE(QDir(FDir->path()).entryList({QStringLiteral("*unvollständig*")}), QStringList());
    }
}

void tst_CliOutcomes::listOfAFolderWithoutEntriesSaysSo()
{
    const QString empty = FDir->filePath(QStringLiteral("Leer"));
    QVERIFY(QDir().mkpath(empty));
    const TConvertRun run = RunConvert({"list", empty});
    // A folder without entries is no failure for list, whereas check ends with 1 and
    // "nothing-to-check" on one.
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, QByteArray("Keine Daten vorhanden\n"));
}

// The guiless main sets up a QCoreApplication, so the tests need no display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_CliOutcomes)
#include "tst_cli_outcomes.moc"
