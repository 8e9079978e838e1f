/*
 * Puts the SQLite wrapper to the test: opening files, reading and binding values, error texts,
 * transactions and the wait for a lock. Every case gets a new database with the one table t. A
 * TRawConnection stands beside the wrapper, either as the other program that holds the lock or to
 * read back what really reached the file. Expected failures go through CaughtError, whose result
 * is checked before it is read. The transaction cases rest on TSqliteTransaction beginning when it
 * is constructed and rolling back at the end of its block unless Commit came first.
 */
#include "CaughtError.h"
#include "SqlTestSupport.h"
#include "sqlite/SqliteDatabase.h"
#include "sqlite/SqliteStatement.h"
#include "sqlite/SqliteTransaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace std::chrono_literals;
using SqlTest::TRawConnection;

class tst_SqliteDatabase : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row as well, so rows inserted by one case are gone for the next.
    void init();

    void readsEveryValueAsText_data();
    void readsEveryValueAsText();
    void findsColumnsByNameIgnoringCase();
    void unknownColumnNameIsAnError();

    void openRefuses_data();
    void openRefuses();
    void openingNeverCreatesAFile();

    void errorsCarrySqlitesMessageAndCode_data();
    void errorsCarrySqlitesMessageAndCode();
    void causeIsChosenByTheResultCode_data();
    void causeIsChosenByTheResultCode();
    void quotedNameNeverReadsAsText();

    void boundTextIsStoredExactly_data();
    void boundTextIsStoredExactly();
    void boundIntegerIsStoredAsInteger();

    void transactionRollsBackUnlessCommitted();
    void lockedDatabaseWaitsForTheBusyTimeoutThenFails();
    void busyWaitIsToldFromBeginToEnd_data();
    void busyWaitIsToldFromBeginToEnd();
    void noWaitNoWord();
    void readOnlyFileOpensButRefusesWriting();

private:
    QString FPath;
    // Owns the folder that FPath lies in; replacing it deletes the files of the case before.
    std::unique_ptr<QTemporaryDir> FDir;
};

void tst_SqliteDatabase::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath(QStringLiteral("test.db"));
    // The column v has no type, so SQLite stores a value as it is bound, which the checks with
    // typeof(v) need. The primary key on id serves the case of a key that exists already.
    SqlTest::CreateDatabase(FPath, QStringLiteral("CREATE TABLE t (id TEXT PRIMARY KEY, v);"));
}

void tst_SqliteDatabase::readsEveryValueAsText_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("text");
    // Needed beside the text, because NULL and '' both read as the empty text and only this tells
    // them apart.
    QTest::addColumn<bool>("isNull");

    QTest::newRow("a text reads unchanged") << "'Größe „x“'"
                                            << "Größe „x“" << false;
    QTest::newRow("NULL reads as the empty text") << "NULL"
                                                  << "" << true;
    QTest::newRow("an integer reads as its decimal text") << "-42"
                                                          << "-42" << false;
    // The largest 64-bit integer; on a way through a double its last digits would be lost.
    QTest::newRow("a large integer keeps every digit") << "9223372036854775807"
                                                       << "9223372036854775807" << false;
    QTest::newRow("a real reads as SQLite prints it") << "1.5"
                                                      << "1.5" << false;
    QTest::newRow("an empty text is not NULL") << "''"
                                               << "" << false;
}

void tst_SqliteDatabase::readsEveryValueAsText()
{
    QFETCH(QString, expression);
    QFETCH(QString, text);
    QFETCH(bool, isNull);

    TSqliteDatabase database(FPath);
    // The expression becomes part of the SQL instead of being bound, so SQLite itself gives the
    // value its type. The alias is for the reading by name below.
    TSqliteStatement query(database, QStringLiteral("SELECT %1 AS value").arg(expression));
    QVERIFY(query.Step());
    QCOMPARE(query.ColumnText(0), text);
    QCOMPARE(query.ColumnText(QStringLiteral("value")), text);
    QCOMPARE(query.ColumnIsNull(0), isNull);
    // The one row has been read, so the next Step has to report the end.
    QVERIFY(!query.Step());
}

void tst_SqliteDatabase::findsColumnsByNameIgnoringCase()
{
    TSqliteDatabase database(FPath);
    TSqliteStatement query(database, QStringLiteral("SELECT 'a' AS Benutzer_ID, 'b' AS Name"));
    QCOMPARE(query.ColumnCount(), 2);
    // Names can be looked up before the first Step, as the columns are known once the statement is
    // prepared.
    QCOMPARE(query.ColumnIndex(QStringLiteral("name")), 1);
    QCOMPARE(query.ColumnIndex(QStringLiteral("BENUTZER_ID")), 0);
    QVERIFY(query.Step());
    QCOMPARE(query.ColumnText(QStringLiteral("Name")), QStringLiteral("b"));
}

void tst_SqliteDatabase::unknownColumnNameIsAnError()
{
    TSqliteDatabase database(FPath);
    TSqliteStatement query(database, QStringLiteral("SELECT 1 AS a"));
    // The lookup itself has to throw, with no row read yet. The wording is the one SQLite uses for
    // a column missing from a query.
    const auto error =
        CaughtError<ESqliteError>([&] { query.ColumnIndex(QStringLiteral("Name")); });
    QVERIFY2(error, "a missing column must not read");
    QVERIFY2(error->Message().contains(u"no such column: Name"), qPrintable(error->Message()));
}

void tst_SqliteDatabase::openRefuses_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // Only a part of the message; the test looks for it anywhere in the text.
    QTest::addColumn<QString>("message");

    QTest::newRow("a missing file") << "missing.db" << QByteArray() << "ist nicht vorhanden";
    // Forty repeats make 1,240 bytes, well over the 100 bytes of a database header, so the file is
    // refused for what it holds and not for being short.
    QTest::newRow("a text file that is not a database")
        << "text.db" << QByteArray("Datum;Schicht\n2016-03-05;Früh\n").repeated(40)
        << "file is not a database";
    // 15 + 4081 bytes make 4,096, the size of one page. The text is right, but SQLite's header
    // needs a zero byte after it and finds 0xFF.
    QTest::newRow("a file with a damaged header")
        << "damaged.db" << QByteArray("SQLite format 3").append(QByteArray(4081, '\xff'))
        << "file is not a database";
    QTest::newRow("a folder") << "folder" << QByteArray() << "ist ein Ordner, keine Datenbank";
    // SQLite itself takes an empty name for a private temporary database, so without a check of
    // its own the wrapper would open one.
    QTest::newRow("an empty file name") << "" << QByteArray() << "ist nicht vorhanden";
}

void tst_SqliteDatabase::openRefuses()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    // The empty name must stay empty; joined to the folder it would name the folder, which is
    // another case.
    const QString path = fileName.isEmpty() ? QString() : FDir->filePath(fileName);
    // A case without content creates no file, which is what makes the missing file missing.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    if (fileName == u"folder")
        QVERIFY(QDir(FDir->path()).mkdir(fileName));

    // The constructor alone has to fail. SQLite puts off reading a file until it is first used, so
    // a foreign file has to be noticed here and not at some later query.
    const auto error = CaughtError<ESqliteError>([&] { TSqliteDatabase database(path); });
    QVERIFY2(error, "the file must not open");
    QVERIFY2(error->Message().contains(message), qPrintable(error->Message()));
    if (!path.isEmpty())
        QVERIFY2(error->Message().contains(path), "the message names the file");
    // A refused file must be left byte for byte as it was.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

void tst_SqliteDatabase::openingNeverCreatesAFile()
{
    const QString path = FDir->filePath(QStringLiteral("Rotaplex.db"));
    // SQLite gives this name a meaning of its own, a database in memory. Here it must count as a
    // file that does not exist, so nothing may appear under it in the current folder either.
    const QString memory = QDir::current().filePath(QStringLiteral(":memory:"));
    for (const QString &name : {path, QStringLiteral(":memory:")}) {
        QVERIFY2(CaughtError<ESqliteError>([&] { TSqliteDatabase database(name); }),
                 qPrintable(QStringLiteral("opened %1").arg(name)));
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(memory));
}

void tst_SqliteDatabase::errorsCarrySqlitesMessageAndCode_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // The extended code, which for the first two cases is the same as the primary one.
    QTest::addColumn<int>("code");

    QTest::newRow("a syntax error") << "SELEC 1"
                                    << "near \"SELEC\": syntax error" << SQLITE_ERROR;
    QTest::newRow("a missing table") << "SELECT * FROM tab_plan"
                                     << "no such table: tab_plan" << SQLITE_ERROR;
    // Fails because the test inserts the key 'a' before it runs the statement.
    QTest::newRow("a primary key that exists")
        << "INSERT INTO t VALUES ('a', 2)"
        << "UNIQUE constraint failed: t.id" << SQLITE_CONSTRAINT_PRIMARYKEY;
}

void tst_SqliteDatabase::errorsCarrySqlitesMessageAndCode()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QFETCH(int, code);

    TSqliteDatabase database(FPath);
    database.Execute(QStringLiteral("INSERT INTO t VALUES ('a', 1)"));
    // The same statement goes once through TSqliteStatement and once through Execute, and both
    // ways must report it alike.
    for (const bool prepared : {true, false}) {
        const auto error = CaughtError<ESqliteError>([&] {
            if (prepared) {
                // Constructor and Step stand in one call, so it makes no difference which of them
                // throws: a syntax error shows on preparing, a key that exists only on running.
                TSqliteStatement statement(database, sql);
                statement.Step();
            } else {
                database.Execute(sql);
            }
        });
        QVERIFY2(error, "the statement must fail");
        QVERIFY2(error->Message().contains(message), qPrintable(error->Message()));
        QCOMPARE(error->ExtendedCode(), code);
        // SqliteText is SQLite's message and nothing else, while Message merely has to contain it.
        QCOMPARE(error->SqliteText(), message);
        // what() carries the same message as UTF-8, so umlauts survive for a caller that knows
        // only std::exception.
        QCOMPARE(QString::fromUtf8(error->what()), error->Message());
    }
    // A failed statement leaves the connection usable.
    TSqliteStatement count(database, QStringLiteral("SELECT count(*) FROM t"));
    // Still the one row from the beginning: neither failed insert left anything behind.
    QVERIFY(count.Step());
    QCOMPARE(count.ColumnText(0), QStringLiteral("1"));
}

void tst_SqliteDatabase::causeIsChosenByTheResultCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("cause"); // the first sentence; %db stands for the path

    // The extended codes, which SQLite gives us, matter where they tell more
    // than the primary code; otherwise the primary code decides.
    QTest::newRow("not a database")
        << SQLITE_NOTADB << "Die Datei „%db“ ist keine Datenbank oder sie ist beschädigt.";
    QTest::newRow("a damaged index")
        << SQLITE_CORRUPT_INDEX << "Die Datenbank „%db“ ist beschädigt.";
    QTest::newRow("busy") << SQLITE_BUSY
                          << "Die Datenbank „%db“ wird gerade von einem anderen Programm benutzt.";
    // An extended code with no sentence of its own falls back to its low byte, here SQLITE_BUSY.
    QTest::newRow("busy with a snapshot")
        << SQLITE_BUSY_SNAPSHOT
        << "Die Datenbank „%db“ wird gerade von einem anderen Programm benutzt.";
    QTest::newRow("locked")
        << SQLITE_LOCKED << "Die Datenbank „%db“ wird gerade von einem anderen Programm benutzt.";
    // The plain code gets the general sentence. The three extended codes after it need their own,
    // since the file itself may well be writable.
    QTest::newRow("read-only") << SQLITE_READONLY << "Die Datenbank „%db“ ist schreibgeschützt.";
    // The file is writable; what waits is a transaction a killed run left.
    QTest::newRow("an interrupted transaction this connection may not take back")
        << SQLITE_READONLY_ROLLBACK
        << "In der Datenbank „%db“ steht noch eine Übertragung, die abgebrochen wurde und "
           "zurückgenommen werden muss;";
    QTest::newRow("read-only folder")
        << SQLITE_READONLY_DIRECTORY
        << "Der Ordner der Datenbank „%db“ ist schreibgeschützt; beim Schreiben legt die "
           "Datenbank dort eine Hilfsdatei an.";
    QTest::newRow("read-only because moved")
        << SQLITE_READONLY_DBMOVED
        << "Die Datenbank „%db“ wurde nach dem Öffnen gelöscht, verschoben oder ersetzt.";
    QTest::newRow("disk full") << SQLITE_FULL << "Der Datenträger der Datenbank „%db“ ist voll.";
    // The code is 1034, that is 10 + 4 × 256; its low byte 10 is SQLITE_IOERR and chooses the
    // sentence.
    QTest::newRow("I/O error while syncing")
        << SQLITE_IOERR_FSYNC
        << "Beim Lesen oder Schreiben der Datenbank „%db“ hat der Datenträger einen Fehler "
           "gemeldet.";
    // By its low byte this would be a fault of the disk. The extended code has to be looked at
    // first to arrive at the same sentence as SQLITE_NOMEM.
    QTest::newRow("out of memory in the I/O layer")
        << SQLITE_IOERR_NOMEM
        << "Für die Arbeit mit der Datenbank „%db“ ist nicht genug Arbeitsspeicher frei.";
    QTest::newRow("out of memory")
        << SQLITE_NOMEM
        << "Für die Arbeit mit der Datenbank „%db“ ist nicht genug Arbeitsspeicher frei.";
    QTest::newRow("cannot open a folder")
        << SQLITE_CANTOPEN_ISDIR << "„%db“ ist ein Ordner, keine Datenbank.";
    QTest::newRow("a rule of the database")
        << SQLITE_CONSTRAINT_UNIQUE
        << "Die Datenbank „%db“ hat einen Eintrag abgelehnt, weil er gegen eine ihrer Regeln "
           "verstößt.";
    // Stands for the codes without a sentence of their own, so that an unexpected one still gives
    // a readable message.
    QTest::newRow("anything else")
        << SQLITE_MISUSE << "Die Datenbank „%db“ hat einen Fehler gemeldet.";
}

void tst_SqliteDatabase::causeIsChosenByTheResultCode()
{
    QFETCH(int, code);
    QFETCH(QString, cause);

    // SQLite has a text for every code without a connection, so none of these faults has to be
    // brought about.
    const QString text = QString::fromUtf8(sqlite3_errstr(code));
    const ESqliteError error = SqliteFault(FPath, code, text);
    const QStringList lines = error.Message().split(u'\n');
    // The first line is for the user, with cause and advice; the second keeps SQLite's number and
    // text.
    QCOMPARE(lines.size(), 2);
    // The place marker is replaced in a copy, since the check of the length below still needs the
    // cause as it is.
    QVERIFY2(lines[0].startsWith(QString(cause).replace(QStringLiteral("%db"), FPath)),
             qPrintable(lines[0]));
    // What to do follows what happened.
    QVERIFY2(lines[0].size() > cause.size() + FPath.size(), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("SQLite-Fehler %1: %2").arg(code).arg(text));
    QCOMPARE(error.ExtendedCode(), code);
    QCOMPARE(error.SqliteText(), text);
}

void tst_SqliteDatabase::quotedNameNeverReadsAsText()
{
    TSqliteDatabase database(FPath);
    database.Execute(QStringLiteral("INSERT INTO t VALUES ('a', 1)"));
    // SQLite by default takes a double-quoted name that fits no column for a text. The query would
    // then succeed with 'Name' for the row inserted above instead of telling that the column is
    // missing.
    const auto error = CaughtError<ESqliteError>([&] {
        TSqliteStatement query(database,
                               QStringLiteral("SELECT %1 FROM t").arg(QuoteSqlName(u"Name")));
        query.Step();
    });
    QVERIFY2(error, "a quoted missing column must not read as the text 'Name'");
    QVERIFY2(error->Message().contains(u"no such column: Name"), qPrintable(error->Message()));
    // The successor's own schema may still use double-quoted texts.
    database.Execute(QStringLiteral(
        "CREATE TEMP TRIGGER markiert AFTER INSERT ON t BEGIN SELECT \"Text\"; END"));
    // Fires the trigger, whose "Text" names no column of t. The insert must go through, so being
    // strict about our own queries may not forbid this.
    database.Execute(QStringLiteral("INSERT INTO t VALUES ('b', 2)"));
}

void tst_SqliteDatabase::boundTextIsStoredExactly_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("a double quote") << "Früh \"lang\"";
    QTest::newRow("a single quote") << "Spät's";
    QTest::newRow("a semicolon and a comment") << "a; -- b";
    // Were the value pasted into the SQL, this would close the statement and drop the table;
    // bound, it is text like any other.
    QTest::newRow("a statement that tries to end the insert") << "\"); DROP TABLE t; --";
    QTest::newRow("a statement that tries to end a single-quoted insert") << "'); DROP TABLE t; --";
    QTest::newRow("umlauts and sharp s") << "Übergabe Größe ÄÖÜäöüß";
    // Takes four bytes in UTF-8 and two units in a QString, so a conversion unit by unit would
    // spoil it.
    QTest::newRow("characters beyond the basic plane")
        << QString::fromUtf8("Pause \xF0\x9F\x98\x80");
    QTest::newRow("line breaks") << "Zeile 1\r\nZeile 2";
    QTest::newRow("the empty text") << "";
    // Must not be bound as NULL: the check with typeof below expects "text" for this case too.
    QTest::newRow("a null QString is the empty text too") << QString();
}

void tst_SqliteDatabase::boundTextIsStoredExactly()
{
    QFETCH(QString, value);
    {
        TSqliteDatabase database(FPath);
        TSqliteStatement insert(database, QStringLiteral("INSERT INTO t (id, v) VALUES (?1, ?2)"));
        // The numbers of parameters begin at 1, those of columns at 0.
        insert.BindText(1, QStringLiteral("k"));
        insert.BindText(2, value);
        // An insert gives no row, so false means here that it is done, not that it failed.
        QVERIFY(!insert.Step());

        TSqliteStatement read(database, QStringLiteral("SELECT v FROM t WHERE id = ?1"));
        read.BindText(1, QStringLiteral("k"));
        QVERIFY(read.Step());
        QCOMPARE(read.ColumnText(0), value.isNull() ? QString(u""_qs) : value);
    }
    // Read over another connection once the first is gone, so what counts is what the file holds.
    TRawConnection raw(FPath);
    QCOMPARE(raw.Value(QStringLiteral("SELECT typeof(v) FROM t")), QStringLiteral("text"));
    // The table is still there, so the values that contain DROP TABLE were stored and not run.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'")),
             QStringLiteral("1"));
}

void tst_SqliteDatabase::boundIntegerIsStoredAsInteger()
{
    TSqliteDatabase database(FPath);
    TSqliteStatement insert(database, QStringLiteral("INSERT INTO t (id, v) VALUES ('n', ?1)"));
    insert.BindInteger(1, 2016);
    insert.Step();
    TRawConnection raw(FPath);
    // Because v has no type the binding alone decides; a number bound as text would read "text
    // 2016".
    QCOMPARE(raw.Value(QStringLiteral("SELECT typeof(v) || ' ' || v FROM t")),
             QStringLiteral("integer 2016"));
}

void tst_SqliteDatabase::transactionRollsBackUnlessCommitted()
{
    TSqliteDatabase database(FPath);
    QVERIFY(!database.InTransaction());
    {
        TSqliteTransaction transaction(database);
        QVERIFY(database.InTransaction());
        // No Commit follows, so the end of the block has to take the row back.
        database.Execute(QStringLiteral("INSERT INTO t VALUES ('gone', 1)"));
    }
    QVERIFY(!database.InTransaction());
    {
        TSqliteTransaction transaction(database);
        database.Execute(QStringLiteral("INSERT INTO t VALUES ('kept', 2)"));
        transaction.Commit();
        // Commit ends the transaction at once and not only with the block; the destructor then has
        // nothing left to roll back.
        QVERIFY(!database.InTransaction());
    }
    TRawConnection raw(FPath);
    // The other connection sees committed rows only, so finding 'kept' alone proves both the
    // rollback and the commit.
    QCOMPARE(raw.Rows(QStringLiteral("SELECT id FROM t")), QStringList{QStringLiteral("kept")});
}

void tst_SqliteDatabase::lockedDatabaseWaitsForTheBusyTimeoutThenFails()
{
    // How long the connection waited is what SQLite's busy wait asked to
    // sleep, not the time it took.
    SqlTest::TBusySleeps sleeps;
    TRawConnection other(FPath);
    // BEGIN IMMEDIATE takes the write lock straight away, and SQLite grants only one for each
    // database. It stays held until the ROLLBACK below.
    other.Exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO t VALUES ('other', 1);"));

    TSqliteDatabase database(FPath, 300ms);
    // The body does nothing but begin, so the lock must be asked for here and not at the first
    // insert.
    const auto error = CaughtError<ESqliteError>([&] { TSqliteTransaction transaction(database); });
    QVERIFY2(error, "the write lock of the other connection must keep us out");
    QVERIFY2(error->Message().contains(u"database is locked"), qPrintable(error->Message()));
    // The low byte is the primary code, so any extended form of SQLITE_BUSY passes.
    QCOMPARE(error->ExtendedCode() & 0xFF, SQLITE_BUSY);
    QVERIFY2(sleeps.Count() > 1, "waits for the busy timeout, retrying");
    // The lower bound shows that the wait went on to the end, the upper one that the 300 ms given
    // were used.
    QVERIFY2(sleeps.Asked() >= 300ms && sleeps.Asked() < TSqliteDatabase::DefaultBusyTimeout,
             qPrintable(QStringLiteral("the timeout is the one given, not the default: %1 µs")
                            .arg(sleeps.Asked().count())));
    QVERIFY(!database.InTransaction());

    // Once the other connection lets go, the same connection writes.
    other.Exec(QStringLiteral("ROLLBACK"));
    TSqliteTransaction transaction(database);
    database.Execute(QStringLiteral("INSERT INTO t VALUES ('ours', 1)"));
    transaction.Commit();
    // The row 'other' was rolled back and ours committed, so a single row is left.
    QCOMPARE(other.Rows(QStringLiteral("SELECT id FROM t")), QStringList{QStringLiteral("ours")});
}

void tst_SqliteDatabase::busyWaitIsToldFromBeginToEnd_data()
{
    QTest::addColumn<int>("letGoAfter"); // pauses; -1: the other never lets go
    QTest::addColumn<bool>("written");

    QTest::newRow("the other connection lets go during the wait") << 3 << true;
    // A count is never -1, so the observer below never lets go of the lock.
    QTest::newRow("the lock stays until the wait gives up") << -1 << false;
}

void tst_SqliteDatabase::busyWaitIsToldFromBeginToEnd()
{
    QFETCH(int, letGoAfter);
    QFETCH(bool, written);
    using TBusyWait = TSqliteDatabase::TBusyWait;

    TRawConnection other(FPath);
    other.Exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO t VALUES ('other', 1);"));
    TSqliteDatabase database(FPath, 300ms);
    QList<TBusyWait> told;
    bool inTransactionAtEnd = false;
    // The observer runs in the midst of the wait and can end it by rolling back the other
    // connection. So the test needs neither a second thread nor a sleep.
    database.SetBusyWaitObserver([&](TBusyWait state) {
        told << state;
        // The state is appended first, so the count includes the present pause: with 3 the lock
        // goes during the third.
        if (state == TBusyWait::GoesOn && told.count(TBusyWait::GoesOn) == letGoAfter)
            other.Exec(QStringLiteral("ROLLBACK"));
        // Whether the transaction has begun must be noted at this moment; later the commit would
        // have ended it.
        if (state == TBusyWait::Ends)
            inTransactionAtEnd = database.InTransaction();
    });

    const auto error = CaughtError<ESqliteError>([&] {
        // The wait happens here. The insert and the commit follow with the lock already held, so
        // they add no second wait.
        TSqliteTransaction transaction(database);
        database.Execute(QStringLiteral("INSERT INTO t VALUES ('ours', 1)"));
        transaction.Commit();
    });
    QCOMPARE(!error, written);
    if (error)
        QCOMPARE(error->ExtendedCode() & 0xFF, SQLITE_BUSY);

    // One begin, a pause after another, one end; the end comes when the
    // statement that waited is over: the transaction has begun, or the wait
    // has given up.
    QVERIFY2(told.size() >= 3, qPrintable(QString::number(told.size())));
    QCOMPARE(told.first(), TBusyWait::Begins);
    QCOMPARE(told.last(), TBusyWait::Ends);
    QCOMPARE(told.count(TBusyWait::Begins), 1);
    QCOMPARE(told.count(TBusyWait::Ends), 1);
    // Whatever is not the one begin or the one end is a pause: three pauses make five reports.
    QCOMPARE(told.count(TBusyWait::GoesOn), told.size() - 2);
    // After the lock is gone there may be no further pause, so the count stops at exactly 3.
    if (letGoAfter > 0)
        QCOMPARE(told.count(TBusyWait::GoesOn), letGoAfter);
    QCOMPARE(inTransactionAtEnd, written);
    // The other connection still has its transaction open and would read back its own row 'other',
    // which was never committed.
    if (!written)
        other.Exec(QStringLiteral("ROLLBACK"));
    QCOMPARE(other.Rows(QStringLiteral("SELECT id FROM t")),
             written ? QStringList{QStringLiteral("ours")} : QStringList{});
}

void tst_SqliteDatabase::noWaitNoWord()
{
    TSqliteDatabase database(FPath);
    int told = 0;
    // Counts reports of whatever kind, so even a begin and an end without a pause between them
    // would show.
    database.SetBusyWaitObserver([&](TSqliteDatabase::TBusyWait) { ++told; });
    TSqliteTransaction transaction(database);
    database.Execute(QStringLiteral("INSERT INTO t VALUES ('ours', 1)"));
    transaction.Commit();
    // A read after the write, so that this way too is shown to stay silent.
    TSqliteStatement query(database, QStringLiteral("SELECT id FROM t"));
    QVERIFY(query.Step());
    QCOMPARE(told, 0);
}

void tst_SqliteDatabase::readOnlyFileOpensButRefusesWriting()
{
    QVERIFY(QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        // Stands before the opening and ends with the block, so it covers every access of this
        // connection but not the checks after it.
        SqlTest::TWithoutFileOverride readOnly;
        TSqliteDatabase database(FPath);
        // Opening falls back to reading instead of failing, and the connection must say so.
        QVERIFY(database.IsReadOnly());
        TSqliteStatement read(database, QStringLiteral("SELECT count(*) FROM t"));
        QVERIFY(read.Step());
        const auto error = CaughtError<ESqliteError>(
            [&] { database.Execute(QStringLiteral("INSERT INTO t VALUES ('x', 1)")); });
        QVERIFY2(error, "a read-only file must refuse the insert");
        QVERIFY2(error->Message().contains(u"readonly database"), qPrintable(error->Message()));
    }
    // The owner gets the right to write back before the file is opened again for the checks.
    QVERIFY(QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(SqlTest::IntegrityCheck(FPath), QStringLiteral("ok"));
    TRawConnection raw(FPath);
    // The refused insert has left no row.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(tst_SqliteDatabase)
#include "tst_sqlitedatabase.moc"
