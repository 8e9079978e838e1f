// The id counter of a transfer: it reads the table once and then draws the
// ids NewPrefixedID would draw before each INSERT.
#include "SqlTestSupport.h"
#include "Unit_SQL_Utils.h"
#include "rpxdb/PlanIds.h"
#include "sqlite/SqliteStatement.h"
#include "sqlite/SqliteTransaction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace SqlTest;

namespace {

// Stands in the test data for a real SQL NULL, so that a QStringList can hold one next to ordinary
// and empty ids.
const QString Null = QStringLiteral("<NULL>");
const QString Table = QStringLiteral("Nummern");
const QString Column = QStringLiteral("Nummer");

// A parameter that is never bound is NULL in SQLite, so skipping the bind for the marker stores
// NULL. An empty id still goes through BindText.
void InsertId(TSqliteDatabase &connection, const QString &id)
{
    TSqliteStatement insert(connection, QStringLiteral("INSERT INTO Nummern (Nummer) VALUES (?1)"));
    if (id != Null)
        insert.BindText(1, id);
    insert.Step();
}

} // namespace

class tst_PlanIds : public QObject
{
    Q_OBJECT
private slots:
    void drawsWhatNewPrefixedIdDrawsBeforeEachInsert_data();
    void drawsWhatNewPrefixedIdDrawsBeforeEachInsert();
};

void tst_PlanIds::drawsWhatNewPrefixedIdDrawsBeforeEachInsert_data()
{
    QTest::addColumn<QStringList>("ids"); // in the table before
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("drawn");

    const QString pl = QStringLiteral("PL");
    QTest::newRow("an empty table starts at one")
        << QStringList{} << pl << QStringList{"PL000001", "PL000002", "PL000003"};
    QTest::newRow("NULL and empty ids start at one")
        << QStringList{Null, ""} << pl << QStringList{"PL000001", "PL000002"};
    QTest::newRow("on from the highest, another prefix counting as zero")
        << QStringList{"PL000041", "XY000900"} << pl << QStringList{"PL000042", "PL000043"};
    // Six digits are a minimum width, not a limit: 999999 + 1 is written in full as 1000000, and
    // the next id must count on from it as a number, not as a text.
    QTest::newRow("into seven digits on the way")
        << QStringList{"PL999998"} << pl << QStringList{"PL999999", "PL1000000", "PL1000001"};
    // Trimming works on a set of characters, not on the prefix as a word: LP000050 loses L and P,
    // leaves 50 as the highest number, and 51 follows.
    QTest::newRow("LP000050 counts as 50, as any leading P and L go")
        << QStringList{"PL000010", "LP000050"} << pl << QStringList{"PL000051", "PL000052"};
    // -5 + 1 is -4, padded on the left to 0000-4. Read back, that text gives 0, which is above -5,
    // so the next number is 1.
    QTest::newRow("a negative highest number, then the padded id counts as zero")
        << QStringList{"PL-5"} << pl << QStringList{"PL0000-4", "PL000001", "PL000002"};
    QTest::newRow("another prefix counts its own ids")
        << QStringList{"AB000007", "PL000900"} << "AB" << QStringList{"AB000008", "AB000009"};
    // LTRIM takes the digits of the prefix from the number too, so 100000
    // counts as 0 and the new ids as what is left of them.
    QTest::newRow("a prefix with a digit")
        << QStringList{"P1100000"} << "P1" << QStringList{"P1000001", "P1000002"};
    // Ids that are the prefix's letters and digits only are read in the
    // program; any other one leaves the whole count to SQLite.
    QTest::newRow("ids of other shapes among plain ones")
        << QStringList{"PL000010", "PL00012x", " PL000030", "pl000300", "PL000020"} << pl
        << QStringList{"PL000021", "PL000022"};
    // 1000000000000000000 still fits a signed 64-bit integer, so the count must go on exactly,
    // without rounding.
    QTest::newRow("a number of nineteen digits after plain ids")
        << QStringList{"PL000010", "PL1000000000000000000"} << pl
        << QStringList{"PL1000000000000000001", "PL1000000000000000002"};
    QTest::newRow("the prefix alone counts as zero")
        << QStringList{"PL"} << pl << QStringList{"PL000001", "PL000002"};
    QTest::newRow("a prefix of letters beyond ASCII")
        << QStringList{"ÄÖ000005", "Ä000009"} << QStringLiteral("ÄÖ")
        << QStringList{"ÄÖ000010", "ÄÖ000011"};
    // The sum no longer fits 64 bits and turns into a real. Read back as an integer,
    // 9.22337203685478e+18 gives only 9, so the old maximum stays and the same id comes again.
    QTest::newRow("the largest integer plus one is SQLite's real number, drawn again and again")
        << QStringList{"PL9223372036854775807"} << pl
        << QStringList{"PL9.22337203685478e+18", "PL9.22337203685478e+18"};
}

void tst_PlanIds::drawsWhatNewPrefixedIdDrawsBeforeEachInsert()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, prefix);
    QFETCH(QStringList, drawn);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Nummern.db"));
    // The column has no type and no UNIQUE, so ids are kept as the texts they are and the repeated
    // id of the last row can be inserted.
    CreateDatabase(path, QStringLiteral("CREATE TABLE Nummern (Nummer)"));
    TSqliteDatabase connection(path);
    for (const QString &id : ids)
        InsertId(connection, id);

    TSqliteTransaction transaction(connection);
    TPlanIdCounter counter(connection, prefix, Table, Column);
    QStringList got;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        // Both ids are drawn before the insert. NewPrefixedID sees the new row in the next round,
        // while the counter is not told of it and has to keep up by itself.
        const QString rowByRow = NewPrefixedID(connection, prefix, Table, Column);
        const QString id = counter.Next();
        QCOMPARE(id, rowByRow);
        got << id;
        InsertId(connection, id);
    }
    // Agreement alone would also pass if both went wrong in the same way, so the ids are held
    // against the written list too.
    QCOMPARE(got, drawn);
}

QTEST_GUILESS_MAIN(tst_PlanIds)
#include "tst_planids.moc"
