#include "PlanOrdering.h"

#include <QTest>

namespace {

TPlanRow Row(const QStringList &cells, const QString &caption = QString())
{
    return TPlanRow{caption, cells};
}

} // namespace

Q_DECLARE_METATYPE(TPlanRow)

class tst_PlanOrdering : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void compares_data();
    void compares();
    void nullRowComparesEqual();
    void sortIsChronologicalAndStable();
};

void tst_PlanOrdering::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_PlanOrdering::compares_data()
{
    QTest::addColumn<TPlanRow>("first");
    QTest::addColumn<TPlanRow>("second");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("sign");

    const TPlanRow march5 = Row({"2016-03-05", "Früh"});
    const TPlanRow march10 = Row({"2016-03-10", "Spät"});
    QTest::newRow("earlier date first") << march5 << march10 << 0 << -1;
    QTest::newRow("later date after") << march10 << march5 << 0 << 1;
    QTest::newRow("same date is equal") << march5 << Row({"2016-03-05", "Nacht"}) << 0 << 0;
    QTest::newRow("year boundary") << Row({"2015-12-31"}) << Row({"2016-01-01"}) << 0 << -1;
    QTest::newRow("row without cells comes first") << Row({}) << march5 << 0 << -1;
    QTest::newRow("column beyond the last cell compares empty texts") << march5 << march10 << 9 << 0;
    QTest::newRow("column -1 compares captions, empty for entry rows") << march5 << march10 << -1 << 0;
    QTest::newRow("column -1 with captions") << Row({}, "b") << Row({}, "a") << -1 << 1;
    QTest::newRow("other cells by collation") << march5 << march10 << 1 << -1;
    QTest::newRow("case counts") << Row({"a"}) << Row({"A"}) << 0 << -1;
    QTest::newRow("umlaut sorts with its letter") << Row({"Ärger"}) << Row({"Bahn"}) << 0 << -1;
}

void tst_PlanOrdering::compares()
{
    QFETCH(TPlanRow, first);
    QFETCH(TPlanRow, second);
    QFETCH(int, column);
    QFETCH(int, sign);
    const int result = ComparePlanItems(&first, &second, column);
    QCOMPARE((result > 0) - (result < 0), sign);
}

void tst_PlanOrdering::nullRowComparesEqual()
{
    const TPlanRow row = Row({"2016-03-05"});
    QCOMPARE(ComparePlanItems(nullptr, &row, 0), 0);
    QCOMPARE(ComparePlanItems(&row, nullptr, 0), 0);
    QCOMPARE(ComparePlanItems(nullptr, nullptr, -1), 0);
}

void tst_PlanOrdering::sortIsChronologicalAndStable()
{
    QList<TPlanRow> rows;
    // Many rows of few dates, so that an unstable sort would show.
    const QStringList dates{"2016-04-01", "2015-12-31", "2016-03-05", "2016-03-10"};
    for (int i = 0; i < 400; ++i)
        rows.append(Row({dates[(i * 7) % dates.size()], QString::number(i)}));
    SortPlanRows(rows, 0);

    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QString &prevDate = rows[i - 1].Cells[0];
        const QString &date = rows[i].Cells[0];
        QVERIFY2(prevDate <= date, qPrintable(prevDate + " > " + date));
        if (prevDate == date)
            QVERIFY(rows[i - 1].Cells[1].toInt() < rows[i].Cells[1].toInt());
    }
    QCOMPARE(rows.first().Cells[0], QStringLiteral("2015-12-31"));
}

QTEST_APPLESS_MAIN(tst_PlanOrdering)
#include "tst_planordering.moc"
