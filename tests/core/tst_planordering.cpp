/*
 * Checks how plan rows are compared and sorted by a column: dates in chronological order, other
 * texts by the collation of the default locale. Single comparisons come first, then whole sorts
 * through SortPlanRows, judged with the collator from PlanCollator. The last test shows for
 * several locales that plain code unit order and collation agree on ISO dates, which the sort
 * relies on. The tests share the default locale as global state: it is set to German before they
 * run, and the test that changes it has to put it back.
 */
#include "entries/PlanOrdering.h"

#include <QCollator>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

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
    void sortIsChronologicalAndStable_data();
    void sortIsChronologicalAndStable();
    void isoDatesOrderByCodeUnitsAsByTheCollator_data();
    void isoDatesOrderByCodeUnitsAsByTheCollator();
};

// ComparePlanItems and PlanCollator are given no locale, so the default is fixed here. Otherwise
// the expected order would depend on the machine.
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
    // A missing cell counts as an empty text, which sorts before a date.
    QTest::newRow("row without cells comes first") << Row({}) << march5 << 0 << -1;
    QTest::newRow("column beyond the last cell compares empty texts")
        << march5 << march10 << 9 << 0;
    QTest::newRow("column -1 compares captions, empty for entry rows")
        << march5 << march10 << -1 << 0;
    QTest::newRow("column -1 with captions") << Row({}, "b") << Row({}, "a") << -1 << 1;
    QTest::newRow("other cells by collation") << march5 << march10 << 1 << -1;
    // A comparison that ignores case would give 0 here, and code units would give 1, as "A" is 65
    // and "a" is 97.
    QTest::newRow("case counts") << Row({"a"}) << Row({"A"}) << 0 << -1;
    // By code units Ä (U+00C4) would come after B, so this row fails if the collator is bypassed
    // for texts that are not dates.
    QTest::newRow("umlaut sorts with its letter") << Row({"Ärger"}) << Row({"Bahn"}) << 0 << -1;
}

void tst_PlanOrdering::compares()
{
    QFETCH(TPlanRow, first);
    QFETCH(TPlanRow, second);
    QFETCH(int, column);
    QFETCH(int, sign);
    const int result = ComparePlanItems(&first, &second, column);
    // Only the sign is compared, as a collator may return other values than -1 and 1: 7 gives 1 -
    // 0 = 1, and -3 gives 0 - 1 = -1.
    QCOMPARE((result > 0) - (result < 0), sign);
}

// A null pointer is not treated like a row without cells: that one sorts before a dated row, while
// null gives 0 on either side.
void tst_PlanOrdering::nullRowComparesEqual()
{
    const TPlanRow row = Row({"2016-03-05"});
    QCOMPARE(ComparePlanItems(nullptr, &row, 0), 0);
    QCOMPARE(ComparePlanItems(&row, nullptr, 0), 0);
    QCOMPARE(ComparePlanItems(nullptr, nullptr, -1), 0);
}

void tst_PlanOrdering::sortIsChronologicalAndStable_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::newRow("dates only") << QStringList{"2016-04-01", "2015-12-31", "2016-03-05",
                                               "2016-03-10"};
    // One text that is no date takes the sort through the collator.
    QTest::newRow("with an empty date")
        << QStringList{"2016-04-01", "2015-12-31", "", "2016-03-05", "2016-03-10"};
    // As a text, "2016-3-5" does not have the fixed width that makes code unit order
    // chronological.
    QTest::newRow("with a date of another shape")
        << QStringList{"2016-04-01", "2015-12-31", "2016-3-5", "2016-03-10"};
}

void tst_PlanOrdering::sortIsChronologicalAndStable()
{
    QFETCH(QStringList, dates);
    // The step of 7 reaches every date because it shares no factor with the 4 or 5 dates of the
    // data rows; a list of 7 would use only its first. The second cell keeps the original
    // position.
    QList<TPlanRow> rows;
    // Many rows of few dates, so that an unstable sort would show.
    for (int i = 0; i < 400; ++i)
        rows.append(Row({dates[(i * 7) % dates.size()], QString::number(i)}));
    SortPlanRows(rows, 0);

    const QCollator collator = PlanCollator();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QString &prevDate = rows[i - 1].Cells[0];
        const QString &date = rows[i].Cells[0];
        QVERIFY2(collator.compare(prevDate, date) <= 0, qPrintable(prevDate + " > " + date));
        // Rows with the same date must still have rising original positions, which is what stable
        // means here.
        if (prevDate == date)
            QVERIFY(rows[i - 1].Cells[1].toInt() < rows[i].Cells[1].toInt());
    }
    // Neighbours in order would not show that rows were lost at either end, so the first and last
    // dates are checked against a separate sort.
    QStringList sortedDates = dates;
    std::sort(sortedDates.begin(), sortedDates.end(),
              [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QCOMPARE(rows.first().Cells[0], sortedDates.first());
    QCOMPARE(rows.last().Cells[0], sortedDates.last());
}

void tst_PlanOrdering::isoDatesOrderByCodeUnitsAsByTheCollator_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name :
         {"de_DE", "en_US", "C", "sv_SE", "tr_TR", "ja_JP", "ar_EG", "th_TH", "hi_IN", "zh_CN"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The sort may skip the collator for "yyyy-mm-dd" texts only because it would
// order them exactly as their code units do: checked here on dates that
// differ at every digit position.
void tst_PlanOrdering::isoDatesOrderByCodeUnitsAsByTheCollator()
{
    QFETCH(QString, locale);
    QStringList dates;
    for (const char *year : {"0001", "0999", "1000", "1899", "1900", "1999", "2000", "2009", "2010",
                             "2016", "2099", "9999"}) {
        for (int month = 1; month <= 12; ++month) {
            // Days such as 2016-02-31 are included on purpose, since only the shape of the text
            // matters to the order. This makes 12 * 12 * 8 = 1152 different texts.
            for (const char *day : {"01", "09", "10", "19", "20", "29", "30", "31"})
                dates << QStringLiteral("%1-%2-%3")
                             .arg(QLatin1String(year))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(QLatin1String(day));
        }
    }
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseSensitive);

    // The dates are generated in ascending order, so they are reversed first; a sort that did
    // nothing would otherwise pass.
    QStringList byCollator = dates;
    std::reverse(byCollator.begin(), byCollator.end());
    std::sort(byCollator.begin(), byCollator.end(),
              [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QStringList byCodeUnits = dates;
    std::reverse(byCodeUnits.begin(), byCodeUnits.end());
    // QString's own less-than compares code units and knows no locale.
    std::sort(byCodeUnits.begin(), byCodeUnits.end());
    QCOMPARE(byCollator, byCodeUnits);
    // Strictly less, because a collator that held two different dates equal would leave them in
    // input order, where code units would separate them.
    for (qsizetype i = 1; i < byCollator.size(); ++i)
        QVERIFY2(collator.compare(byCollator[i - 1], byCollator[i]) < 0, qPrintable(byCollator[i]));

    // And the comparison the window sorts with agrees.
    QLocale::setDefault(QLocale(locale));
    // A failing QCOMPARE returns from the function at once, so the guard is what brings the German
    // default back for the next data row in that case as well.
    const auto restore =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); });
    const TPlanRow early = Row({"1999-12-31"});
    const TPlanRow late = Row({"2000-01-01"});
    // Here the exact values -1 and 1 are expected, not just the sign.
    QCOMPARE(ComparePlanItems(&early, &late, 0), -1);
    QCOMPARE(ComparePlanItems(&late, &early, 0), 1);
    QCOMPARE(ComparePlanItems(&late, &late, 0), 0);
}

QTEST_APPLESS_MAIN(tst_PlanOrdering)
#include "tst_planordering.moc"
