/*
 * Checks two helpers from Unit_Func.h: the text shown for an error message, and the path looked up
 * for a special folder. The first two tests are driven by tables, each _data method filling the
 * rows that the method of the same name fetches. The folder test points the process's environment
 * at a temporary home and puts it back afterwards, so the tests after it see the old values.
 */
#include "Unit_Func.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_UnitFunc : public QObject
{
    Q_OBJECT
private slots:
    void errorDisplayTextAppendsFullStop_data();
    void errorDisplayTextAppendsFullStop();
    void specialFolderPathIsTheDocumentsFolder_data();
    void specialFolderPathIsTheDocumentsFolder();
    void otherSpecialFoldersLeaveThePathAlone();
};

// The rows turn on the character code of the message's last character against the full stop's,
// 0x2E: '2' (0x32) and '?' (0x3F) lie above it and get one, ')' (0x29) and '!' (0x21) lie below
// and do not.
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
    // There is no last character to compare here, so nothing may be appended.
    QTest::newRow("empty message stays empty") << ""
                                               << "";
}

void tst_UnitFunc::errorDisplayTextAppendsFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDisplayText(message), shown);
}

// The documents folder of a home of the test's own: what the desktop's
// user-dirs.dirs names, else Documents in the home folder. The real home and
// its settings are never read.
void tst_UnitFunc::specialFolderPathIsTheDocumentsFolder_data()
{
    QTest::addColumn<QByteArray>("userDirs"); // empty: no user-dirs.dirs
    QTest::addColumn<QString>("documents");   // below the home folder

    QTest::newRow("no user-dirs.dirs: Documents in the home folder")
        << QByteArray() << "/Documents/";
    QTest::newRow("the desktop names the folder")
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n") << "/Dokumente/";
    QTest::newRow("a name with blanks and umlauts")
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Eigene Dateien/Büro\"\n")
        << "/Eigene Dateien/Büro/";
}

void tst_UnitFunc::specialFolderPathIsTheDocumentsFolder()
{
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, documents);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set up before the first change to the environment, because a failing QVERIFY returns from
    // the method at once and the variables must be restored then too. A null oldConfig means the
    // variable was not set, which differs from set but empty, so it is removed again.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    // Without this, an XDG_CONFIG_HOME already set would lead the lookup outside the temporary
    // home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    if (!userDirs.isEmpty()) {
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
        // Lives only in this block: its destructor flushes and closes the file before the lookup
        // below reads it.
        QFile file(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userDirs);
    }

    // Test mode would pass over user-dirs.dirs.
    QStandardPaths::setTestModeEnabled(false);
    // A start value that no row expects, so a call that left the path alone would fail.
    QString path = QStringLiteral("unverändert");
    SpecialFolderPath(CSIDL_PERSONAL, path);
    // The expected path ends in a slash, as in home + "/Dokumente/".
    QCOMPARE(path, home.path() + documents);
}

void tst_UnitFunc::otherSpecialFoldersLeaveThePathAlone()
{
    QString path = QStringLiteral("unverändert");
    // For this folder number the argument must keep what the caller put in, not be emptied.
    SpecialFolderPath(0x001a, path);
    QCOMPARE(path, QStringLiteral("unverändert"));
}

QTEST_GUILESS_MAIN(tst_UnitFunc)
#include "tst_unitfunc.moc"
