// Where a transfer's rows lie in tab_plan, and the proof that reads only
// them: the table's shapes that let the run's rows be told by rowid, and
// that a proof over them names the same faults as one over the whole table.
#include "PlanFixtures.h"
#include "SqlTestSupport.h"
#include "present/PresentRows.h"
#include "rpxdb/InsertedRows.h"
#include "sqlite/SqliteDatabase.h"
#include "transfer/PlanTransfer.h"
#include "transfer/TransferProof.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace SqlTest;

namespace {

const QString User = QStringLiteral("BN000003");

// The rows from the rowid `from` on, by their Plan_ID.
QStringList IdsFrom(const QString &path, qint64 from)
{
    return TRawConnection(path).Rows(
        QStringLiteral("SELECT Plan_ID FROM tab_plan WHERE rowid >= %1 ORDER BY rowid").arg(from));
}

// The user's rows before the run, their ids out of the way of the run's,
// which Insert numbers alike; the rowid from which on the run's rows lie.
qint64 RowsBeforeTheRun(const QString &path, const QList<TExisting> &rows)
{
    Insert(path, rows);
    TRawConnection(path).Exec(
        QStringLiteral("UPDATE tab_plan SET Plan_ID = 'OLD' || Plan_ID WHERE Plan_ID LIKE 'EX%'"));
    TSqliteDatabase connection(path);
    const std::optional<qint64> since =
        TInsertedRows(connection, QStringLiteral("tab_plan")).From();
    if (!since)
        throw std::runtime_error("no range");
    return *since;
}

} // namespace

class tst_TransferProof : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void theRunsRowsByTheTablesShape_data();
    void theRunsRowsByTheTablesShape();
    void aProofOfTheRunsRowsNamesWhatTheWholeTableWould_data();
    void aProofOfTheRunsRowsNamesWhatTheWholeTableWould();
    void theRunsRowsReadInHalvesAddUp();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
};

void tst_TransferProof::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath(QStringLiteral("Rotaplex.db"));
    CreateSampleDatabase(FPath);
}

void tst_TransferProof::theRunsRowsByTheTablesShape_data()
{
    QTest::addColumn<QString>("schema"); // run on the sample database first
    QTest::addColumn<bool>("guarded");   // the transfer counts the user's entries first
    QTest::addColumn<bool>("ranged");    // the run's rows can be told by rowid

    QTest::newRow("the sample's table") << "" << true << true;
    QTest::newRow("an empty table") << "DELETE FROM tab_plan;" << true << true;
    QTest::newRow("an integer key")
        << "DROP TABLE tab_plan; CREATE TABLE tab_plan (Nr INTEGER PRIMARY KEY, Plan_ID TEXT,"
           " Benutzer_ID TEXT, Jahr INTEGER, Monat INTEGER, Tag INTEGER, Schicht TEXT,"
           " Dienstzeit1 TEXT, Dienstzeit2 TEXT, Pausen TEXT, Taetigkeit TEXT, Stunden TEXT,"
           " Bemerkung TEXT);"
        << true << true;
    // The range is the proof's; a transfer that counted nothing cannot say
    // that the rows before it hold none of the entries.
    QTest::newRow("not counted first") << "" << false << true;
    QTest::newRow("a trigger on the table")
        << "CREATE TRIGGER t AFTER INSERT ON tab_plan BEGIN SELECT 1; END;" << true << false;
    QTest::newRow("a conflict replaces a row")
        << "DROP TABLE tab_plan; CREATE TABLE tab_plan (Plan_ID TEXT, Benutzer_ID TEXT,"
           " Jahr INTEGER, Monat INTEGER, Tag INTEGER, Schicht TEXT, Dienstzeit1 TEXT,"
           " Dienstzeit2 TEXT, Pausen TEXT, Taetigkeit TEXT, Stunden TEXT, Bemerkung TEXT,"
           " UNIQUE (Benutzer_ID, Jahr, Monat, Tag) ON CONFLICT REPLACE);"
        << true << false;
    QTest::newRow("no rowids")
        << "DROP TABLE tab_plan; CREATE TABLE tab_plan (Plan_ID TEXT PRIMARY KEY,"
           " Benutzer_ID TEXT, Jahr INTEGER, Monat INTEGER, Tag INTEGER, Schicht TEXT,"
           " Dienstzeit1 TEXT, Dienstzeit2 TEXT, Pausen TEXT, Taetigkeit TEXT, Stunden TEXT,"
           " Bemerkung TEXT) WITHOUT ROWID;"
        << true << false;
    QTest::newRow("a virtual table")
        << "DROP TABLE tab_plan; CREATE VIRTUAL TABLE tab_plan USING fts5(Plan_ID, Benutzer_ID,"
           " Jahr, Monat, Tag, Schicht, Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden,"
           " Bemerkung);"
        << true << false;
    QTest::newRow("a column named rowid")
        << "ALTER TABLE tab_plan ADD COLUMN RowID TEXT;" << true << false;
    // SQLite then picks rowids at random, among the rows there.
    QTest::newRow("the largest rowid taken")
        << "INSERT INTO tab_plan (rowid, Plan_ID, Benutzer_ID, Jahr, Monat, Tag)"
           " VALUES (9223372036854775807, 'XY1', 'BN000001', 1990, 1, 1);"
        << true << false;
}

void tst_TransferProof::theRunsRowsByTheTablesShape()
{
    QFETCH(QString, schema);
    QFETCH(bool, guarded);
    QFETCH(bool, ranged);

    if (!schema.isEmpty())
        TRawConnection(FPath).Exec(schema);
    TSqliteDatabase connection(FPath);
    TTransferOptions options;
    options.RefusePresent = guarded;
    TTransferReport report;
    QVERIFY(TransferEntries(Rows(Week()), User, connection, options, &report));
    QCOMPARE(report.Inserted(), 7);
    QCOMPARE(report.Present.has_value(), guarded);
    QCOMPARE(report.RowsFrom.has_value(), ranged);
    QCOMPARE(report.ProofFrom().has_value(), ranged && guarded);
    if (ranged)
        QCOMPARE(IdsFrom(FPath, *report.RowsFrom), report.Ids);
    // Read by range or not, the proof finds every entry.
    const TUserProof proof =
        ProveTransfer(connection, User, TPlanRowCells(Rows(Week())), report.ProofFrom());
    QCOMPARE(ProofEntryNames(proof.Missing), QStringList());
    QCOMPARE(ProofEntryNames(proof.Doubled), QStringList());
}

void tst_TransferProof::aProofOfTheRunsRowsNamesWhatTheWholeTableWould_data()
{
    QTest::addColumn<QStringList>("before"); // the user's rows before the run
    QTest::addColumn<QStringList>("run");    // the rows the run left
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("doubled");
    QTest::addColumn<QStringList>("wholeDoubled"); // by the whole table, where it differs

    const QStringList week = Week();
    QStringList withoutTuesday = week;
    withoutTuesday.removeAt(1);
    QTest::newRow("every entry there")
        << QStringList() << week << QStringList() << QStringList() << QStringList();
    QTest::newRow("an entry missing")
        << QStringList() << withoutTuesday << QStringList{"2016-05-02 Früh 1"} << QStringList()
        << QStringList();
    QTest::newRow("an entry twice")
        << QStringList() << (week + QStringList{week[2]}) << QStringList()
        << QStringList{"2016-05-03 Früh 1"} << QStringList{"2016-05-03 Früh 1"};
    // Rows on the entries' days that are none of them: the one pass over
    // the run's rows passes over them, as the whole table's does.
    QTest::newRow("other rows on the days before")
        << QStringList{WithCell(week[4], 6, QStringLiteral("anders")),
                       WithCell(week[0], 1, QStringLiteral("Spät"))}
        << week << QStringList() << QStringList() << QStringList();
    QTest::newRow("other rows before, an entry missing")
        << QStringList{WithCell(week[1], 6, QStringLiteral("anders"))} << withoutTuesday
        << QStringList{"2016-05-02 Früh 1"} << QStringList() << QStringList();
    // Outside the contract (the rows before hold an entry), which shows
    // that only the run's rows are read.
    QTest::newRow("an entry before the run") << QStringList{week[4]} << week << QStringList()
                                             << QStringList() << QStringList{"2016-05-05 Früh 1"};
}

void tst_TransferProof::aProofOfTheRunsRowsNamesWhatTheWholeTableWould()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, run);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, doubled);
    QFETCH(QStringList, wholeDoubled);

    QList<TExisting> rows;
    for (const QString &entry : std::as_const(before))
        rows << TExisting{User, entry, QString()};
    const qint64 since = RowsBeforeTheRun(FPath, rows);
    TSqliteDatabase connection(FPath);
    // The run's rows, as a transfer that wrote them in its own way.
    rows.clear();
    for (const QString &entry : std::as_const(run))
        rows << TExisting{User, entry, QString()};
    Insert(FPath, rows);
    QCOMPARE(IdsFrom(FPath, since).size(), run.size());

    const QList<TPlanRow> week = Rows(Week());
    const TPlanRowCells listed(week);
    const TUserProof ranged = ProveTransfer(connection, User, listed, since);
    QCOMPARE(ProofEntryNames(ranged.Missing), missing);
    QCOMPARE(ProofEntryNames(ranged.Doubled), doubled);
    QCOMPARE(ranged.Entries, 7);
    const TUserProof whole = ProveTransfer(connection, User, listed);
    QCOMPARE(ProofEntryNames(whole.Missing), missing);
    QCOMPARE(ProofEntryNames(whole.Doubled), wholeDoubled);
}

void tst_TransferProof::theRunsRowsReadInHalvesAddUp()
{
    // Rows of two users before the run and in it, the run's not in order of
    // user, so that each half holds some of both.
    const QStringList week = Week();
    const qint64 since = RowsBeforeTheRun(
        FPath, {{User, week[0], QString()}, {QStringLiteral("BN000001"), week[1], QString()}});
    TSqliteDatabase connection(FPath);
    QList<TExisting> run;
    for (int i = 0; i < week.size(); ++i)
        run << TExisting{i % 3 ? User : QStringLiteral("BN000001"), week[i], QString()};
    Insert(FPath, run);

    const QList<TPlanRow> rows = Rows(week);
    const TPlanRowCells cells(rows);
    QHash<QString, TEntryDays> days;
    AddEntryDays(days[User], PlannedEntries(cells));
    AddEntryDays(days[QStringLiteral("BN000001")], PlannedEntries(cells));
    const QHash<QString, TRowDigest> whole = ReadRowDigests(connection, days, since, 1000);
    QCOMPARE(whole.value(User).Count, 4);
    QCOMPARE(whole.value(QStringLiteral("BN000001")).Count, 3);
    // Halved from one row on: the later half through a connection of its own.
    QCOMPARE(ReadRowDigests(connection, days, since, 1), whole);
    // And the rows before the run, read with the whole table.
    QCOMPARE(ReadRowDigests(connection, days).value(User).Count, 5);
}

QTEST_GUILESS_MAIN(tst_TransferProof)
#include "tst_transferproof.moc"
