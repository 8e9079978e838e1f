// The transfer's options for rpx-convert: leaving out what the user has,
// a trial run, a backup first, and the report of ids. One table of cases for
// each option.
#include "FileEvents.h"
#include "PlanFixtures.h"
#include "SqlTestSupport.h"
#include "Unit_SQL_Utils.h"
#include "texts/ProgramTexts.h"
#include "transfer/PlanTransfer.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace SqlTest;

namespace {

const QString User = QStringLiteral("BN000001");
const QString Other = QStringLiteral("BN000002");

// The rows added after the first `before` rows, as "id: entry" like E().
QStringList AddedRows(const QString &path, qsizetype before)
{
    TRawConnection raw(path);
    return raw.Rows(
        QStringLiteral("SELECT Plan_ID || ': ' || printf('%04d-%02d-%02d', Jahr, Monat, Tag),"
                       " Schicht, Dienstzeit1, Pausen, Taetigkeit, Stunden, Bemerkung"
                       " FROM tab_plan ORDER BY rowid LIMIT -1 OFFSET %1")
            .arg(before));
}

// `entries` as AddedRows shows them under the ids from PL number `first` on.
QStringList Numbered(const QStringList &entries, int first)
{
    QStringList rows;
    for (const QString &entry : entries)
        rows << QStringLiteral("PL%1: ").arg(first++, 6, 10, QChar(u'0')) + entry;
    return rows;
}

QStringList IdsOf(const QStringList &numbered)
{
    QStringList ids;
    for (const QString &row : numbered)
        ids << row.section(u':', 0, 0);
    return ids;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A trigger that refuses the entries matching `when` (in terms of NEW);
// RAISE(ABORT) ends the statement, RAISE(ROLLBACK) the whole transaction.
void AddStopTrigger(const QString &path, const QString &when, const QString &kind)
{
    TRawConnection raw(path);
    raw.Exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN %1"
                            " BEGIN SELECT RAISE(%2, 'Testabbruch'); END")
                 .arg(when, kind));
}

struct TRun
{
    bool Result = false;
    TTransferReport Report;
    QString Error;
};

TRun Transfer(const QString &path, const QStringList &entries, const TTransferOptions &options,
              const QString &user = User)
{
    TRun run;
    TSqliteDatabase connection(path);
    connection.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    try {
        run.Result = TransferEntries(Rows(entries), user, connection, options, &run.Report);
    } catch (const ESqliteError &error) {
        run.Error = error.Message();
    }
    if (connection.InTransaction())
        run.Error += QStringLiteral(" (transaction left open)");
    return run;
}

TTransferOptions Skipping()
{
    TTransferOptions options;
    options.SkipExisting = true;
    return options;
}

} // namespace

class tst_TransferOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void skipExistingLeavesOutWhatTheUserHas_data();
    void skipExistingLeavesOutWhatTheUserHas();
    void resumeAfterAFailureEqualsOneCleanRun_data();
    void resumeAfterAFailureEqualsOneCleanRun();
    void dryRunLeavesTheBytesAndReportsARealRun_data();
    void dryRunLeavesTheBytesAndReportsARealRun();
    void backupHoldsTheStateBeforeTheTransfer_data();
    void backupHoldsTheStateBeforeTheTransfer();
    void failedBackupTransfersNothing_data();
    void failedBackupTransfersNothing();
    void reportedIdsAreTheRowsInInsertOrder_data();
    void reportedIdsAreTheRowsInInsertOrder();
    void guardCountsUnderTheWriteLock_data();
    void guardCountsUnderTheWriteLock();
    void aTrialRunMeetsAFullDiskAsTheRealRun_data();
    void aTrialRunMeetsAFullDiskAsTheRealRun();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
    // The sample database's plan rows: PL000001 to PL000004.
    qsizetype FSampleRows = 0;
};

void tst_TransferOptions::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(FPath);
    FSampleRows = SqlTest::PlanRows(FPath).size();
    QCOMPARE(FSampleRows, 4);
}

void tst_TransferOptions::skipExistingLeavesOutWhatTheUserHas_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<int>("skipped");

    const QString a = E("2016-05-01");
    const QString b = E("2016-05-02", "Spät", "Übergabe");
    const QString c = E("2016-05-03", "Nacht");
    QTest::newRow("an empty database: every entry")
        << true << QList<TExisting>{} << QStringList{a, b, c} << QStringList{a, b, c} << 0;
    QTest::newRow("rows of another user do not count")
        << false << QList<TExisting>{{Other, a, ""}, {Other, b, ""}, {Other, c, ""}}
        << QStringList{a, b, c} << QStringList{a, b, c} << 0;
    QTest::newRow("the user has them all: nothing")
        << false << QList<TExisting>{{User, c, ""}, {User, a, ""}, {User, b, ""}}
        << QStringList{a, b, c} << QStringList{} << 3;
    QTest::newRow("the user has one: the others") << false << QList<TExisting>{{User, b, ""}}
                                                  << QStringList{a, b, c} << QStringList{a, c} << 1;
    QTest::newRow("two equal entries, one equal row: one is inserted")
        << false << QList<TExisting>{{User, a, ""}} << QStringList{a, a, b} << QStringList{a, b}
        << 1;
    QTest::newRow("three equal entries, two equal rows: one is inserted")
        << false << QList<TExisting>{{User, a, ""}, {User, a, ""}} << QStringList{a, a, a}
        << QStringList{a} << 2;
    QTest::newRow("two equal rows, one entry: nothing")
        << false << QList<TExisting>{{User, a, ""}, {User, a, ""}} << QStringList{a}
        << QStringList{} << 1;
    QTest::newRow("the same row of another user serves no entry")
        << false << QList<TExisting>{{User, a, ""}, {Other, a, ""}} << QStringList{a, a}
        << QStringList{a} << 1;

    // Every value of the match on its own: a row that differs in it alone
    // is another entry.
    const char *cells[] = {"Datum",      "Schicht", "Dienstzeit", "Pause",
                           "Taetigkeit", "Stunden", "Bemerkung"};
    for (int cell = 1; cell < 7; ++cell) {
        QTest::addRow("a different %s is another entry", cells[cell])
            << false << QList<TExisting>{{User, WithCell(a, cell, "x"), ""}} << QStringList{a}
            << QStringList{a} << 0;
    }
    QTest::newRow("another year is another entry")
        << false << QList<TExisting>{{User, E("2015-05-01"), ""}} << QStringList{a}
        << QStringList{a} << 0;
    QTest::newRow("another month is another entry")
        << false << QList<TExisting>{{User, E("2016-06-01"), ""}} << QStringList{a}
        << QStringList{a} << 0;
    QTest::newRow("another day is another entry")
        << false << QList<TExisting>{{User, E("2016-05-11"), ""}} << QStringList{a}
        << QStringList{a} << 0;
    QTest::newRow("a filled Dienstzeit2 is another entry")
        << false << QList<TExisting>{{User, a, "14:00 - 16:00"}} << QStringList{a} << QStringList{a}
        << 0;
    QTest::newRow("a NULL Dienstzeit2 counts as empty")
        << false << QList<TExisting>{{User, a, Null}} << QStringList{a} << QStringList{} << 1;
    QTest::newRow("a NULL cell counts as the empty text")
        << false << QList<TExisting>{{User, WithCell(a, 6, Null), ""}} << QStringList{a}
        << QStringList{} << 1;
    QTest::newRow("case and blanks count")
        << false
        << QList<TExisting>{{User, WithCell(a, 1, "früh"), ""}, {User, WithCell(a, 1, "Früh "), ""}}
        << QStringList{a} << QStringList{a} << 0;
    QTest::newRow("values do not run into each other")
        << false << QList<TExisting>{{User, WithCell(WithCell(a, 1, "FrühX"), 2, ""), ""}}
        << QStringList{WithCell(WithCell(a, 1, "Früh"), 2, "X")}
        << QStringList{WithCell(WithCell(a, 1, "Früh"), 2, "X")} << 0;
    QTest::newRow("quotes, separators and umlauts match exactly")
        << false << QList<TExisting>{{User, WithCell(a, 6, "\"Größe\"; 'ß' | \t"), ""}}
        << QStringList{WithCell(a, 6, "\"Größe\"; 'ß' | \t"), WithCell(a, 6, "\"Größe\"; 'ß'")}
        << QStringList{WithCell(a, 6, "\"Größe\"; 'ß'")} << 1;
}

void tst_TransferOptions::skipExistingLeavesOutWhatTheUserHas()
{
    QFETCH(bool, emptyTable);
    QFETCH(QList<TExisting>, existing);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, inserted);
    QFETCH(int, skipped);

    if (emptyTable) {
        TRawConnection(FPath).Exec(QStringLiteral("DELETE FROM tab_plan"));
        FSampleRows = 0;
    }
    Insert(FPath, existing);
    const qsizetype before = FSampleRows + existing.size();
    const int first = emptyTable ? 1 : 5;

    const TRun run = Transfer(FPath, entries, Skipping());
    QCOMPARE(run.Error, QString());
    QVERIFY(run.Result);
    QCOMPARE(run.Report.Skipped, skipped);
    QCOMPARE(AddedRows(FPath, before), Numbered(inserted, first));
    QCOMPARE(run.Report.Ids, IdsOf(Numbered(inserted, first)));

    // Then everything is there: a second run inserts nothing.
    const TRun again = Transfer(FPath, entries, Skipping());
    QCOMPARE(again.Error, QString());
    QCOMPARE(again.Report.Ids, QStringList());
    QCOMPARE(again.Report.Skipped, entries.size());
    QCOMPARE(AddedRows(FPath, before).size(), inserted.size());
    QCOMPARE(SqlTest::IntegrityCheck(FPath), QStringLiteral("ok"));
}

void tst_TransferOptions::resumeAfterAFailureEqualsOneCleanRun_data()
{
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("raise");
    QTest::addColumn<bool>("firstSkipping"); // the failed run with --skip-existing too
    QTest::addColumn<int>("kept");

    const QStringList week = Week();
    const QList<TExisting> some{{User, week[1], ""}, {Other, week[2], ""}, {Other, week[5], ""}};
    QTest::newRow("the first entry fails") << QList<TExisting>{} << week << "NEW.Tag = 1"
                                           << "ABORT" << false << 0;
    QTest::newRow("the fourth of seven fails")
        << QList<TExisting>{} << week << "NEW.Schicht = 'Nacht'"
        << "ABORT" << false << 3;
    QTest::newRow("the last fails") << QList<TExisting>{} << week << "NEW.Tag = 7"
                                    << "ABORT" << false << 6;
    QTest::newRow("equal entries on both sides of the failure")
        << QList<TExisting>{} << QStringList{week[0], week[0], week[3], week[0], week[4]}
        << "NEW.Schicht = 'Nacht'"
        << "ABORT" << false << 2;
    QTest::newRow("the user and another user have some of them already")
        << some << week << "NEW.Tag = 6"
        << "ABORT" << false << 5;
    QTest::newRow("the same, the failed run leaving them out too") << some << week << "NEW.Tag = 6"
                                                                   << "ABORT" << true << 4;
    QTest::newRow("a failure that takes back the whole transfer")
        << QList<TExisting>{} << week << "NEW.Tag = 5"
        << "ROLLBACK" << false << 0;
}

void tst_TransferOptions::resumeAfterAFailureEqualsOneCleanRun()
{
    QFETCH(QList<TExisting>, existing);
    QFETCH(QStringList, entries);
    QFETCH(QString, when);
    QFETCH(QString, raise);
    QFETCH(bool, firstSkipping);
    QFETCH(int, kept);

    const TTransferOptions first = firstSkipping ? Skipping() : TTransferOptions{};
    Insert(FPath, existing);
    // One clean run of the same kind as the one that fails.
    const QString clean = FDir->filePath(QStringLiteral("clean.db"));
    QVERIFY(QFile::copy(FPath, clean));
    const TRun once = Transfer(clean, entries, first);
    QCOMPARE(once.Error, QString());

    AddStopTrigger(FPath, when, raise);
    const qsizetype before = SqlTest::PlanRows(FPath).size();
    const TRun failed = Transfer(FPath, entries, first);
    // The trigger's refusal, in German and in SQLite's words, then what stayed.
    const QStringList lines = failed.Error.split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], DatabaseFaultText(TDatabaseFault::Refused, FPath));
    QCOMPARE(lines[1], SqliteReportText(SQLITE_CONSTRAINT_TRIGGER, QStringLiteral("Testabbruch")));
    if (raise == u"ROLLBACK")
        QCOMPARE(lines[2], NothingTransferredText());
    else
        QVERIFY2(lines[2].startsWith(QStringLiteral("%1 von ").arg(kept)), qPrintable(lines[2]));
    QCOMPARE(failed.Report.Inserted(), kept);
    QCOMPARE(SqlTest::PlanRows(FPath).size(), before + kept);

    TRawConnection(FPath).Exec(QStringLiteral("DROP TRIGGER stop"));
    const TRun resumed = Transfer(FPath, entries, Skipping());
    QCOMPARE(resumed.Error, QString());
    QCOMPARE(failed.Report.Ids + resumed.Report.Ids, once.Report.Ids);
    QCOMPARE(SqlTest::PlanRows(FPath), SqlTest::PlanRows(clean));
    QCOMPARE(SqlTest::IntegrityCheck(FPath), QStringLiteral("ok"));
}

void tst_TransferOptions::dryRunLeavesTheBytesAndReportsARealRun_data()
{
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("skipExisting");
    QTest::addColumn<QString>("when"); // a stop trigger's condition, if any

    const QStringList week = Week();
    QTest::newRow("an empty user") << QList<TExisting>{} << week << false << "";
    QTest::newRow("rows of another user")
        << QList<TExisting>{{Other, week[0], ""}} << week << true << "";
    QTest::newRow("with --skip-existing, some present")
        << QList<TExisting>{{User, week[2], ""}, {User, week[3], ""}} << week << true << "";
    QTest::newRow("equal entries in the folder")
        << QList<TExisting>{{User, week[0], ""}} << QStringList{week[0], week[0], week[1]} << true
        << "";
    QTest::newRow("everything present: nothing to insert")
        << QList<TExisting>{{User, week[0], ""}} << QStringList{week[0]} << true << "";
    QTest::newRow("a failure midway") << QList<TExisting>{} << week << false << "NEW.Tag = 3";
    QTest::newRow("a failure midway after skipped entries")
        << QList<TExisting>{{User, week[0], ""}} << week << true << "NEW.Tag = 3";
    // Far more than SQLite's page cache holds: pages go to the file before
    // the rollback puts them back.
    QStringList many;
    for (int i = 0; i < 600; ++i)
        many << E(QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate), "Früh",
                  QString(6000, QChar(u'a' + i % 26)));
    QTest::newRow("more than the page cache holds") << QList<TExisting>{} << many << false << "";
}

void tst_TransferOptions::dryRunLeavesTheBytesAndReportsARealRun()
{
    QFETCH(QList<TExisting>, existing);
    QFETCH(QStringList, entries);
    QFETCH(bool, skipExisting);
    QFETCH(QString, when);

    Insert(FPath, existing);
    if (!when.isEmpty())
        AddStopTrigger(FPath, when, QStringLiteral("ABORT"));
    const QString real = FDir->filePath(QStringLiteral("real.db"));
    QVERIFY(QFile::copy(FPath, real));
    const QByteArray bytes = FileBytes(FPath);

    TTransferOptions options;
    options.SkipExisting = skipExisting;
    options.DryRun = true;
    const TRun trial = Transfer(FPath, entries, options);
    options.DryRun = false;
    const TRun done = Transfer(real, entries, options);

    QVERIFY(FileBytes(FPath) == bytes);
    QVERIFY(!QFile::exists(FPath + QStringLiteral("-journal")));
    QCOMPARE(trial.Result, done.Result);
    QCOMPARE(trial.Report.Ids, done.Report.Ids);
    QCOMPARE(trial.Report.Skipped, done.Report.Skipped);
    // The ids a real run reports are the ids of the rows it left.
    QCOMPARE(IdsOf(AddedRows(real, SqlTest::PlanRows(FPath).size())), done.Report.Ids);
    if (when.isEmpty()) {
        QCOMPARE(trial.Error, QString());
        QCOMPARE(done.Error, QString());
    } else {
        // The database's message first, as a real run gives it; then what a
        // real run would have kept.
        const QString cause = QString(done.Error.section(u'\n', 0, -2)).replace(real, FPath);
        QVERIFY(!cause.isEmpty());
        QCOMPARE(trial.Error.section(u'\n', 0, -2), cause);
        QCOMPARE(trial.Error.section(u'\n', -1),
                 TrialStoppedAtText(done.Report.Inserted(), entries.size() - done.Report.Skipped,
                                    QStringLiteral("03.05.2016")));
    }
}

void tst_TransferOptions::backupHoldsTheStateBeforeTheTransfer_data()
{
    QTest::addColumn<bool>("skipExisting");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("journalMode");

    QTest::newRow("a transfer") << false << false << ""
                                << "delete";
    QTest::newRow("with --skip-existing") << true << false << ""
                                          << "delete";
    QTest::newRow("with --dry-run") << false << true << ""
                                    << "delete";
    QTest::newRow("a transfer that fails midway") << false << false << "NEW.Tag = 4"
                                                  << "delete";
    QTest::newRow("a database in WAL mode") << false << false << ""
                                            << "wal";
}

void tst_TransferOptions::backupHoldsTheStateBeforeTheTransfer()
{
    QFETCH(bool, skipExisting);
    QFETCH(bool, dryRun);
    QFETCH(QString, when);
    QFETCH(QString, journalMode);

    const QStringList week = Week();
    Insert(FPath, {{User, week[0], ""}});
    if (!when.isEmpty())
        AddStopTrigger(FPath, when, QStringLiteral("ABORT"));
    TRawConnection(FPath).Exec(QStringLiteral("PRAGMA journal_mode = %1").arg(journalMode));
    const QStringList before = SqlTest::PlanRows(FPath);
    TRawConnection schema(FPath);
    const QString schemaSql =
        QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    const QStringList beforeSchema = schema.Rows(schemaSql);

    TTransferOptions options;
    options.SkipExisting = skipExisting;
    options.DryRun = dryRun;
    options.BackupFile = FDir->filePath(QStringLiteral("Sicherung.db"));
    const TRun run = Transfer(FPath, week, options);
    QCOMPARE(run.Error.isEmpty(), when.isEmpty());

    QCOMPARE(SqlTest::IntegrityCheck(options.BackupFile), QStringLiteral("ok"));
    QCOMPARE(SqlTest::PlanRows(options.BackupFile), before);
    QCOMPARE(TRawConnection(options.BackupFile).Rows(schemaSql), beforeSchema);
    // The transfer itself went as without a backup.
    QCOMPARE(SqlTest::PlanRows(FPath).size(), before.size() + (dryRun ? 0 : run.Report.Inserted()));
    QCOMPARE(run.Report.Inserted(), when.isEmpty() ? 7 - int(skipExisting) : 3);
}

void tst_TransferOptions::failedBackupTransfersNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("the file is there already") << "Sicherung.db" << BackupFileExistsText();
    // The folder is named: the file's name alone does not say which part of
    // its path is missing.
    QTest::newRow("the folder does not exist")
        << "fehlt/Sicherung.db" << MissingFolderOfFileText(QStringLiteral("%dir/fehlt"));
    QTest::newRow("the folder is a file")
        << "Rotaplex.db/Sicherung.db"
        << MissingFolderOfFileText(QStringLiteral("%dir/Rotaplex.db"));
    QTest::newRow("the file is the database itself") << "Rotaplex.db" << BackupFileExistsText();
}

void tst_TransferOptions::failedBackupTransfersNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);

    const QString backup = FDir->filePath(target);
    reason.replace(QStringLiteral("%dir"), FDir->path());
    const QByteArray someone = "Eine Datei, die jemandem gehört.\n";
    if (target == u"Sicherung.db") {
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(someone);
    }
    const QByteArray bytes = FileBytes(FPath);
    const QByteArray backupBytes = FileBytes(backup);

    TTransferOptions options;
    options.BackupFile = backup;
    const TRun run = Transfer(FPath, Week(), options);
    QCOMPARE(run.Error,
             QStringList({BackupFailedText(backup), reason, NothingWrittenText()}).join(u'\n'));
    QCOMPARE(run.Report.Inserted(), 0);
    QVERIFY(FileBytes(FPath) == bytes);
    QCOMPARE(FileBytes(backup), backupBytes);
    QCOMPARE(QFile::exists(backup), !backupBytes.isEmpty());
}

void tst_TransferOptions::reportedIdsAreTheRowsInInsertOrder_data()
{
    QTest::addColumn<QStringList>("ids"); // ids in the table before
    QTest::addColumn<bool>("skipExisting");
    QTest::addColumn<QString>("when");

    QTest::newRow("after the sample's rows") << QStringList{} << false << "";
    QTest::newRow("after PL999998, into seven digits") << QStringList{"PL999998"} << false << "";
    QTest::newRow("around entries left out") << QStringList{} << true << "";
    QTest::newRow("only the rows kept after a failure") << QStringList{} << false << "NEW.Tag = 5";
}

void tst_TransferOptions::reportedIdsAreTheRowsInInsertOrder()
{
    QFETCH(QStringList, ids);
    QFETCH(bool, skipExisting);
    QFETCH(QString, when);

    const QStringList week = Week();
    {
        TRawConnection raw(FPath);
        for (const QString &id : ids)
            raw.Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag)"
                                    " VALUES ('%1', 'BN000003', 2000, 1, 1)")
                         .arg(id));
    }
    Insert(FPath, {{User, week[1], ""}, {User, week[5], ""}});
    if (!when.isEmpty())
        AddStopTrigger(FPath, when, QStringLiteral("ABORT"));
    const qsizetype before = SqlTest::PlanRows(FPath).size();

    TTransferOptions options;
    options.SkipExisting = skipExisting;
    const TRun run = Transfer(FPath, week, options);
    QCOMPARE(run.Error.isEmpty(), when.isEmpty());
    const QStringList added = AddedRows(FPath, before);
    QCOMPARE(run.Report.Ids, IdsOf(added));
    QCOMPARE(run.Report.Inserted(), when.isEmpty() ? 7 - 2 * int(skipExisting) : 4);
    QCOMPARE(run.Report.Skipped, skipExisting ? 2 : 0);
    // Consecutive numbers after the highest one before.
    const qint64 first = ids.isEmpty() ? 5 : ids.last().mid(2).toLongLong() + 1;
    for (qsizetype i = 0; i < added.size(); ++i)
        QCOMPARE(run.Report.Ids[i], QStringLiteral("PL%1").arg(first + i, 6, 10, QChar(u'0')));
}

void tst_TransferOptions::guardCountsUnderTheWriteLock_data()
{
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<int>("asked"); // the count the question showed; -1: no question
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QString>("error"); // empty: the transfer goes through
    QTest::addColumn<int>("added");

    const QStringList week = Week();
    const QList<TExisting> two{{User, week[1], QString()}, {User, week[5], QString()}};
    const QString changed = QStringLiteral("Die Datenbank wurde seit der Frage verändert: ");
    QTest::newRow("the count of the question holds: the rows go in")
        << QList<TExisting>() << 0 << false << QString() << 7;
    QTest::newRow("another user's rows do not count")
        << QList<TExisting>{{Other, week[1], QString()}} << 0 << false << QString() << 7;
    QTest::newRow("rows added since the question: nothing is written")
        << two << 0 << false
        << changed + "Jetzt sind 2 von 7 Einträgen schon vorhanden, bei der Frage waren es 0." << 0;
    QTest::newRow("rows gone since the question: nothing is written")
        << QList<TExisting>() << 2 << true
        << changed + "Jetzt sind 0 von 7 Einträgen schon vorhanden, bei der Frage waren es 2." << 0;
    QTest::newRow("the count holds and the present ones are left out")
        << two << 2 << true << QString() << 5;
    QTest::newRow("without a question, none present: the rows go in")
        << QList<TExisting>() << -1 << false << QString() << 7;
    QTest::newRow("without a question, one present: nothing is written")
        << QList<TExisting>{{User, week[3], QString()}} << -1 << false
        << "Der Benutzer BN000001 hat 1 von 7 Einträgen schon in der Datenbank.\n"
           "Es wurde nichts übertragen."
        << 0;
}

void tst_TransferOptions::guardCountsUnderTheWriteLock()
{
    QFETCH(QList<TExisting>, existing);
    QFETCH(int, asked);
    QFETCH(bool, skip);
    QFETCH(QString, error);
    QFETCH(int, added);

    Insert(FPath, existing);
    const qsizetype before = AddedRows(FPath, 0).size();
    const QString backup = FDir->filePath(QStringLiteral("vorher.db"));
    TTransferOptions options;
    options.SkipExisting = skip;
    options.BackupFile = backup;
    if (asked >= 0)
        options.AskedPresent = asked;
    else
        options.RefusePresent = true;

    TSqliteDatabase connection(FPath);
    QString message;
    try {
        TransferEntries(Rows(Week()), User, connection, options, nullptr);
    } catch (const ETransferGuardError &refused) {
        message = refused.Message();
        QCOMPARE(refused.Total(), 7);
    }
    QVERIFY(!connection.InTransaction());
    QVERIFY2(message.startsWith(error) && message.isEmpty() == error.isEmpty(),
             qPrintable(message));
    QCOMPARE(AddedRows(FPath, before).size(), added);
    // The guard comes before the backup: a refused transfer leaves no file.
    QCOMPARE(QFile::exists(backup), error.isEmpty());
}

void tst_TransferOptions::aTrialRunMeetsAFullDiskAsTheRealRun_data()
{
    QTest::addColumn<bool>("batch"); // transfer-all's way, or transfer's

    QTest::newRow("transfer") << false;
    QTest::newRow("household batch") << true;
}

// A disk with no byte free: the journal's first write fails. A trial run
// that only rolls back writes nothing and would promise what the real run
// cannot keep; it must stop with the real run's message.
void tst_TransferOptions::aTrialRunMeetsAFullDiskAsTheRealRun()
{
    QFETCH(bool, batch);

    const auto bytes = [this] {
        QFile file(FPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const auto run = [&](bool dryRun) {
        int refusedWrites = 0;
        QString message;
        TFileEvents full([&refusedWrites](const TFileEvent &event) {
            if (event.Kind != TFileEvent::Write)
                return SQLITE_OK;
            ++refusedWrites;
            return SQLITE_FULL;
        });
        TSqliteDatabase connection(FPath);
        TTransferOptions options;
        options.DryRun = dryRun;
        const QList<TPlanRow> rows = Rows(Week());
        try {
            if (batch) {
                TTransferBatch transfer(connection, options);
                transfer.Add(TPlanRowCells(rows), User, QStringLiteral("Anna"));
                transfer.Finish();
            } else {
                TransferEntries(rows, User, connection, options, nullptr);
            }
        } catch (const ESqliteError &error) {
            message = error.Message();
        }
        return refusedWrites > 0 ? message : QString();
    };
    const QString real = run(false);
    QVERIFY2(real.startsWith(DatabaseFaultText(TDatabaseFault::DiskFull, FPath) + u'\n'),
             qPrintable(real));
    QCOMPARE(bytes(), before);
    const QString trial = run(true);
    QCOMPARE(trial, real);
    QCOMPARE(bytes(), before);
}

QTEST_GUILESS_MAIN(tst_TransferOptions)
#include "tst_transferoptions.moc"
