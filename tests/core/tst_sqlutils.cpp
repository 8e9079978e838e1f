/*
 * Exercises reading users, numbering plan rows and transferring plan entries against real SQLite
 * files in a temporary directory. A test builds its database with the SqlTest helpers, runs
 * ReadUsers, NewPrefixedID or TransferEntries on a TSqliteDatabase, and compares what comes back
 * or what the file holds afterwards. ReferenceTransfer does the same transfer one row at a time,
 * and Run wraps either side so that result, error and count can be compared. The failure tests
 * lock the file, make it read-only, cap its size or leave out tables, then check the error, the
 * inserted count and the rows that remain.
 */
#include "CaughtError.h"
#include "LiteralInsert.h"
#include "SqlTestSupport.h"
#include "Unit_SQL_Utils.h"
#include "sqlite/SqliteStatement.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace std::chrono_literals;
using SqlTest::TRawConnection;

// Qt Test keeps data columns as QVariant, so list types used with addColumn and QFETCH need a
// metatype. The declarations must stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(QList<TPlanRow>)
Q_DECLARE_METATYPE(QList<TBenutzer>)

namespace {

// Marks an SQL NULL in a list of ids. The empty string cannot do that job, because an empty id is
// a test value of its own.
const QString Null = QStringLiteral("<NULL>");

// The cells follow the order Datum, Schicht, Dienstzeit, Pause, Taetigkeit, Stunden, Bemerkung.
// Tests address them by index, so moving one here breaks the cell numbers in
// transferStoresEveryCellExactly_data and the date lookup in Cell(0).
TPlanRow Row(const QString &datum, const QString &schicht = QStringLiteral("Früh"),
             const QString &bemerkung = QString())
{
    return TPlanRow{QString(),
                    {datum, schicht, QStringLiteral("06:00 - 14:00"), QStringLiteral("0:30"),
                     QStringLiteral("Station 3"), QStringLiteral("7,5"), bemerkung}};
}

// `count` rows on consecutive days from 1 March 2026.
QList<TPlanRow> Rows(int count, const QString &bemerkung = QString())
{
    QList<TPlanRow> rows;
    // Tests rely on this start: Rows(8) runs to 2026-03-08, and its fifth row falls on 5 March,
    // the day the constraint test has already taken.
    const QDate first(2026, 3, 1);
    for (int i = 0; i < count; ++i)
        rows << Row(first.addDays(i).toString(Qt::ISODate), QStringLiteral("Früh"), bemerkung);
    return rows;
}

// The transfer as a row-by-row program does it: for every row one
// NewPrefixedID over the whole table, then one INSERT built as text and
// committed on its own. The values are written as SQL text literals.
bool ReferenceTransfer(const QList<TPlanRow> &rows, const QString &benutzerId,
                       TSqliteDatabase &connection, int *insertedRows)
{
    // Signs are accepted but blanks are not, so " 3" fails while "00" passes. That makes
    // 0000-00-00 a readable row with the numbers 0, 0 and 0, although it is no calendar date.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    *insertedRows = 0;
    // The count is already 0 at this point, so a refused transfer reports no rows instead of
    // leaving the caller's value in place.
    if (rows.isEmpty() || benutzerId.isEmpty())
        return false;
    for (const TPlanRow &row : rows) {
        const QString &datum = row.Cell(0);
        // The parts are cut at fixed places and the separators are not looked at. In 2016-3-05 the
        // month would be "3-", which is no integer, so the row is skipped.
        const QString year = datum.mid(0, 4);
        const QString month = datum.mid(5, 2);
        const QString day = datum.mid(8, 2);
        if (!integer.match(year).hasMatch() || !integer.match(month).hasMatch() ||
            !integer.match(day).hasMatch())
            continue;
        // Drawn after the date check, so a skipped row uses up no number. Since the previous
        // insert is already committed, the search sees it and moves on by itself.
        const QString id = NewPrefixedID(connection, QStringLiteral("PL"),
                                         QStringLiteral("tab_plan"), QStringLiteral("Plan_ID"));
        connection.Execute(SqlTest::LiteralPlanInsert(id, benutzerId, row));
        // Counted after Execute has returned. If the insert throws, the count still equals the
        // number of rows that were stored, and it also gives the index of the failing row among
        // the readable ones.
        ++*insertedRows;
    }
    // True even when all rows were skipped; false is kept for missing rows or a missing user id.
    return true;
}

// What one transfer left behind, in a form that can be compared between two databases. An empty
// Error means that nothing was thrown; after an ESqliteError, Result keeps its false.
struct TOutcome
{
    bool Result = false;
    QString Error;
    // Starts at a value no transfer reports, so a transfer that never sets its count shows up in
    // the comparison.
    int Inserted = -1;
};

// Takes the transfer as a callable, so ReferenceTransfer and TransferEntries run under the same
// connection settings. Only ESqliteError is turned into an outcome; another exception leaves the
// function and fails the test.
template <typename TTransfer>
TOutcome Run(TTransfer transfer, const QList<TPlanRow> &rows, const QString &benutzerId,
             const QString &path)
{
    TOutcome outcome;
    TSqliteDatabase connection(path);
    // Both sides alike; durability changes no stored value, only the time.
    connection.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    try {
        // The count is passed by pointer straight into the outcome, so it survives when the
        // transfer throws and no result comes back.
        outcome.Result = transfer(rows, benutzerId, connection, &outcome.Inserted);
    } catch (const ESqliteError &error) {
        // The message names the database; the two sides use two files.
        outcome.Error = QString(error.Message()).replace(path, QStringLiteral("<db>"));
    }
    return outcome;
}

// A sample database whose plan rows carry exactly these ids.
void CreatePlanWithIds(const QString &path, const QStringList &ids)
{
    SqlTest::CreateSampleDatabase(path);
    TRawConnection raw(path);
    // The sample's own plan rows would take part in the search for the highest number, so they go
    // before the wanted ids are written.
    raw.Exec(QStringLiteral("DELETE FROM tab_plan"));
    for (const QString &id : ids) {
        // NULL has to go in as a bare keyword, because quoted it would be a text of four letters.
        // The other columns get fixed values, since the tests using this vary just the ids.
        raw.Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag)"
                                " VALUES (%1, 'BN000002', 2025, 1, 1)")
                     .arg(id == Null ? QStringLiteral("NULL") : SqlTest::SqlText(id)));
    }
}

// Sorting by rowid keeps the order of the table and not that of the ids, which would put PL1000000
// before PL999999.
QStringList PlanIds(const QString &path)
{
    TRawConnection raw(path);
    return raw.Rows(QStringLiteral("SELECT Plan_ID FROM tab_plan ORDER BY rowid"));
}

QString SoundDatabase(const QString &path)
{
    // It opens as a database again and SQLite finds nothing wrong in it.
    TSqliteDatabase reopened(path);
    // The check runs while the reopened connection is still alive. Callers expect the text "ok",
    // and an opening that fails ends the test with its exception.
    return SqlTest::IntegrityCheck(path);
}

} // namespace

// Qt Test calls the private slots as tests and feeds a slot from the one with the same name plus
// _data. Before each data row it runs init, so rows share no database and may run in any order or
// alone.
class tst_SqlUtils : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void readUsers_data();
    void readUsers();
    void readUsersFailsWithoutTableOrColumn_data();
    void readUsersFailsWithoutTableOrColumn();

    void newPrefixedId_data();
    void newPrefixedId();
    void newPrefixedIdLeavesTheTableAlone();

    void transferWritesOneRowPerEntry();
    void transferStoresEveryCellExactly_data();
    void transferStoresEveryCellExactly();
    void transferSplitsTheDate_data();
    void transferSplitsTheDate();
    void transferRefusesWithoutRowsOrUserAndRunsNothing_data();
    void transferRefusesWithoutRowsOrUserAndRunsNothing();
    void transferTwiceInsertsEveryRowAgainUnderNewIds();
    void transferMatchesTheRowByRowTransfer_data();
    void transferMatchesTheRowByRowTransfer();

    void missingTableInsertsNothing_data();
    void missingTableInsertsNothing();
    void writeLockedDatabaseWaitsThenInsertsNothing();
    void readOnlyDatabaseInsertsNothing();
    void constraintRejectingTheFifthRowKeepsTheFourBefore();
    void fullDatabaseUndoesTheWholeTransferAndStaysSound();

private:
    // Owns the directory on disk. Replacing or destroying the object removes the directory with
    // all databases in it, so connections must be closed by then; the tests keep them as locals.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
};

void tst_SqlUtils::init()
{
    // Assigning the new directory destroys the one of the previous run along with its files.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // Just a path so far; no file exists until a test calls CreateDatabase, CreateSampleDatabase
    // or CreatePlanWithIds.
    FPath = FDir->filePath(QStringLiteral("Rotaplex.db"));
}

void tst_SqlUtils::readUsers_data()
{
    // Holds the text that follows VALUES in the insert; an empty string means that no insert is
    // run.
    QTest::addColumn<QString>("values");
    QTest::addColumn<QList<TBenutzer>>("users");

    // The three users are sorted neither by id nor by name, so a sort added to the query would be
    // noticed.
    QTest::newRow("users come in the order the database keeps them")
        << "('BN000002','Zeller'),('BN000001','Adam'),('BN000003','Müller')"
        << QList<TBenutzer>{{"BN000002", "Zeller"}, {"BN000001", "Adam"}, {"BN000003", "Müller"}};
    QTest::newRow("a NULL name reads as an empty name")
        << "('BN000001',NULL)" << QList<TBenutzer>{{"BN000001", ""}};
    // The columns of this table have no declared type, so SQLite keeps 17 as an integer and the
    // text "17" arises on reading.
    QTest::newRow("a NULL or numeric id reads as text")
        << "(NULL,'Ohne'),(17,'Zahl')" << QList<TBenutzer>{{"", "Ohne"}, {"17", "Zahl"}};
    QTest::newRow("quotes and umlauts read unchanged")
        << "('BN\"1','O''Brien, Jürgen')" << QList<TBenutzer>{{"BN\"1", "O'Brien, Jürgen"}};
    QTest::newRow("an empty table yields no user") << "" << QList<TBenutzer>{};
}

void tst_SqlUtils::readUsers()
{
    QFETCH(QString, values);
    QFETCH(QList<TBenutzer>, users);

    // Benutzer_ID stands last and Name second, with unused columns between and before them. A
    // reader that went by column position would pick up the wrong values.
    SqlTest::CreateDatabase(FPath, QStringLiteral("CREATE TABLE tab_benutzer (Vorname, Name,"
                                                  " Farbe, Benutzer_ID);"));
    // VALUES with nothing after it is a syntax error in SQL, so the case of the empty table must
    // leave out the statement.
    if (!values.isEmpty()) {
        TRawConnection raw(FPath);
        raw.Exec(QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) VALUES ") + values);
    }
    TSqliteDatabase connection(FPath);
    QCOMPARE(ReadUsers(connection), users);

    // The callback form of ReadUsers must deliver the same users in the same order as the form
    // that returns a list.
    QList<TBenutzer> received;
    ReadUsers(connection, [&received](const QString &id, const QString &name) {
        received.append({id, name});
    });
    QCOMPARE(received, users);
}

void tst_SqlUtils::readUsersFailsWithoutTableOrColumn_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("message"); // %db stands for the database's path

    QTest::newRow("no tab_benutzer")
        << "CREATE TABLE tab_plan (Plan_ID);"
        << "In der Datenbank „%db“ fehlt die Tabelle tab_benutzer. Ist das eine Datenbank "
           "von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner „Rotaplex 4“ in "
           "Ihren Dokumenten.\nSQLite-Fehler 1: no such table: tab_benutzer";
    // SQLite can take a double-quoted name that matches no column as a string literal. A query
    // written that way would return the word Name for user B1 instead of failing.
    QTest::newRow("no Name column, which must not read as the text Name")
        << "CREATE TABLE tab_benutzer (Benutzer_ID); INSERT INTO tab_benutzer VALUES ('B1');"
        << "In der Datenbank „%db“ fehlt die Spalte Name der Tabelle tab_benutzer. Ist das "
           "eine Datenbank von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner "
           "„Rotaplex 4“ in Ihren Dokumenten.\nSQLite-Fehler 1: no such column: Name";
    QTest::newRow("a view in place of the table, without Name")
        << "CREATE TABLE personen (id); CREATE VIEW tab_benutzer AS"
           " SELECT id AS Benutzer_ID FROM personen;"
        << "In der Datenbank „%db“ fehlt die Spalte Name der Tabelle tab_benutzer. Ist das "
           "eine Datenbank von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner "
           "„Rotaplex 4“ in Ihren Dokumenten.\nSQLite-Fehler 1: no such column: Name";
    // The view itself exists and has both columns; what is missing is a table behind it. The hint
    // about picking the right file would mislead here, so the general message is expected.
    QTest::newRow("the database's own view reading a table that is missing")
        << "CREATE VIEW tab_benutzer AS SELECT 1 AS Benutzer_ID, 2 AS Name"
           " FROM tab_gibt_es_nicht;"
        << "Die Datenbank „%db“ hat einen Fehler gemeldet. Wenden Sie sich mit dieser "
           "Meldung an den Hersteller.\n"
           "SQLite-Fehler 1: no such table: main.tab_gibt_es_nicht";
}

void tst_SqlUtils::readUsersFailsWithoutTableOrColumn()
{
    QFETCH(QString, schema);
    QFETCH(QString, message);

    SqlTest::CreateDatabase(FPath, schema);
    TSqliteDatabase connection(FPath);
    // Counts the users handed over before the failure. It must stay 0, so that a caller never
    // holds part of a list when the error arrives.
    int calls = 0;
    const auto error = CaughtError<ESqliteError>(
        [&] { ReadUsers(connection, [&calls](const QString &, const QString &) { ++calls; }); });
    QVERIFY2(error, "reading users must fail");
    // The path differs from run to run, so the expected message carries %db and gets the real path
    // here.
    QCOMPARE(error->Message(), QString(message).replace(QStringLiteral("%db"), FPath));
    QCOMPARE(calls, 0);
}

// The expected values follow one rule: drop leading characters that occur in the prefix, read the
// integer at the start of the rest or 0 if there is none, take the highest, add one, and pad to
// six places.
void tst_SqlUtils::newPrefixedId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");

    const QString pl = QStringLiteral("PL");
    QTest::newRow("an empty table starts at one") << QStringList{} << pl << "PL000001";
    // PL000041 gives 41 and PL000007 gives 7. XY000900 does not begin with P or L, so nothing is
    // dropped and no integer is found at its start; 41 + 1 is padded to 000042.
    QTest::newRow("after PL000041 comes PL000042, XY000900 counts as zero")
        << QStringList{"PL000041", "XY000900", "PL000007"} << pl << "PL000042";
    // Six places are a minimum width, so 1000000 keeps its seven digits and is not cut to 000000.
    QTest::newRow("PL999999 is followed by all seven digits")
        << QStringList{"PL999999"} << pl << "PL1000000";
    QTest::newRow("LP000050 counts as 50 because any leading P and L go")
        << QStringList{"LP000050", "PL000049"} << pl << "PL000051";
    QTest::newRow("only NULL ids start at one") << QStringList{Null, Null} << pl << "PL000001";
    // "P L 9" loses its P and then begins with a blank followed by L, so its 9 is never reached
    // and it counts as 0 like the other two.
    QTest::newRow("ids without digits count as zero")
        << QStringList{"PLX", "", "P L 9"} << pl << "PL000001";
    // Reading stops at the first character that does not belong to an integer: 000123PL gives 123
    // and 12.9 gives 12, so the next number is 124.
    QTest::newRow("leading digits of any id count")
        << QStringList{"000123PL", "12.9"} << pl << "PL000124";
    QTest::newRow("a sign after the prefix counts")
        << QStringList{"PL+12", "PL-3"} << pl << "PL000013";
    // -5 + 1 is -4, and the zeros fill the text "-4" from the left to six places, which puts them
    // ahead of the sign.
    QTest::newRow("a negative highest number is padded before its sign")
        << QStringList{"PL-5"} << pl << "PL0000-4";
    // 9223372036854775807 is the largest 64-bit integer. Adding one in SQLite overflows into a
    // real number, whose text is then longer than six places and stays unpadded.
    QTest::newRow("the largest integer plus one is SQLite's real number")
        << QStringList{"PL9223372036854775807"} << pl << "PL9.22337203685478e+18";
    QTest::newRow("another prefix counts its own ids")
        << QStringList{"AB000007", "PL000900"} << "AB"
        << "AB000008";
    // The letters P and L both occur in this prefix, in DROP and TABLE, so they are dropped from
    // PL000041 and 41 is found. The size check in newPrefixedId shows that the table is still
    // there.
    QTest::newRow("a prefix full of SQL stays a value")
        << QStringList{"PL000041"} << "\"'); DROP TABLE tab_plan; --"
        << "\"'); DROP TABLE tab_plan; --000042";
}

void tst_SqlUtils::newPrefixedId()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, prefix);
    QFETCH(QString, expected);

    CreatePlanWithIds(FPath, ids);
    TSqliteDatabase connection(FPath);
    QCOMPARE(
        NewPrefixedID(connection, prefix, QStringLiteral("tab_plan"), QStringLiteral("Plan_ID")),
        expected);
    // Finding a number must neither reserve nor store it, so the table still has as many rows as
    // were put in.
    QCOMPARE(PlanIds(FPath).size(), ids.size());
}

void tst_SqlUtils::newPrefixedIdLeavesTheTableAlone()
{
    SqlTest::CreateSampleDatabase(FPath);
    const QStringList before = SqlTest::PlanRows(FPath);
    TSqliteDatabase connection(FPath);
    // Any table and column of the program's choosing, here the users' ids.
    QCOMPARE(NewPrefixedID(connection, QStringLiteral("BN"), QStringLiteral("tab_benutzer"),
                           QStringLiteral("Benutzer_ID")),
             QStringLiteral("BN000004"));
    // Asked twice without an insert in between, the function gives the same id twice. An id counts
    // as taken once a row carries it, so a caller has to insert before asking for the next one.
    QCOMPARE(NewPrefixedID(connection, QStringLiteral("PL"), QStringLiteral("tab_plan"),
                           QStringLiteral("Plan_ID")),
             QStringLiteral("PL000005"));
    QCOMPARE(NewPrefixedID(connection, QStringLiteral("PL"), QStringLiteral("tab_plan"),
                           QStringLiteral("Plan_ID")),
             QStringLiteral("PL000005"));
    QCOMPARE(SqlTest::PlanRows(FPath), before);
}

void tst_SqlUtils::transferWritesOneRowPerEntry()
{
    SqlTest::CreateSampleDatabase(FPath);
    const QStringList before = SqlTest::PlanRows(FPath);
    const QList<TPlanRow> rows{Row("2016-03-05", "Früh"), Row("2016-03-05", "Spät"),
                               Row("2016-12-31", "Nacht", "Silvester")};
    int inserted = -1;
    {
        // The inner block closes the connection before the rows are read back, so the checks see
        // what reached the file and not what one connection holds.
        TSqliteDatabase connection(FPath);
        QVERIFY(TransferEntries(rows, QStringLiteral("BN000003"), connection, &inserted));
        QVERIFY(!connection.InTransaction());
    }
    QCOMPARE(inserted, 3);
    // The empty text after the duty time is Dienstzeit2, for which an entry has no cell. The last
    // '' of the first two rows comes from Row's default Bemerkung, a null QString, which must be
    // stored as empty text and not as NULL.
    const QStringList expected =
        before +
        QStringList{
            "'PL000005'|'BN000003'|2016|3|5|'Früh'|'06:00 - 14:00'|''|'0:30'|'Station 3'|'7,5'|''",
            "'PL000006'|'BN000003'|2016|3|5|'Spät'|'06:00 - 14:00'|''|'0:30'|'Station 3'|'7,5'|''",
            "'PL000007'|'BN000003'|2016|12|31|'Nacht'|'06:00 - 14:00'|''|'0:30'|'Station 3'|'7,5'|"
            "'Silvester'"};
    QCOMPARE(SqlTest::PlanRows(FPath), expected);

    TRawConnection raw(FPath);
    // DISTINCT leaves a single line only if the new rows have the same types as the sample's rows.
    // Numbers stored as text, or a NULL in Dienstzeit2, would add a second line.
    QCOMPARE(raw.Rows(QStringLiteral("SELECT DISTINCT typeof(Jahr), typeof(Monat), typeof(Tag),"
                                     " typeof(Dienstzeit2), Erledigt FROM tab_plan")),
             QStringList{QStringLiteral("integer|integer|integer|text|0")});
}

void tst_SqlUtils::transferStoresEveryCellExactly_data()
{
    // The index into TPlanRow's cells, paired with the column that cell must end up in. Cell 0,
    // the date, is spread over three columns and has its own test.
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("a Schicht with a double quote") << 1 << "Schicht"
                                                   << "Früh \"B\"";
    QTest::newRow("a Schicht with a single quote") << 1 << "Schicht"
                                                   << "Spät's";
    QTest::newRow("a Dienstzeit with a semicolon and a comment") << 2 << "Dienstzeit1"
                                                                 << "06:00; -- 14:00";
    QTest::newRow("a Pause that tries to end a double-quoted insert")
        << 3 << "Pausen"
        << "\"); DROP TABLE tab_plan; --";
    QTest::newRow("a Taetigkeit that tries to end a single-quoted insert")
        << 4 << "Taetigkeit"
        << "'); DROP TABLE tab_plan; --";
    QTest::newRow("Stunden with a decimal comma stays a text") << 5 << "Stunden"
                                                               << "7,75";
    // If this passed through a number, the leading zero would be lost and 08 would come back as 8.
    QTest::newRow("Stunden that look like a number stay a text") << 5 << "Stunden"
                                                                 << "08";
    QTest::newRow("a Bemerkung with umlauts") << 6 << "Bemerkung"
                                              << "Übergabe an Jürgen, Größe ß";
    QTest::newRow("an empty Bemerkung is the empty text, not NULL") << 6 << "Bemerkung"
                                                                    << "";
}

void tst_SqlUtils::transferStoresEveryCellExactly()
{
    QFETCH(int, cell);
    QFETCH(QString, column);
    QFETCH(QString, text);

    SqlTest::CreateSampleDatabase(FPath);
    TPlanRow row = Row(QStringLiteral("2026-03-01"));
    row.Cells[cell] = text;
    {
        TSqliteDatabase connection(FPath);
        QVERIFY(TransferEntries({row}, QStringLiteral("BN000001"), connection));
    }
    TRawConnection raw(FPath);
    // typeof tells an empty text from NULL, which would look alike in the value alone. The sample
    // ends at number 4, so the transferred row is PL000005.
    QCOMPARE(raw.Rows(QStringLiteral("SELECT typeof(%1), %1 FROM tab_plan WHERE Plan_ID ="
                                     " 'PL000005'")
                          .arg(column)),
             QStringList{QStringLiteral("text|") + text});
    // Four sample rows plus one. A cell that broke out of its statement could drop the table or
    // change this number.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM tab_plan")), QStringLiteral("5"));
    QCOMPARE(SqlTest::IntegrityCheck(FPath), QStringLiteral("ok"));
}

void tst_SqlUtils::transferSplitsTheDate_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("stored"); // Jahr|Monat|Tag, empty when skipped

    QTest::newRow("2016-03-05 gives 2016, 3 and 5") << "2016-03-05"
                                                    << "2016|3|5";
    QTest::newRow("the last day of a year") << "1999-12-31"
                                            << "1999|12|31";
    // Characters 0 to 3, 5 to 6 and 8 to 9 are read; what follows them is ignored.
    QTest::newRow("only the fixed places count") << "2016-03-05T12:00"
                                                 << "2016|3|5";
    QTest::newRow("a year that is no number is skipped") << "20x6-03-05"
                                                         << "";
    QTest::newRow("a month written with one digit is skipped") << "2016-3-05"
                                                               << "";
    QTest::newRow("a date without day is skipped") << "2016-03"
                                                   << "";
    QTest::newRow("an empty date is skipped") << ""
                                              << "";
    QTest::newRow("a date with blanks is skipped") << "2016- 3- 5"
                                                   << "";
}

void tst_SqlUtils::transferSplitsTheDate()
{
    QFETCH(QString, datum);
    QFETCH(QString, stored);

    SqlTest::CreateSampleDatabase(FPath);
    // The row between two good ones must draw no id when it is skipped.
    const QList<TPlanRow> rows{Row("2026-01-01"), Row(datum), Row("2026-01-02")};
    int inserted = -1;
    {
        TSqliteDatabase connection(FPath);
        QVERIFY(TransferEntries(rows, QStringLiteral("BN000001"), connection, &inserted));
    }
    TRawConnection raw(FPath);
    // OFFSET 4 passes over the sample's rows. SQLite accepts OFFSET just together with LIMIT, and
    // LIMIT -1 means no limit.
    const QStringList added = raw.Rows(
        QStringLiteral("SELECT Plan_ID, Jahr, Monat, Tag FROM tab_plan ORDER BY rowid LIMIT -1"
                       " OFFSET 4"));
    QStringList expected{QStringLiteral("PL000005|2026|1|1")};
    if (!stored.isEmpty())
        expected << QStringLiteral("PL000006|") + stored;
    // The number of the last row depends on whether the middle one was stored: with one row
    // expected so far it is 1 + 5, PL000006, and with two it is 2 + 5, PL000007. A gap would mean
    // that the skipped row drew an id.
    expected << QStringLiteral("PL%1|2026|1|2").arg(expected.size() + 5, 6, 10, QChar(u'0'));
    QCOMPARE(added, expected);
    QCOMPARE(inserted, int(expected.size()));
}

void tst_SqlUtils::transferRefusesWithoutRowsOrUserAndRunsNothing_data()
{
    QTest::addColumn<QList<TPlanRow>>("rows");
    QTest::addColumn<QString>("benutzerId");
    QTest::addColumn<bool>("result");

    QTest::newRow("no rows give false") << QList<TPlanRow>{} << "BN000001" << false;
    QTest::newRow("an empty user id gives false") << Rows(3) << "" << false;
    // The first four characters of "kein Datum" are no number, and the other date is empty. With
    // nothing left to insert the transfer still counts as done, without opening a transaction.
    QTest::newRow("rows that all are skipped give true")
        << QList<TPlanRow>{Row("kein Datum"), Row("")} << "BN000001" << true;
}

void tst_SqlUtils::transferRefusesWithoutRowsOrUserAndRunsNothing()
{
    QFETCH(QList<TPlanRow>, rows);
    QFETCH(QString, benutzerId);
    QFETCH(bool, result);

    // No tab_plan, and another connection holds the database exclusively:
    // any statement at all would throw.
    SqlTest::CreateDatabase(FPath,
                            QStringLiteral("CREATE TABLE tab_benutzer (Benutzer_ID, Name);"));
    // Opened before the lock is taken, and with a short timeout, so that a statement run by
    // mistake fails quickly instead of waiting for the default time.
    TSqliteDatabase connection(FPath, 50ms);
    TRawConnection other(FPath);
    other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));

    int inserted = -1;
    // Three things are checked together: the result, a count set from -1 to 0, and no transaction
    // left open.
    QCOMPARE(TransferEntries(rows, benutzerId, connection, &inserted), result);
    QCOMPARE(inserted, 0);
    QVERIFY(!connection.InTransaction());
    other.Exec(QStringLiteral("ROLLBACK"));
}

// The transfer does not look for entries that are there already. Repeating it stores the same days
// once more, and the numbering goes on from PL000007 to PL000008 on the same connection.
void tst_SqlUtils::transferTwiceInsertsEveryRowAgainUnderNewIds()
{
    SqlTest::CreateSampleDatabase(FPath);
    TSqliteDatabase connection(FPath);
    QVERIFY(TransferEntries(Rows(3), QStringLiteral("BN000001"), connection));
    QVERIFY(TransferEntries(Rows(3), QStringLiteral("BN000001"), connection));
    TRawConnection raw(FPath);
    QCOMPARE(raw.Rows(QStringLiteral("SELECT Plan_ID, Monat, Tag FROM tab_plan ORDER BY rowid"
                                     " LIMIT -1 OFFSET 4")),
             (QStringList{"PL000005|3|1", "PL000006|3|2", "PL000007|3|3", "PL000008|3|1",
                          "PL000009|3|2", "PL000010|3|3"}));
}

// Each list is the state of the table before the transfer. What matters is how the numbers
// continue from row to row, since TransferEntries must arrive at the ids that a new search before
// every insert would give.
void tst_SqlUtils::transferMatchesTheRowByRowTransfer_data()
{
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("an empty table") << QStringList{};
    QTest::newRow("PL000041 beside XY000900") << QStringList{"XY000900", "PL000041"};
    QTest::newRow("PL999999 grows to seven digits") << QStringList{"PL999999"};
    // The ids run PL999998, PL999999, PL1000000, so the change of width falls in the middle of the
    // rows.
    QTest::newRow("PL999997 grows to seven digits within the transfer") << QStringList{"PL999997"};
    QTest::newRow("LP000050 counts as 50") << QStringList{"PL000010", "LP000050"};
    // The first new id is PL0000-4. Read back, it counts as 0, because the integer at its start is
    // 0000, so the second id is PL000001 and not one made from -3.
    QTest::newRow("a negative highest number") << QStringList{"PL-5"};
    QTest::newRow("a negative number of seven digits") << QStringList{"PL-1234568"};
    QTest::newRow("ids without digits, empty and NULL") << QStringList{"PLX", "", Null, " PL 7"};
    // These count as 12, 20, 0, 25 and 0, in the order given, so the transfer begins at PL000026.
    QTest::newRow("reals, signs and other prefixes")
        << QStringList{"PL12.9", "PL+20", "AB000030", "000025PL", "PL0x1F"};
    // Two integers are left, ending in 806 and 807. After them the next id is the real number
    // 9.22337203685478e+18, which reads back as 9, so the highest number does not move and the row
    // after that gets the same id again.
    QTest::newRow("the largest integer is reached and the ids collide")
        << QStringList{"PL9223372036854775805"};
}

void tst_SqlUtils::transferMatchesTheRowByRowTransfer()
{
    QFETCH(QStringList, ids);

    // The Bemerkung mixes both kinds of quotes, a semicolon and a comment mark, so a difference in
    // how the two sides write text would show up in the stored rows.
    QList<TPlanRow> rows = Rows(8, QStringLiteral("\"x\"; 'y' --"));
    rows.insert(3, Row(QStringLiteral("2026-xx-01"))); // skipped, draws no id
    // Readable because all three parts are digits, even though QDate knows no such day. Both sides
    // must store it as 0, 0 and 0.
    rows.append(Row(QStringLiteral("0000-00-00")));

    const QString ours = FDir->filePath(QStringLiteral("ours.db"));
    const QString reference = FDir->filePath(QStringLiteral("reference.db"));
    // Both files start from the same ids, so differences found at the end come from the transfers.
    CreatePlanWithIds(ours, ids);
    CreatePlanWithIds(reference, ids);

    const TOutcome expected = Run(ReferenceTransfer, rows, QStringLiteral("BN000001"), reference);
    const auto windowTransfer = [](const QList<TPlanRow> &r, const QString &id, TSqliteDatabase &c,
                                   int *inserted) { return TransferEntries(r, id, c, inserted); };
    const TOutcome actual = Run(windowTransfer, rows, QStringLiteral("BN000001"), ours);

    if (expected.Error.isEmpty()) {
        QCOMPARE(actual.Error, expected.Error);
    } else {
        // The database's message as the row-by-row transfer gives it, then
        // the line saying where it stopped: at the first readable row not
        // inserted, of the nine that read.
        QList<TPlanRow> readable = rows;
        // With the unreadable row gone, the number of inserted rows is the index of the row that
        // failed. After three inserts that is readable[3], 4 March, which in the full list stands
        // at index 4.
        readable.removeAt(3);
        const QDate failed = QDate::fromString(readable[expected.Inserted].Cells[0], Qt::ISODate);
        QCOMPARE(actual.Error, expected.Error + u'\n' +
                                   TransferStoppedAtText(expected.Inserted, readable.size(),
                                                         failed.toString(u"dd.MM.yyyy")));
    }
    QCOMPARE(actual.Result, expected.Result);
    QCOMPARE(actual.Inserted, expected.Inserted);
    QCOMPARE(SqlTest::PlanRows(ours), SqlTest::PlanRows(reference));
    // Guards the comparison above: two transfers that both did nothing would be equal as well.
    QVERIFY(SqlTest::PlanRows(ours).size() > ids.size());
}

void tst_SqlUtils::missingTableInsertsNothing_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("message"); // %db stands for the database's path

    QTest::newRow("without tab_plan")
        << "CREATE TABLE tab_benutzer (Benutzer_ID, Name);"
        << "In der Datenbank „%db“ fehlt die Tabelle tab_plan. Ist das eine Datenbank von "
           "Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner „Rotaplex 4“ in Ihren "
           "Dokumenten.\nSQLite-Fehler 1: no such table: tab_plan";
    // Bemerkung is the one column of the insert that this table lacks, so the message has to name
    // exactly that column.
    QTest::newRow("without a column of tab_plan")
        << "CREATE TABLE tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht,"
           " Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden);"
        << "In der Datenbank „%db“ fehlt die Spalte Bemerkung der Tabelle tab_plan. Ist das "
           "eine Datenbank von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner "
           "„Rotaplex 4“ in Ihren Dokumenten.\n"
           "SQLite-Fehler 1: table tab_plan has no column named Bemerkung";
    QTest::newRow("without Plan_ID, which the numbering reads first")
        << "CREATE TABLE tab_plan (Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
           " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung);"
        << "In der Datenbank „%db“ fehlt die Spalte Plan_ID der Tabelle tab_plan. Ist das "
           "eine Datenbank von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner "
           "„Rotaplex 4“ in Ihren Dokumenten.\nSQLite-Fehler 1: no such column: Plan_ID";
    // The same code for a table only the database's own trigger names: ours
    // are all there, so the cause stays general.
    QTest::newRow("a trigger naming a table that is missing")
        << "CREATE TABLE tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht,"
           " Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung);"
           " CREATE TRIGGER protokoll AFTER INSERT ON tab_plan BEGIN"
           " INSERT INTO tab_protokoll VALUES (new.Plan_ID); END;"
        << "Die Datenbank „%db“ hat einen Fehler gemeldet. Wenden Sie sich mit dieser "
           "Meldung an den Hersteller.\nSQLite-Fehler 1: no such table: main.tab_protokoll";
}

void tst_SqlUtils::missingTableInsertsNothing()
{
    QFETCH(QString, schema);
    QFETCH(QString, message);

    SqlTest::CreateDatabase(FPath, schema);
    int inserted = -1;
    {
        TSqliteDatabase connection(FPath);
        const auto error = CaughtError<ESqliteError>(
            [&] { TransferEntries(Rows(3), QStringLiteral("BN000001"), connection, &inserted); });
        QVERIFY2(error, "the transfer must fail");
        QCOMPARE(error->Message(), QString(message).replace(QStringLiteral("%db"), FPath));
        // An error must not leave the connection inside a transaction, because a lock held by it
        // would block other users of the file.
        QVERIFY(!connection.InTransaction());
    }
    QCOMPARE(inserted, 0);
    QCOMPARE(SoundDatabase(FPath), QStringLiteral("ok"));
    TRawConnection raw(FPath);
    // The table must be as the schema left it: still present where the schema created it, and not
    // created by the transfer where it did not.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name ="
                                      " 'tab_plan'")),
             schema.contains(u"tab_plan") ? QStringLiteral("1") : QStringLiteral("0"));
}

void tst_SqlUtils::writeLockedDatabaseWaitsThenInsertsNothing()
{
    SqlTest::TBusySleeps sleeps;
    SqlTest::CreateSampleDatabase(FPath);
    const QStringList before = SqlTest::PlanRows(FPath);
    TRawConnection other(FPath);
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the COMMIT further down.
    // Readers are still let in, so it is the writing that has to wait.
    other.Exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO tab_benutzer (Benutzer_ID)"
                              " VALUES ('BN000009');"));

    int inserted = -1;
    {
        TSqliteDatabase connection(FPath, 400ms);
        const auto error = CaughtError<ESqliteError>(
            [&] { TransferEntries(Rows(5), QStringLiteral("BN000001"), connection, &inserted); });
        QVERIFY2(error, "the transfer must not get the write lock");
        QVERIFY2(error->Message().contains(u"database is locked"), qPrintable(error->Message()));
        // The extended code carries the primary code in its low byte; masking accepts every
        // variant of SQLITE_BUSY.
        QCOMPARE(error->ExtendedCode() & 0xFF, SQLITE_BUSY);
        // What SQLite's busy wait asked to sleep, not the time it took.
        QVERIFY2(sleeps.Asked() >= 400ms && sleeps.Asked() < TSqliteDatabase::DefaultBusyTimeout,
                 qPrintable(QStringLiteral("the transfer waits for the connection's busy "
                                           "timeout: %1 µs")
                                .arg(sleeps.Asked().count())));
        QVERIFY(!connection.InTransaction());
    }
    QCOMPARE(inserted, 0);
    // The other connection can still finish its work. It changed just tab_benutzer, so the plan
    // rows must equal those from before.
    other.Exec(QStringLiteral("COMMIT"));
    QCOMPARE(SqlTest::PlanRows(FPath), before);
    QCOMPARE(SoundDatabase(FPath), QStringLiteral("ok"));
}

void tst_SqlUtils::readOnlyDatabaseInsertsNothing()
{
    SqlTest::CreateSampleDatabase(FPath);
    const QStringList before = SqlTest::PlanRows(FPath);
    QVERIFY(QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        // Declared before the connection and therefore destroyed after it, so it covers the whole
        // life of the connection.
        SqlTest::TWithoutFileOverride readOnly;
        TSqliteDatabase connection(FPath);
        // Reading must still work on a read-only file; the refusal is to come with the first
        // write.
        QCOMPARE(ReadUsers(connection).size(), 3);
        int inserted = -1;
        const auto error = CaughtError<ESqliteError>(
            [&] { TransferEntries(Rows(5), QStringLiteral("BN000001"), connection, &inserted); });
        QVERIFY2(error, "a read-only file must refuse the transfer");
        QVERIFY2(error->Message().contains(u"attempt to write a readonly database"),
                 qPrintable(error->Message()));
        QCOMPARE(inserted, 0);
    }
    // The owner gets write access back before the file is opened again for the last checks.
    QVERIFY(QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(SqlTest::PlanRows(FPath), before);
    QCOMPARE(SoundDatabase(FPath), QStringLiteral("ok"));
}

void tst_SqlUtils::constraintRejectingTheFifthRowKeepsTheFourBefore()
{
    SqlTest::CreateSampleDatabase(FPath);
    {
        // The successor may refuse a second row of a user on one day; the
        // fifth entry's day is taken already.
        TRawConnection raw(FPath);
        // The id PL000003X counts as 3, so the highest number stays 4 and the transfer still
        // starts at PL000005. The date is that of the fifth of the Rows(8) entries.
        raw.Exec(QStringLiteral(
            "CREATE UNIQUE INDEX plan_day ON tab_plan (Benutzer_ID, Jahr, Monat, Tag);"
            "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag)"
            " VALUES ('PL000003X', 'BN000001', 2026, 3, 5);"));
    }
    const QStringList before = SqlTest::PlanRows(FPath);
    int inserted = -1;
    {
        TSqliteDatabase connection(FPath);
        const auto error = CaughtError<ESqliteError>(
            [&] { TransferEntries(Rows(8), QStringLiteral("BN000001"), connection, &inserted); });
        QVERIFY2(error, "the fifth row must be refused");
        QVERIFY2(error->Message().contains(u"UNIQUE constraint failed: tab_plan.Benutzer_ID"),
                 qPrintable(error->Message()));
        QCOMPARE(error->ExtendedCode(), SQLITE_CONSTRAINT_UNIQUE);
        // Four rows do stay in the table, so the error must not tell the user that nothing was
        // transferred.
        QVERIFY(!error->Message().contains(NothingTransferredText()));
        QVERIFY(!connection.InTransaction());
    }
    QCOMPARE(inserted, 4);
    TRawConnection raw(FPath);
    // The offset is the number of rows before the transfer, including the one added above, so just
    // the four new rows are listed. None of the entries after the fifth may appear.
    QCOMPARE(raw.Rows(QStringLiteral("SELECT Plan_ID, Tag FROM tab_plan ORDER BY rowid LIMIT -1"
                                     " OFFSET %1")
                          .arg(before.size())),
             (QStringList{"PL000005|1", "PL000006|2", "PL000007|3", "PL000008|4"}));
    QCOMPARE(SoundDatabase(FPath), QStringLiteral("ok"));
}

void tst_SqlUtils::fullDatabaseUndoesTheWholeTransferAndStaysSound()
{
    SqlTest::CreateSampleDatabase(FPath);
    const QStringList before = SqlTest::PlanRows(FPath);
    // 400 rows with 600 characters of Bemerkung are 240000 characters for that column alone. With
    // pages of 4096 bytes, the eight extra pages allowed below hold 32768 bytes, so the file fills
    // up long before the last row.
    const QList<TPlanRow> rows = Rows(400, QString(600, u'x'));
    int inserted = -1;
    {
        TSqliteDatabase connection(FPath);
        // The limit belongs to the connection, so it goes on the transfer's
        // own: a few pages more than the database has now.
        TSqliteStatement pages(connection, QStringLiteral("PRAGMA page_count"));
        QVERIFY(pages.Step());
        // The page count is read at run time, so the limit keeps fitting when the sample database
        // grows.
        connection.Execute(
            QStringLiteral("PRAGMA max_page_count = %1").arg(pages.ColumnInteger(0) + 8));
        const auto error = CaughtError<ESqliteError>(
            [&] { TransferEntries(rows, QStringLiteral("BN000001"), connection, &inserted); });
        QVERIFY2(error, "the database must run full");
        QVERIFY2(error->Message().contains(u"database or disk is full"),
                 qPrintable(error->Message()));
        QCOMPARE(error->ExtendedCode(), SQLITE_FULL);
        // SQLite ends the whole transaction on a full database, so the rows
        // before the failing one are gone too, and the user is told.
        QVERIFY2(error->Message().endsWith(NothingTransferredText()), qPrintable(error->Message()));
        QVERIFY(!connection.InTransaction());
        // The connection stays usable.
        QCOMPARE(ReadUsers(connection).size(), 3);
    }
    // Unlike after the constraint error, the count must go back to 0: rows had been inserted
    // before the failure, but none of them is left.
    QCOMPARE(inserted, 0);
    QCOMPARE(SqlTest::PlanRows(FPath), before);
    QCOMPARE(SoundDatabase(FPath), QStringLiteral("ok"));
}

// Creates a main without a GUI application, so the test runs without a display. The moc file has
// to be included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_SqlUtils)
#include "tst_sqlutils.moc"
