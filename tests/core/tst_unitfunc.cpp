#include "Unit_Func.h"

#include <QStandardPaths>
#include <QTest>

class tst_UnitFunc : public QObject
{
    Q_OBJECT
private slots:
    void errorDisplayTextAppendsFullStop_data();
    void errorDisplayTextAppendsFullStop();
    void specialFolderPathEndsInSeparator();
    void otherSpecialFoldersLeaveThePathAlone();
};

void tst_UnitFunc::errorDisplayTextAppendsFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets a full stop") << "database is locked"
                                             << "database is locked.";
    QTest::newRow("digit gets a full stop") << "Bereichs (2"
                                            << "Bereichs (2.";
    QTest::newRow("closing parenthesis is below the full stop")
        << "Listenindex außerhalb des gültigen Bereichs (2)"
        << "Listenindex außerhalb des gültigen Bereichs (2)";
    QTest::newRow("exclamation mark is below the full stop") << "Fehler!"
                                                             << "Fehler!";
    QTest::newRow("full stop itself is not above") << "Ende."
                                                   << "Ende.";
    QTest::newRow("question mark is above the full stop") << "Wie?"
                                                          << "Wie?.";
    QTest::newRow("umlaut is above the full stop") << "Zugriff verweigert für Ä"
                                                   << "Zugriff verweigert für Ä.";
    QTest::newRow("empty message stays empty") << ""
                                               << "";
}

void tst_UnitFunc::errorDisplayTextAppendsFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDisplayText(message), shown);
}

void tst_UnitFunc::specialFolderPathEndsInSeparator()
{
    QStandardPaths::setTestModeEnabled(false);
    QString path = QStringLiteral("unverändert");
    SpecialFolderPath(CSIDL_PERSONAL, path);
    QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/');
}

void tst_UnitFunc::otherSpecialFoldersLeaveThePathAlone()
{
    QString path = QStringLiteral("unverändert");
    SpecialFolderPath(0x001a, path);
    QCOMPARE(path, QStringLiteral("unverändert"));
}

QTEST_GUILESS_MAIN(tst_UnitFunc)
#include "tst_unitfunc.moc"
