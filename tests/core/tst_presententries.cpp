// The entries a user has already: the rows of several users read in one
// pass, and a folder's entries held against a user's rows.
#include "PlanFixtures.h"
#include "SqlTestSupport.h"
#include "present/PresentEntries.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace SqlTest;

namespace {

// Holds what a user's plan table has already against the entries of a folder, and does so by
// several routes that must agree. Rows go into a temporary database, entry texts become
// TPlanRowCells and from them PlannedEntries, and these are put to ReadPresentRows with
// TPresentEntries, to CountPresentEntries, to CompareWithPlanRows and to TRowDays. TRowDays knows
// days alone while the other routes compare the cells too, so a row can meet an entry's day and
// still not be that entry. The cases that need no database feed TRowDays by hand.
const QString User = QStringLiteral("BN000001");
const QString Other = QStringLiteral("BN000002");

// The entries of the present rows, as TPresentEntries takes them.
int TakenFrom(const TPresentRows &rows, const TPlanCells &entries)
{
    // One TPresentEntries has to serve the whole loop, because Take uses rows up: three equal
    // entries against two equal rows give 2. A new one for each entry would find a row every time
    // and give 3.
    TPresentEntries present(rows, entries);
    int taken = 0;
    for (const TPlannedEntry &entry : PlannedEntries(entries))
        taken += present.Take(entry) ? 1 : 0;
    return taken;
}

// Adds up the counts and passes over the keys, so that equal rows weigh as many as they are: two
// equal rows make 2.
int CountedRows(const TPresentRows &rows)
{
    int counted = 0;
    rows.Counts.ForEach([&counted](std::string_view, int count) { counted += count; });
    return counted;
}

// The Datum of each entry, as the rows hold them.
QStringList Dates(const QList<TPlannedEntry> &entries, const TPlanCells &cells)
{
    // Row is an index into the cells, so the entries must have been planned from these same cells.
    // Column 0 is the Datum.
    QStringList dates;
    for (const TPlannedEntry &entry : entries)
        dates << cells.Cell(entry.Row, 0).toString();
    return dates;
}

} // namespace

class tst_PresentEntries : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row too, not only once for each test function.
    void init();

    // Qt Test pairs a slot with the one of the same name ending in _data, which fills its table;
    // renaming one means renaming both.
    void readPresentRowsReadsTheUsersAskedFor_data();
    void readPresentRowsReadsTheUsersAskedFor();
    void compareWithPlanRows_data();
    void compareWithPlanRows();
    void rowDaysByMonth_data();
    void rowDaysByMonth();
    void datePiecesCompareByValue_data();
    void datePiecesCompareByValue();

private:
    // Owns the folder with all files of the running case; they are deleted with it.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
};

void tst_PresentEntries::init()
{
    // Replacing the pointer deletes the folder of the case before, so no row inserted there can be
    // counted here.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath(QStringLiteral("Rotaplex.db"));
    CreateSampleDatabase(FPath);
}

void tst_PresentEntries::readPresentRowsReadsTheUsersAskedFor_data()
{
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<QStringList>("users");   // asked for, each with the entries
    QTest::addColumn<QStringList>("entries"); // the same for every user
    // This list and the next are read by the index of the user in "users", so all three need the
    // same length and order.
    QTest::addColumn<QList<int>>("present");  // entries present, by user
    QTest::addColumn<QList<int>>("counted");  // rows kept, by user

    const QStringList week = Week();
    const QString a = week[0];
    const QString b = week[1];
    const QString c = week[2];
    // The third entry has no row with either user, so User finds 2 of 3 and Other 1 of 3.
    QTest::newRow("each user's own rows, in one pass")
        << QList<TExisting>{{User, a, ""}, {User, b, ""}, {Other, a, ""}}
        << QStringList{User, Other} << QStringList{a, b, c} << QList<int>{2, 1} << QList<int>{2, 1};
    // Other has rows for both entries and would come to 2; neither the numbers nor the keys of the
    // result may show it.
    QTest::newRow("a user not asked for is not read")
        << QList<TExisting>{{User, a, ""}, {Other, a, ""}, {Other, b, ""}} << QStringList{User}
        << QStringList{a, b} << QList<int>{1} << QList<int>{1};
    // The user must still be a key of the result, for the test compares the keys with the users
    // asked for.
    QTest::newRow("a user without rows is there, with none")
        << QList<TExisting>{{User, a, ""}} << QStringList{User, "BN000003"} << QStringList{a}
        << QList<int>{1, 0} << QList<int>{1, 0};
    // One stray row shares the year with the entry, the other shares month and day. Both must go,
    // so the whole date decides which rows are kept.
    QTest::newRow("rows on days without an entry are passed over")
        << QList<TExisting>{{User, a, ""}, {User, E("2016-06-01"), ""}, {User, E("2015-05-01"), ""}}
        << QStringList{User} << QStringList{a} << QList<int>{1} << QList<int>{1};
    // Cell 1 is the Schicht. The day alone decides whether a row is kept, the cells whether it is
    // the entry, hence 1 counted and 0 present.
    QTest::newRow("a row on an entry's day with other cells is kept, but is no entry")
        << QList<TExisting>{{User, WithCell(a, 1, "Spät"), ""}} << QStringList{User}
        << QStringList{a} << QList<int>{0} << QList<int>{1};
    // NULL stands once in cell 6 and once in Dienstzeit2; either way the row must still match an
    // entry whose cell is empty.
    QTest::newRow("NULL reads as the empty text")
        << QList<TExisting>{{User, WithCell(a, 6, Null), ""}, {User, b, Null}} << QStringList{User}
        << QStringList{a, b} << QList<int>{2} << QList<int>{2};
    // Unlike a row with another Schicht, this one is not even kept. The reads by day below must
    // leave it out as well, since they are held against the same 0.
    QTest::newRow("a row with a Dienstzeit2 is no entry's")
        << QList<TExisting>{{User, a, "14:00 - 18:00"}} << QStringList{User} << QStringList{a}
        << QList<int>{0} << QList<int>{0};
    // The third equal entry finds no row left, so 2 are present and not 3.
    QTest::newRow("two equal rows stand for two equal entries")
        << QList<TExisting>{{User, a, ""}, {User, a, ""}} << QStringList{User}
        << QStringList{a, a, a} << QList<int>{2} << QList<int>{2};
    QTest::newRow("ids compare exactly, letter case too")
        << QList<TExisting>{{QStringLiteral("bn000001"), a, ""}} << QStringList{User}
        << QStringList{a} << QList<int>{0} << QList<int>{0};
    // A text's length comes before it in one byte up to 127 bytes, in two
    // from 128 on, in three from 16,384 on.
    const QString long200 = QString(200, u'x');
    // As long as long200 and different in the last character alone, so neither the length nor the
    // beginning tells the two apart.
    const QString long200Other = QString(199, u'x') + u'y';
    // In UTF-8 this letter takes two bytes, so the text has 40,000 bytes and its length needs
    // three. One character less leaves 39,998 bytes, with a length that still needs three.
    const QString long20000 = QString(20000, u'ü');
    // All three rows lie on days with an entry and are kept. Only the first matches: the second
    // differs in its last character, the third is one character longer than its entry.
    QTest::newRow("texts of 200 and 20,000 bytes match only themselves")
        << QList<TExisting>{{User, WithCell(a, 4, long200), ""},
                            {User, WithCell(b, 4, long200Other), ""},
                            {User, WithCell(c, 6, long20000), ""}}
        << QStringList{User}
        << QStringList{WithCell(a, 4, long200), WithCell(b, 4, long200),
                       WithCell(c, 6, long20000.chopped(1))}
        << QList<int>{1} << QList<int>{3};
    // Joined without their lengths, both sides of each pair would be equal: "7,5x" and "y" give
    // the same as "7,5" and "xy", and 128 + 72 characters the same as 200 + 0. The 128 is also the
    // shortest length that takes two bytes.
    QTest::newRow("the same characters split otherwise between two cells are another entry")
        << QList<TExisting>{{User, WithCell(WithCell(a, 5, "7,5x"), 6, "y"), ""},
                            {User, WithCell(WithCell(b, 5, long200), 6, ""), ""}}
        << QStringList{User}
        << QStringList{WithCell(WithCell(a, 5, "7,5"), 6, "xy"),
                       WithCell(WithCell(b, 5, long200.chopped(72)), 6, long200.last(72))}
        << QList<int>{0} << QList<int>{2};
    // The loops over the users then have no turns; what is left to check is that the results hold
    // no keys.
    QTest::newRow("no user asked for, nothing read")
        << QList<TExisting>{{User, a, ""}} << QStringList{} << QStringList{a} << QList<int>{}
        << QList<int>{};
}

void tst_PresentEntries::readPresentRowsReadsTheUsersAskedFor()
{
    QFETCH(QList<TExisting>, existing);
    QFETCH(QStringList, users);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, counted);

    Insert(FPath, existing);
    const QList<TPlanRow> rows = Rows(entries);
    const TPlanRowCells cells(rows);
    // Asking for days[user] creates the key, so every user is asked for with the days of the same
    // entries.
    QHash<QString, TEntryDays> days;
    for (const QString &user : users)
        AddEntryDays(days[user], PlannedEntries(cells));

    TSqliteDatabase connection(FPath);
    const QHash<QString, TPresentRows> read = ReadPresentRows(connection, days);
    // A QHash has no order to rely on, so both sides are sorted before they are compared. "users"
    // itself keeps its order, because the expected numbers are read by its index.
    QStringList keys = read.keys();
    keys.sort();
    QStringList asked = users;
    asked.sort();
    QCOMPARE(keys, asked);
    for (qsizetype i = 0; i < users.size(); ++i) {
        // On a const QHash a missing key gives a default value and no error; the comparison of the
        // keys above is what would notice a missing user.
        const TPresentRows &userRows = read[users[i]];
        // The rows can be used again for the next comparison, since each call of TakenFrom starts
        // with a TPresentEntries of its own.
        QCOMPARE(TakenFrom(userRows, cells), present[i]);
        // As the user's own query finds them.
        QCOMPARE(TakenFrom(userRows, cells), CountPresentEntries(connection, users[i], cells));
        QCOMPARE(CountedRows(userRows), counted[i]);
    }
    // The days alone tell whether the user has rows on the entries' days,
    // over every Jahr, in one pass.
    const QHash<QString, TRowDays> rowDays = ReadRowDays(connection, users);
    // Users without rows must be in this result too, as the size is that of the users asked for.
    QCOMPARE(rowDays.size(), asked.size());
    // Held against the rows counted, not the entries present: a row with another Schicht gives 0
    // present, yet its day is met.
    for (qsizetype i = 0; i < users.size(); ++i)
        QCOMPARE(rowDays[users[i]].AnyOn(PlannedEntries(cells)), counted[i] > 0);
    // And so do the rows of the entries' years alone.
    TEntryDays years;
    AddEntryDays(years, PlannedEntries(cells));
    // The range has to cover the years of all the entries. An entry outside the years read counts
    // as met, which would make AnyOn true for a user without rows.
    const QHash<QString, TRowDays> yearDays =
        ReadRowDays(connection, users, years.FirstJahr, years.LastJahr);
    for (qsizetype i = 0; i < users.size(); ++i)
        QCOMPARE(yearDays[users[i]].AnyOn(PlannedEntries(cells)), counted[i] > 0);
}

// In each case Present, Missing and Unreadable add up to the number of entries; surplus rows are
// told beside that sum. With the entries a, b, a and four rows of a it is 2 + 1 + 0 = 3.
void tst_PresentEntries::compareWithPlanRows_data()
{
    QTest::addColumn<QList<TExisting>>("existing");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("present");
    QTest::addColumn<QStringList>("missing"); // by Datum, in list order
    QTest::addColumn<QStringList>("doubled"); // "Datum +surplus"
    QTest::addColumn<int>("unreadable");

    const QStringList week = Week();
    const QString a = week[0];
    const QString b = week[1];
    // The month is no number, so there is no day on which a row could be looked for.
    const QString unreadable = E("2016-xx-01");
    QTest::newRow("every entry present once")
        << QList<TExisting>{{User, a, ""}, {User, b, ""}} << QStringList{a, b} << 2 << QStringList{}
        << QStringList{} << 0;
    QTest::newRow("a missing entry, named by its date")
        << QList<TExisting>{{User, b, ""}} << QStringList{a, b} << 1 << QStringList{"2016-05-01"}
        << QStringList{} << 0;
    // One row answers for one entry only, and the other of the two equal entries is missing under
    // the same date.
    QTest::newRow("two equal entries and one row: one is missing")
        << QList<TExisting>{{User, a, ""}} << QStringList{a, a} << 1 << QStringList{"2016-05-01"}
        << QStringList{} << 0;
    // Two rows less one entry leave a surplus of 1, while Present stays at 1.
    QTest::newRow("one entry and two rows: doubled, with its surplus")
        << QList<TExisting>{{User, a, ""}, {User, a, ""}} << QStringList{a} << 1 << QStringList{}
        << QStringList{"2016-05-01 +1"} << 0;
    // Four rows less two entries leave 2. The entry stands twice in the list but is told once,
    // with the whole surplus.
    QTest::newRow("two equal entries and four rows: the surplus told once")
        << QList<TExisting>{{User, a, ""}, {User, a, ""}, {User, a, ""}, {User, a, ""}}
        << QStringList{a, b, a} << 2 << QStringList{"2016-05-02"} << QStringList{"2016-05-01 +2"}
        << 0;
    QTest::newRow("another user's rows count for nothing")
        << QList<TExisting>{{Other, a, ""}} << QStringList{a} << 0 << QStringList{"2016-05-01"}
        << QStringList{} << 0;
    // Sharing the day is not enough to be a double: only rows equal to an entry can be surplus.
    QTest::newRow("a row with another Schicht is neither the entry nor a double")
        << QList<TExisting>{{User, WithCell(a, 1, "Spät"), ""}} << QStringList{a} << 0
        << QStringList{"2016-05-01"} << QStringList{} << 0;
    // It is not listed as missing, for nothing was looked for; 1 present and 1 unreadable make up
    // the two entries.
    QTest::newRow("an entry whose Datum does not read is counted apart")
        << QList<TExisting>{{User, a, ""}} << QStringList{a, unreadable} << 1 << QStringList{}
        << QStringList{} << 1;
}

void tst_PresentEntries::compareWithPlanRows()
{
    QFETCH(QList<TExisting>, existing);
    QFETCH(QStringList, entries);
    QFETCH(int, present);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, doubled);
    QFETCH(int, unreadable);

    Insert(FPath, existing);
    const QList<TPlanRow> rows = Rows(entries);
    const TPlanRowCells cells(rows);
    // Opened read-only, so the comparison has to manage without writing.
    TSqliteDatabase connection(FPath, TSqliteDatabase::TOpenMode::ReadOnly);
    const TEntryComparison comparison = CompareWithPlanRows(connection, User, cells);

    QCOMPARE(comparison.Present, present);
    QCOMPARE(Dates(comparison.Missing, cells), missing);
    // Date and surplus are joined into one text, so a failing comparison prints something
    // readable.
    QStringList told;
    for (const TEntryComparison::TDoubled &d : comparison.Doubled)
        told << cells.Cell(d.Entry.Row, 0).toString() + QStringLiteral(" +%1").arg(d.Surplus);
    QCOMPARE(told, doubled);
    QCOMPARE(comparison.Unreadable, unreadable);
}

namespace {

// The pieces are wide and unchecked on purpose of the cases: a row may carry a month 13, a day 0
// or a year beyond the range of int.
struct TDay
{
    qint64 Jahr, Monat, Tag;
};

} // namespace

// The macro specialises a Qt template and so must stand outside the unnamed namespace, which is
// closed above for it.
Q_DECLARE_METATYPE(QList<TDay>)

void tst_PresentEntries::rowDaysByMonth_data()
{
    QTest::addColumn<QList<TDay>>("rows");
    QTest::addColumn<qint64>("firstJahr"); // the years the rows were read for
    QTest::addColumn<qint64>("lastJahr");
    QTest::addColumn<QList<TDay>>("entries");
    QTest::addColumn<bool>("anyOn");
    // A month is given by its first day.
    QTest::addColumn<QList<QDate>>("months");
    QTest::addColumn<bool>("anyIn");

    const QList<QDate> may2016{QDate(2016, 5, 1)};
    // With the widest range no entry lies outside the years read, so in these cases the rows alone
    // decide.
    const qint64 min = std::numeric_limits<qint64>::min();
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("no rows") << QList<TDay>{} << min << max << QList<TDay>{{2016, 5, 3}} << false
                             << may2016 << false;
    QTest::newRow("a row on an entry's day")
        << QList<TDay>{{2016, 5, 3}} << min << max << QList<TDay>{{2016, 5, 1}, {2016, 5, 3}}
        << true << may2016 << true;
    // Each row misses 3 May 2016 by one piece of the date. The row of 4 May still makes the month
    // a met one.
    QTest::newRow("the month's other days, and the same day of other months and years")
        << QList<TDay>{{2016, 5, 4}, {2016, 6, 3}, {2015, 5, 3}, {2016, 4, 3}} << min << max
        << QList<TDay>{{2016, 5, 3}} << false << may2016 << true;
    // The row of June comes between the two of May, so the rows of a month need not arrive
    // together. Both ends of the month have to be found.
    QTest::newRow("a month whose rows come apart, the first and the last day")
        << QList<TDay>{{2016, 5, 1}, {2016, 6, 2}, {2016, 5, 31}} << min << max
        << QList<TDay>{{2016, 5, 31}} << true << QList<QDate>{QDate(2016, 7, 1)} << false;
    // Such rows may not slip into a neighbouring day or month: even day 0 and day 32 of May leave
    // May without rows. The year is 2 to the power of 50, which an int cannot hold.
    QTest::newRow("days no date has are no entry's")
        << QList<TDay>{{2016, 13, 3}, {2016, 5, 0}, {2016, 5, 32}, {qint64(1) << 50, 5, 3}} << min
        << max << QList<TDay>{{2016, 5, 3}} << false << may2016 << false;
    // In doubt the answer is yes, although the only row is on another day. An empty list of
    // months, by contrast, gives no.
    QTest::newRow("an entry's day that cannot be told counts as met")
        << QList<TDay>{{2016, 5, 3}} << min << max << QList<TDay>{{2016, 5, 40}} << true
        << QList<QDate>{} << false;
    QTest::newRow("years before the common era")
        << QList<TDay>{{-44, 3, 15}} << min << max << QList<TDay>{{-44, 3, 15}} << true
        << QList<QDate>{QDate(-44, 3, 1)} << true;
    // Nothing was read for 2017, so the lack of rows proves nothing and the answer must be yes.
    QTest::newRow("an entry outside the years read counts as met")
        << QList<TDay>{} << qint64(2016) << qint64(2016) << QList<TDay>{{2017, 1, 1}} << true
        << may2016 << false;
    // The last day of the only year read lies still inside the range, where no rows does mean no.
    QTest::newRow("an entry inside them, with no rows, does not")
        << QList<TDay>{} << qint64(2016) << qint64(2016) << QList<TDay>{{2016, 12, 31}} << false
        << may2016 << false;
}

// What the plan may leave to the folders alone: a user's entries on none of
// the days the user has rows on.
void tst_PresentEntries::rowDaysByMonth()
{
    QFETCH(QList<TDay>, rows);
    QFETCH(qint64, firstJahr);
    QFETCH(qint64, lastJahr);
    QFETCH(QList<TDay>, entries);
    QFETCH(bool, anyOn);
    QFETCH(QList<QDate>, months);
    QFETCH(bool, anyIn);

    TRowDays days(firstJahr, lastJahr);
    for (const TDay &row : rows)
        days.Add(row.Jahr, row.Monat, row.Tag);
    // Comes after the last Add and before the first question; the cases add their rows in no
    // order.
    days.Sort();
    QList<TPlannedEntry> planned;
    // The size before the append becomes the Row, so the entries are numbered from 0.
    for (const TDay &entry : entries)
        planned.append(
            TPlannedEntry{planned.size(), {int(entry.Jahr), int(entry.Monat), int(entry.Tag)}});
    QCOMPARE(days.AnyOn(planned), anyOn);
    QCOMPARE(days.AnyIn(months), anyIn);
}

void tst_PresentEntries::datePiecesCompareByValue_data()
{
    QTest::addColumn<QString>("declared"); // the type of Jahr, Monat and Tag
    QTest::addColumn<QString>("values");   // Jahr, Monat, Tag as SQL literals
    QTest::addColumn<QString>("stored");   // typeof(Jahr) as the row holds it
    QTest::addColumn<bool>("present");     // the row is the entry of 1 May 2016

    const QString integers = QStringLiteral("2016, 5, 1");
    const QString texts = QStringLiteral("'2016', '05', '01'");
    const QString reals = QStringLiteral("2016.0, 5.0, 1.0");
    // What typeof tells for each declared type follows SQLite's column affinity: VARCHAR(4) counts
    // as TEXT, NUMERIC turns whole numbers into integers, and a column without a type keeps each
    // value as it came.
    struct TDeclared
    {
        const char *Name;
        QString Type;
        QString StoredInteger; // what each affinity makes of an integer
        QString StoredText;    // and of a text that reads as one
        QString StoredReal;    // and of a whole real
    };
    const QString integer = QStringLiteral("integer");
    const QString text = QStringLiteral("text");
    const QString real = QStringLiteral("real");
    const TDeclared declared[] = {
        {"INTEGER", QStringLiteral("INTEGER"), integer, integer, integer},
        {"TEXT", QStringLiteral("TEXT"), text, text, text},
        {"VARCHAR(4)", QStringLiteral("VARCHAR(4)"), text, text, text},
        {"NUMERIC", QStringLiteral("NUMERIC"), integer, integer, integer},
        {"no type", QString(), integer, text, real},
    };
    for (const TDeclared &d : declared) {
        QTest::addRow("%s, integers stored", d.Name)
            << d.Type << integers << d.StoredInteger << true;
        QTest::addRow("%s, texts with leading zeros", d.Name)
            << d.Type << texts << d.StoredText << true;
        QTest::addRow("%s, whole reals", d.Name) << d.Type << reals << d.StoredReal << true;
        // Only the day differs, so a comparison that stopped at year and month would wrongly find
        // the entry.
        QTest::addRow("%s, another day as text", d.Name)
            << d.Type << QStringLiteral("'2016', '5', '2'") << d.StoredText << false;
    }
    // Stored as they are given, with no column type to convert them.
    QTest::newRow("spaces around a text's number")
        << QString() << QStringLiteral("' 2016 ', ' 5', '1 '") << text << true;
    // A CAST to integer would read the leading digits and make 2016 of it, so the whole text has
    // to be a number.
    QTest::newRow("a text with more than a number is no day")
        << QString() << QStringLiteral("'2016x', 5, 1") << text << false;
    // Only Jahr is checked by typeof, hence "integer"; the fraction is in Monat, and cutting it
    // off would give May.
    QTest::newRow("a real with a fraction is no day")
        << QString() << QStringLiteral("2016, 5.5, 1") << integer << false;
    // Its value is 2016, where a CAST of the text to integer would stop at the point and give 2.
    QTest::newRow("a number written with an exponent")
        << QString() << QStringLiteral("'2.016e3', 5, 1") << text << true;
    QTest::newRow("a blob is no day")
        << QString() << QStringLiteral("X'32303136', 5, 1") << QStringLiteral("blob") << false;
    // Month and day are those of the entry, so the year alone must keep the row out.
    QTest::newRow("a year as text outside the entries' years")
        << QStringLiteral("TEXT") << QStringLiteral("'2017', '05', '01'") << text << false;
}

// The present entries match Jahr, Monat and Tag by value: a second transfer
// into a column declared TEXT must find what the first one wrote.
void tst_PresentEntries::datePiecesCompareByValue()
{
    QFETCH(QString, declared);
    QFETCH(QString, values);
    QFETCH(QString, stored);
    QFETCH(bool, present);

    // A file of its own beside the sample database, since the column types have to differ from the
    // sample's.
    const QString path = FDir->filePath(QStringLiteral("Typed.db"));
    QString script = SampleScript();
    for (const char *name : {"Jahr", "Monat", "Tag"}) {
        // The groups keep what stands around the type: "Jahr INTEGER NOT NULL" becomes "Jahr TEXT
        // NOT NULL", and with an empty type just "Jahr NOT NULL".
        const QRegularExpression column(
            QStringLiteral(R"((\n\s*%1\s+)INTEGER( NOT NULL))").arg(QLatin1String(name)));
        // Without a match the replacement would do nothing, and the case would run unnoticed on
        // INTEGER columns.
        QVERIFY(script.contains(column));
        script.replace(column, QStringLiteral("\\1%1\\2").arg(declared));
    }
    CreateDatabase(path, script);
    const QStringList cells = E(QStringLiteral("2016-05-01")).split(u'|');
    QStringList literals;
    // Leaves out the Datum, which the case gives in three pieces. So literals[0] is the Schicht
    // and literals[1] is Dienstzeit1; the rest follows after the empty Dienstzeit2.
    for (const QString &cell : cells.mid(1))
        literals << SqlValue(cell);
    {
        TRawConnection raw(path);
        // One call of arg() puts in all five texts, so a percent sign inside one is not taken for
        // a place of another. The second text fills three columns: Jahr, Monat and Tag.
        raw.Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag,"
                                " Schicht, Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden,"
                                " Bemerkung) VALUES ('EX1', '%1', %2, %3, %4, '', %5)")
                     .arg(User, values, literals[0], literals[1], literals.mid(2).join(u',')));
        // Makes sure the row is stored the way the case says before anything is concluded from
        // reading it.
        QCOMPARE(
            raw.Value(QStringLiteral("SELECT typeof(Jahr) FROM tab_plan WHERE Plan_ID = 'EX1'")),
            stored);
    }

    const QList<TPlanRow> rows = Rows({E(QStringLiteral("2016-05-01"))});
    const TPlanRowCells entries(rows);
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    TSqliteDatabase connection(path, TSqliteDatabase::TOpenMode::ReadOnly);
    // The guard and --skip-existing.
    QCOMPARE(CountPresentEntries(connection, User, entries), present ? 1 : 0);
    // check.
    const TEntryComparison comparison = CompareWithPlanRows(connection, User, entries);
    QCOMPARE(comparison.Present, present ? 1 : 0);
    QCOMPARE(comparison.Missing.size(), present ? 0 : 1);
    // The household's reads, with the years of the entries.
    QHash<QString, TEntryDays> days;
    AddEntryDays(days[User], planned);
    const QHash<QString, TPresentRows> read = ReadPresentRows(connection, days);
    QCOMPARE(TakenFrom(read[User], entries), present ? 1 : 0);
    const QHash<QString, TRowDays> rowDays = ReadRowDays(connection, {User}, 2016, 2016);
    // Days and entries agree here because the row's other cells are always those of the entry;
    // only the date can differ.
    QCOMPARE(rowDays[User].AnyOn(planned), present);
}

QTEST_GUILESS_MAIN(tst_PresentEntries)
#include "tst_presententries.moc"
