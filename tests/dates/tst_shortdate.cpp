/*
 * Checks how ParseShortDate reads a date under given regional settings, and which settings
 * RegionalSettingsFromLocale and GermanRegionalSettings derive. The parsing rows carry their own
 * settings, current year included, so their expected dates do not depend on the machine's locale
 * or clock. The locale rows check separator, field order, window and year. The last test leaves
 * the year to the clock and compares it with today's.
 */
#include "ShortDate.h"

#include <QTest>

namespace {

// The defaults, window 50 and year 2026, put the base of the two-digit years at 2026 - 50 = 1976.
// Changing either one shifts the dates expected in the rows that rely on them.
TRegionalSettings Settings(QChar separator, const QString &pattern, int window = 50,
                           int currentYear = 2026)
{
    TRegionalSettings s;
    s.DateSeparator = separator;
    s.ShortDatePattern = pattern;
    s.TwoDigitYearCenturyWindow = window;
    s.CurrentYear = currentYear;
    return s;
}

const TRegionalSettings German = Settings(u'.', QStringLiteral("dd.MM.yyyy"));

} // namespace

// Makes the settings usable as a column of test data; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TRegionalSettings)

class tst_ShortDate : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds the rows by the slot's name plus "_data", so the two slots must be renamed
    // together.
    void readsDayMonthAndYearUnderTheSettings_data();
    void readsDayMonthAndYearUnderTheSettings();
    void settingsFromLocale_data();
    void settingsFromLocale();
    void settingsFromLocaleTakeTodaysYear();
};

void tst_ShortDate::readsDayMonthAndYearUnderTheSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TRegionalSettings>("settings");
    QTest::addColumn<QDate>("date");

    // A default QDate is null and equals any other null date, so a row expecting it demands that
    // the text is refused.
    const QDate none;
    QTest::newRow("day, month, year") << "5.03.2016" << German << QDate(2016, 3, 5);
    QTest::newRow("last day of a 31-day month") << "31.03.2016" << German << QDate(2016, 3, 31);
    QTest::newRow("day 31 of a 30-day month") << "31.04.2016" << German << none;
    QTest::newRow("29 February of a leap year") << "29.02.2016" << German << QDate(2016, 2, 29);
    QTest::newRow("29 February of a common year") << "29.02.2015" << German << none;
    QTest::newRow("29 February 1900 is no leap day") << "29.02.1900" << German << none;
    QTest::newRow("29 February 2000 is a leap day") << "29.02.2000" << German << QDate(2000, 2, 29);
    QTest::newRow("day 0") << "0.03.2016" << German << none;
    QTest::newRow("month 13") << "1.13.2016" << German << none;
    QTest::newRow("two numbers take the current year") << "5.03" << German << QDate(2026, 3, 5);
    QTest::newRow("two-digit year in the window") << "5.03.16" << German << QDate(2016, 3, 5);
    // A two-digit year lands in the hundred years from the base on: 76 becomes 1976, the base
    // itself, while 75 would be 1975, one too early, and so becomes 2075.
    QTest::newRow("two-digit year at the window's base")
        << "5.03.76" << German << QDate(1976, 3, 5);
    QTest::newRow("two-digit year below the base") << "5.03.75" << German << QDate(2075, 3, 5);
    QTest::newRow("two-digit year of the window's past")
        << "01.01.80" << German << QDate(1980, 1, 1);
    QTest::newRow("in 2000, 50 is the window's base")
        << "01.01.50" << Settings(u'.', "dd.MM.yyyy", 50, 2000) << QDate(1950, 1, 1);
    QTest::newRow("in 2000, 49 lies ahead")
        << "01.01.49" << Settings(u'.', "dd.MM.yyyy", 50, 2000) << QDate(2049, 1, 1);
    // The base is 2049 - 50 = 1999, so 99 stays in the old century and 98 moves on to 2098.
    QTest::newRow("in 2049, 99 lies behind")
        << "31.12.99" << Settings(u'.', "dd.MM.yyyy", 50, 2049) << QDate(1999, 12, 31);
    QTest::newRow("in 2049, 98 lies ahead")
        << "31.12.98" << Settings(u'.', "dd.MM.yyyy", 50, 2049) << QDate(2098, 12, 31);
    QTest::newRow("one-digit year") << "5.03.0" << German << QDate(2000, 3, 5);
    // The number of digits decides, not the value: "016" is the year 16, though "16" is moved to
    // 2016.
    QTest::newRow("three-digit year is taken as written")
        << "5.03.016" << German << QDate(16, 3, 5);
    QTest::newRow("year 0 does not exist") << "5.03.0000" << German << none;
    // Leading zeros do not count towards the four digits of a year, so "02016" is 2016; in "20160"
    // the last 0 is left over and the text is refused.
    QTest::newRow("leading zero before four digits") << "5.03.02016" << German << QDate(2016, 3, 5);
    QTest::newRow("five significant digits leave text over") << "5.03.20160" << German << none;
    QTest::newRow("blanks before numbers and separators")
        << "  5 . 03 .  2016" << German << QDate(2016, 3, 5);
    QTest::newRow("tab is no blank") << "\t5.03.2016" << German << none;
    QTest::newRow("one trailing separator and blanks")
        << "5.03.2016.  " << German << QDate(2016, 3, 5);
    QTest::newRow("two trailing separators") << "5.03.2016.." << German << none;
    QTest::newRow("text after the year") << "5.03.2016x" << German << none;
    QTest::newRow("base name with a third part") << "1.x.03.2016" << German << none;
    QTest::newRow("year-first base name") << "1.2016.03" << German << none;
    QTest::newRow("empty text") << "" << German << none;
    // With a window of 0 the year just joins the current century, 2000 + 16. Taking 2026 - 0 as a
    // base would wrongly give 2116.
    QTest::newRow("window 0 adds no century")
        << "5.03.16" << Settings(u'.', "dd.MM.yyyy", 0) << QDate(2016, 3, 5);
    QTest::newRow("other separator rejects dots")
        << "5.03.2016" << Settings(u'/', "M/d/yyyy") << none;
    // The same numbers as in the German rows: the order of the letters in the pattern alone turns
    // 5 March into 3 May.
    QTest::newRow("month first") << "5/03/2016" << Settings(u'/', "M/d/yyyy") << QDate(2016, 5, 3);
    QTest::newRow("month first, two numbers")
        << "5/03" << Settings(u'/', "M/d/yyyy") << QDate(2026, 5, 3);
    QTest::newRow("year first") << "2016-03-05" << Settings(u'-', "yyyy-MM-dd")
                                << QDate(2016, 3, 5);
    QTest::newRow("year first, two-digit year")
        << "16-03-05" << Settings(u'-', "yy-MM-dd") << QDate(2016, 3, 5);
    // Without a year the pattern still settles the order of the other two, here month before day,
    // and the year comes from the settings.
    QTest::newRow("year first, two numbers are month and day")
        << "03-05" << Settings(u'-', "yyyy-MM-dd") << QDate(2026, 3, 5);
    // The leading "g" decides nothing; the "e" behind it puts the year first.
    QTest::newRow("E counts as Y")
        << "2016.03.05" << Settings(u'.', "gg ee.MM.dd") << QDate(2016, 3, 5);
    QTest::newRow("no letter means month first")
        << "5.03.2016" << Settings(u'.', "..") << QDate(2016, 5, 3);
}

void tst_ShortDate::readsDayMonthAndYearUnderTheSettings()
{
    QFETCH(QString, text);
    QFETCH(TRegionalSettings, settings);
    QFETCH(QDate, date);
    QCOMPARE(ParseShortDate(text, settings), date);
}

void tst_ShortDate::settingsFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("firstFieldLetter");

    QTest::newRow("C falls back to German") << "C"
                                            << "."
                                            << "d";
    QTest::newRow("German") << "de_DE"
                            << "."
                            << "d";
    QTest::newRow("American") << "en_US"
                              << "/"
                              << "M";
    QTest::newRow("Swedish writes the year first") << "sv_SE"
                                                   << "-"
                                                   << "y";
}

void tst_ShortDate::settingsFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QFETCH(QString, firstFieldLetter);
    // The year handed in must come back unchanged below, whatever the clock says.
    const TRegionalSettings s = RegionalSettingsFromLocale(QLocale(locale), 2031);
    QCOMPARE(QString(s.DateSeparator), separator);
    // Comparing the first letter is enough to tell the field order and leaves open whether the
    // locale writes "d" or "dd".
    QCOMPARE(s.ShortDatePattern.left(1), firstFieldLetter);
    QCOMPARE(s.TwoDigitYearCenturyWindow, 50);
    QCOMPARE(s.CurrentYear, 2031);
}

void tst_ShortDate::settingsFromLocaleTakeTodaysYear()
{
    // The year is read between two readings of the clock, so the test holds
    // on any day, a new year's midnight during the call included.
    const int before = QDate::currentDate().year();
    const TRegionalSettings german = GermanRegionalSettings();
    const TRegionalSettings american = RegionalSettingsFromLocale(QLocale(QStringLiteral("en_US")));
    const int after = QDate::currentDate().year();
    // QVERIFY2 does not show the compared values by itself, so the year found is passed as the
    // message.
    QVERIFY2(german.CurrentYear == before || german.CurrentYear == after,
             qPrintable(QString::number(german.CurrentYear)));
    QVERIFY2(american.CurrentYear == before || american.CurrentYear == after,
             qPrintable(QString::number(american.CurrentYear)));
}

// The tests need no application object, so this main creates none.
QTEST_APPLESS_MAIN(tst_ShortDate)
#include "tst_shortdate.moc"
