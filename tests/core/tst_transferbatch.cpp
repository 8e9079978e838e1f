// Several users' entries in one write transaction: what each user's part
// inserts and leaves out, and that a stop keeps nothing.
#include "PlanFixtures.h"
#include "SqlTestSupport.h"
#include "present/PresentEntries.h"
#include "texts/ProgramTexts.h"
#include "transfer/PlanTransfer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace SqlTest;

namespace {

const QString User = QStringLiteral("BN000001");
const QString Other = QStringLiteral("BN000002");

// One folder's part of a batch: the user it goes to and its entries.
struct TPart
{
    QString User;
    QStringList Entries;
};

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(QList<TPart>)

class tst_TransferBatch : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void eachPartLeavesOutWhatItsUserHas_data();
    void eachPartLeavesOutWhatItsUserHas();
    void aStoppedBatchKeepsNothing();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
};

void tst_TransferBatch::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath(QStringLiteral("Rotaplex.db"));
    CreateSampleDatabase(FPath);
}

void tst_TransferBatch::eachPartLeavesOutWhatItsUserHas_data()
{
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<QList<TPart>>("parts");
    QTest::addColumn<bool>("skipExisting");
    QTest::addColumn<bool>("readBefore"); // the present rows read before the batch
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QList<int>>("inserted"); // by part
    QTest::addColumn<QList<int>>("skipped");  // by part

    const QStringList week = Week();
    const QStringList firstHalf = week.mid(0, 4);  // 1 to 4 May
    const QStringList secondHalf = week.mid(2, 5); // 3 to 7 May
    QTest::newRow("rows read before leave out what the user had")
        << QList<TExisting>{{User, week[0], ""}, {User, week[1], ""}} << QList<TPart>{{User, week}}
        << true << true << false << QList<int>{5} << QList<int>{2};
    QTest::newRow("without rows read before, the batch reads them itself")
        << QList<TExisting>{{User, week[0], ""}, {User, week[1], ""}} << QList<TPart>{{User, week}}
        << true << false << false << QList<int>{5} << QList<int>{2};
    // The rows read before know nothing of what the batch wrote for the
    // first folder, so they are not used for the second one.
    QTest::newRow("a second folder of the same user finds the rows of the first")
        << QList<TExisting>{} << QList<TPart>{{User, firstHalf}, {User, secondHalf}} << true << true
        << false << QList<int>{4, 3} << QList<int>{0, 2};
    QTest::newRow("a second folder finds the rows of the first and those before")
        << QList<TExisting>{{User, week[6], ""}}
        << QList<TPart>{{User, firstHalf}, {User, secondHalf}} << true << true << false
        << QList<int>{4, 2} << QList<int>{0, 3};
    QTest::newRow("a trial run finds the rows of the first folder too")
        << QList<TExisting>{} << QList<TPart>{{User, firstHalf}, {User, secondHalf}} << true << true
        << true << QList<int>{4, 3} << QList<int>{0, 2};
    QTest::newRow("what the batch wrote for one user is not another's")
        << QList<TExisting>{{Other, week[0], ""}} << QList<TPart>{{User, week}, {Other, week}}
        << true << true << false << QList<int>{7, 6} << QList<int>{0, 1};
    QTest::newRow("without leaving out, everything goes in")
        << QList<TExisting>{{User, week[0], ""}} << QList<TPart>{{User, week}, {User, week}}
        << false << true << false << QList<int>{7, 7} << QList<int>{0, 0};
}

void tst_TransferBatch::eachPartLeavesOutWhatItsUserHas()
{
    QFETCH(QList<TExisting>, existing);
    QFETCH(QList<TPart>, parts);
    QFETCH(bool, skipExisting);
    QFETCH(bool, readBefore);
    QFETCH(bool, dryRun);
    QFETCH(QList<int>, inserted);
    QFETCH(QList<int>, skipped);

    Insert(FPath, existing);
    const qsizetype before = PlanRows(FPath).size();
    const QByteArray bytes = FileBytes(FPath);

    QList<QList<TPlanRow>> rows;
    for (const TPart &part : parts)
        rows << Rows(part.Entries);
    TSqliteDatabase connection(FPath);
    QHash<QString, TPresentRows> present;
    if (readBefore) {
        QHash<QString, TEntryDays> days;
        for (qsizetype i = 0; i < parts.size(); ++i)
            AddEntryDays(days[parts[i].User], PlannedEntries(TPlanRowCells(rows[i])));
        present = ReadPresentRows(connection, days);
    }

    TTransferOptions options;
    options.SkipExisting = skipExisting;
    options.DryRun = dryRun;
    QStringList ids;
    {
        TTransferBatch batch(connection, options);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const TTransferReport report = batch.Add(
                TPlanRowCells(rows[i]), parts[i].User, QStringLiteral("Ordner %1").arg(i + 1),
                readBefore ? &present[parts[i].User] : nullptr);
            QCOMPARE(report.Inserted(), inserted[i]);
            QCOMPARE(report.Skipped, skipped[i]);
            ids += report.Ids;
        }
        batch.Finish();
    }
    QVERIFY(!connection.InTransaction());

    // One numbering over the whole batch, on from the sample's PL000004.
    QStringList numbered;
    for (qsizetype i = 0; i < ids.size(); ++i)
        numbered << QStringLiteral("PL%1").arg(5 + i, 6, 10, QChar(u'0'));
    QCOMPARE(ids, numbered);
    if (dryRun) {
        QVERIFY(FileBytes(FPath) == bytes);
    } else {
        TRawConnection raw(FPath);
        QCOMPARE(raw.Rows(QStringLiteral("SELECT Plan_ID FROM tab_plan ORDER BY rowid LIMIT -1 "
                                         "OFFSET %1")
                              .arg(before)),
                 ids);
    }
}

void tst_TransferBatch::aStoppedBatchKeepsNothing()
{
    TRawConnection(FPath).Exec(
        QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN NEW.Benutzer_ID = "
                       "'BN000002' AND NEW.Tag = 3 BEGIN SELECT RAISE(ABORT, 'Testabbruch'); END"));
    const QByteArray bytes = FileBytes(FPath);
    const QList<TPlanRow> rows = Rows(Week());

    TSqliteDatabase connection(FPath);
    QString message;
    {
        TTransferBatch batch(connection, TTransferOptions());
        QCOMPARE(batch.Add(TPlanRowCells(rows), User, QStringLiteral("Erika")).Inserted(), 7);
        try {
            batch.Add(TPlanRowCells(rows), Other, QStringLiteral("Max"));
        } catch (const ESqliteError &error) {
            message = error.Message();
        }
    }
    QStringList lines = message.split(u'\n');
    QCOMPARE(lines.takeLast(),
             BatchStoppedAtText(QStringLiteral("Max"), QStringLiteral("03.05.2016")));
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("Testabbruch")), qPrintable(message));
    QVERIFY(!connection.InTransaction());
    QVERIFY(FileBytes(FPath) == bytes);
}

QTEST_GUILESS_MAIN(tst_TransferBatch)
#include "tst_transferbatch.moc"
