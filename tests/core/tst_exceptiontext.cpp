/*
 * Checks the text shown to the user for a caught exception. Each row carries a small function that
 * throws, the test catches whatever comes and asks CurrentExceptionText for the wording. The
 * second table asks twice for the same exception, once for a window and once for the command line,
 * because the advice differs: a window user chooses a file, a command line user passes it.
 */
#include "fronts/ExceptionText.h"
#include "sqlite/SqliteError.h"
#include "texts/RpxErrors.h"

#include <QTest>

#include <new>
#include <stdexcept>

namespace {

using TThrow = void (*)();

} // namespace

// Lets the function pointer be stored as test data. The macro specialises a Qt template and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TThrow)

class tst_ExceptionText : public QObject
{
    Q_OBJECT
private slots:
    void eachExceptionGetsOneText_data();
    void eachExceptionGetsOneText();
    void databaseFaultsAreWordedForTheirReader_data();
    void databaseFaultsAreWordedForTheirReader();
};

void tst_ExceptionText::eachExceptionGetsOneText_data()
{
    QTest::addColumn<TThrow>("raise");
    QTest::addColumn<QString>("text");

    // The message ends in a letter, so the display adds a full stop.
    QTest::newRow("the program's own error shows its German message")
        << TThrow([] { throw ERpxError(QStringLiteral("Zugriff verweigert für Ä")); })
        << QStringLiteral("Zugriff verweigert für Ä.");
    // The closing bracket sorts below the full stop, so nothing is added after it.
    QTest::newRow("a reading error is one of the program's own")
        << TThrow([] { throw EListError(QStringLiteral("Listenindex (2)")); })
        << QStringLiteral("Listenindex (2)");
    // The lambdas capture nothing and so convert to a function pointer. The explicit TThrow is
    // needed because the column expects that type and not the lambda's own.
    QTest::newRow("a lack of memory is said in German")
        << TThrow([] { throw std::bad_alloc(); }) << QStringLiteral("Zu wenig Arbeitsspeicher.");
    // std::bad_array_new_length derives from std::bad_alloc, so one handler can serve both.
    QTest::newRow("an array too long for memory is a lack of memory too")
        << TThrow([] { throw std::bad_array_new_length(); })
        << QStringLiteral("Zu wenig Arbeitsspeicher.");
    QTest::newRow("another standard exception's text is read as UTF-8")
        << TThrow([] { throw std::runtime_error("Größe überschritten"); })
        << QStringLiteral("Größe überschritten.");
    // An int is no std::exception and has no text, so it ends in the general wording.
    QTest::newRow("anything else is an unknown error")
        << TThrow([] { throw 42; }) << QStringLiteral("Unbekannter Fehler.");
}

void tst_ExceptionText::eachExceptionGetsOneText()
{
    QFETCH(TThrow, raise);
    QFETCH(QString, text);
    // Stays empty if nothing is thrown, which then fails the comparison.
    QString shown;
    try {
        raise();
    } catch (...) {
        // Has to be called inside the handler, since it looks at the exception being handled at
        // that moment and takes no argument for it.
        shown = CurrentExceptionText();
    }
    QCOMPARE(shown, text);
}

void tst_ExceptionText::databaseFaultsAreWordedForTheirReader_data()
{
    QTest::addColumn<TThrow>("raise");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("commandLine");

    // Built from a fault and a file name without any text from SQLite, so the expected wording has
    // no line with an error number.
    QTest::newRow("a missing database") << TThrow([] {
        throw ESqliteError(TDatabaseCause{TDatabaseFault::Missing, QStringLiteral("a.db")}, 0);
    })
                                        << QStringLiteral("Die Datenbank „a.db“ ist nicht "
                                                          "vorhanden. Prüfen Sie den Namen und "
                                                          "wählen Sie die Datei erneut.")
                                        << QStringLiteral(
                                               "Die Datenbank „a.db“ ist nicht vorhanden. Prüfen "
                                               "Sie den Namen und "
                                               "geben Sie den Pfad der Datei erneut an.");
    // The throw names no kind of fault; file, code and SQLite's text are all that is passed. The
    // expected text has three parts in a fixed order: the advice, the SQLite line with its number,
    // and the added line last. Only the advice differs between the two readers.
    QTest::newRow("no database, SQLite's text and an added line kept")
        << TThrow([] {
               throw SqliteFault(QStringLiteral("b.db"), 26,
                                 QStringLiteral("file is not a database"))
                   .WithLine(QStringLiteral("Es wurde nichts übertragen."));
           })
        << QStringLiteral("Die Datei „b.db“ ist keine Datenbank oder sie ist beschädigt. Wählen "
                          "Sie die Datenbank von Rotaplex 4 (Rotaplex.db) oder spielen Sie Ihre "
                          "Sicherung zurück.\nSQLite-Fehler 26: file is not a database\nEs wurde "
                          "nichts übertragen.")
        << QStringLiteral("Die Datei „b.db“ ist keine Datenbank oder sie ist beschädigt. Geben "
                          "Sie die Datenbank von Rotaplex 4 (Rotaplex.db) an oder spielen Sie "
                          "Ihre Sicherung zurück.\nSQLite-Fehler 26: file is not a database\nEs "
                          "wurde nichts übertragen.");
    // The code 14 is passed without a text from SQLite, and neither expected text mentions it.
    QTest::newRow("a database changed since it was opened") << TThrow([] {
        throw ESqliteError(TDatabaseCause{TDatabaseFault::Changed, QStringLiteral("c.db")}, 14);
    })
                                                            << QStringLiteral(
                                                                   "Die Datenbank „c.db“ wurde "
                                                                   "nach dem Öffnen gelöscht, "
                                                                   "verschoben oder "
                                                                   "ersetzt. Wählen Sie die "
                                                                   "Datenbank erneut.")
                                                            << QStringLiteral(
                                                                   "Die Datenbank „c.db“ wurde "
                                                                   "nach dem Öffnen gelöscht, "
                                                                   "verschoben oder "
                                                                   "ersetzt. Rufen Sie rpx-convert "
                                                                   "erneut auf.");
    // Table and column are passed apart from SQLite's message, so the first sentence can name
    // both, while the SQLite line repeats the message unchanged.
    QTest::newRow("a missing column")
        << TThrow([] {
               throw ESqliteError(TDatabaseCause{TDatabaseFault::Other, QStringLiteral("d.db"),
                                                 QStringLiteral("tab_plan"),
                                                 QStringLiteral("Bemerkung")},
                                  1, QStringLiteral("no such column: Bemerkung"));
           })
        << QStringLiteral("In der Datenbank „d.db“ fehlt die Spalte Bemerkung der Tabelle "
                          "tab_plan. Ist das eine Datenbank von Rotaplex 4? Wählen Sie die Datei "
                          "Rotaplex.db aus dem Ordner „Rotaplex 4“ in Ihren Dokumenten.\n"
                          "SQLite-Fehler 1: no such column: Bemerkung")
        << QStringLiteral("In der Datenbank „d.db“ fehlt die Spalte Bemerkung der Tabelle "
                          "tab_plan. Ist das eine Datenbank von Rotaplex 4? Geben Sie die Datei "
                          "Rotaplex.db aus dem Ordner „Rotaplex 4“ in Ihren Dokumenten an.\n"
                          "SQLite-Fehler 1: no such column: Bemerkung");
    // The advice is to close another program, which holds for both readers, so the two texts must
    // be identical.
    QTest::newRow("a fault whose advice names no dialog reads alike")
        << TThrow([] {
               throw SqliteFault(QStringLiteral("e.db"), 5, QStringLiteral("database is locked"));
           })
        << QStringLiteral("Die Datenbank „e.db“ wird gerade von einem anderen Programm benutzt. "
                          "Ist Rotaplex 4 noch geöffnet? Beenden Sie es und versuchen Sie es "
                          "erneut.\nSQLite-Fehler 5: database is locked")
        << QStringLiteral("Die Datenbank „e.db“ wird gerade von einem anderen Programm benutzt. "
                          "Ist Rotaplex 4 noch geöffnet? Beenden Sie es und versuchen Sie es "
                          "erneut.\nSQLite-Fehler 5: database is locked");
    // The text uses the words that the window advice uses elsewhere. Since it came in as finished
    // text, the command line must show it unchanged; rewording by search and replace would fail
    // here.
    QTest::newRow("an error of a text of its own reads alike")
        << TThrow([] { throw ESqliteError(QStringLiteral("Wählen Sie die Datenbank erneut"), 1); })
        << QStringLiteral("Wählen Sie die Datenbank erneut.")
        << QStringLiteral("Wählen Sie die Datenbank erneut.");
}

// A fault carries its kind and its file; the text is made for the window or
// the command line from them, never by replacing words in the other's text.
void tst_ExceptionText::databaseFaultsAreWordedForTheirReader()
{
    QFETCH(TThrow, raise);
    QFETCH(QString, window);
    QFETCH(QString, commandLine);
    // Index 0 is the window's text and index 1 the command line's.
    QString shown[2];
    try {
        raise();
    } catch (...) {
        shown[0] = CurrentExceptionText();
        // Asks again inside the same handler: producing the first text must leave the exception as
        // it was.
        shown[1] = CurrentExceptionText(TReader::CommandLine);
    }
    // The error display adds the full stop after a last character above ".".
    const auto displayed = [](const QString &text) {
        // "database is locked" ends in a letter and gets a full stop, while a text already ending
        // in one stays as it is. The expected texts in the table can therefore be written without
        // the added stop. back() needs a text that is not empty, which holds for every row.
        return text.endsWith(u'.') || text.back().unicode() <= u'.' ? text : text + u'.';
    };
    QCOMPARE(shown[0], displayed(window));
    QCOMPARE(shown[1], displayed(commandLine));
}

// These tests use no widgets or event loop, so the program runs without an application object.
QTEST_APPLESS_MAIN(tst_ExceptionText)
#include "tst_exceptiontext.moc"
