#include "ExceptionText.h"
#include "RpxErrors.h"

#include <QTest>

#include <new>
#include <stdexcept>

namespace {

using TThrow = void (*)();

} // namespace

Q_DECLARE_METATYPE(TThrow)

class tst_ExceptionText : public QObject
{
    Q_OBJECT
private slots:
    void eachExceptionGetsOneText_data();
    void eachExceptionGetsOneText();
};

void tst_ExceptionText::eachExceptionGetsOneText_data()
{
    QTest::addColumn<TThrow>("raise");
    QTest::addColumn<QString>("text");

    QTest::newRow("the program's own error shows its German message")
        << TThrow([] { throw ERpxError(QStringLiteral("Zugriff verweigert für Ä")); })
        << QStringLiteral("Zugriff verweigert für Ä.");
    QTest::newRow("a reading error is one of the program's own")
        << TThrow([] { throw EListError(QStringLiteral("Listenindex (2)")); })
        << QStringLiteral("Listenindex (2)");
    QTest::newRow("a lack of memory is said in German")
        << TThrow([] { throw std::bad_alloc(); }) << QStringLiteral("Zu wenig Arbeitsspeicher.");
    QTest::newRow("an array too long for memory is a lack of memory too")
        << TThrow([] { throw std::bad_array_new_length(); })
        << QStringLiteral("Zu wenig Arbeitsspeicher.");
    QTest::newRow("another standard exception's text is read as UTF-8")
        << TThrow([] { throw std::runtime_error("Größe überschritten"); })
        << QStringLiteral("Größe überschritten.");
    QTest::newRow("anything else is an unknown error")
        << TThrow([] { throw 42; }) << QStringLiteral("Unbekannter Fehler.");
}

void tst_ExceptionText::eachExceptionGetsOneText()
{
    QFETCH(TThrow, raise);
    QFETCH(QString, text);
    QString shown;
    try {
        raise();
    } catch (...) {
        shown = CurrentExceptionText();
    }
    QCOMPARE(shown, text);
}

QTEST_APPLESS_MAIN(tst_ExceptionText)
#include "tst_exceptiontext.moc"
