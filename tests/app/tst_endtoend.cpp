// From a folder of month files through the real windows to rows in the
// successor's database.
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

// Two tests run the program's window against a sample database in a temporary folder. Each writes
// month files, queues the picker and message answers in a TScriptedDesktop, and then calls the two
// toolbar handlers: TB_FolderClick reads the entries and TB_DatabaseClick writes them. Answers
// have to be queued before the click that uses them, and the folder has to be read before the
// database is chosen. The stored rows are then read back with SQL, apart from what the window
// reports about itself.
class tst_EndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void folderToDatabase();
    void craftedCellsReachTheDatabaseByteForByte_data();
    void craftedCellsReachTheDatabaseByteForByte();
};

void tst_EndToEnd::folderToDatabase()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);
    const QStringList before = SqlTest::PlanRows(db);
    // The sample's four rows fix the later numbers: new entries start at PL000005.
    QCOMPARE(before.size(), 4);

    // April listed before March by name; a quoted comma, a doubled quote, a
    // blank day and an umlaut on the way.
    TestFiles::WriteMonthFile(dir.path(), "04.2016.rox",
                              {"0,Nacht,\"21:45-06:15;510\",0:45,\"Station 3\",\"7,75\",\"\""});
    // The empty first element is day 1 without an entry, so "Früh" belongs to day 2 and is
    // expected below as 2016|3|2.
    TestFiles::WriteMonthFile(dir.path(), "03.2016.rox",
                              {"", "0,\"Früh\",\"06:00-14:00;480\",0:30,\"Büro, 2\",\"7,5\","
                                   "\"sagt \"\"Hallo\"\"\""});

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    window.show();
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    QCOMPARE(window.StatusText(), QStringLiteral("2 Einträge"));

    desktop.FileAnswers << db;
    desktop.OnModal = [](QDialog &dialog) {
        // The second user of the sample, chosen in the real dialog.
        auto *list = dialog.findChild<QListWidget *>("ListBox_Benutzer");
        // Rows count from 0, so row 1 is the user BN000002 that the expected rows name.
        list->setCurrentRow(1);
        dialog.findChild<QPushButton *>("Button_OK")->click();
        return dialog.result() == QDialog::Accepted;
    };
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();
    QCOMPARE(desktop.Errors, QStringList{});
    QCOMPARE(desktop.MessageTexts().last(),
             QStringLiteral("Die Einträge wurden nach Rotaplex 4 übertragen.\r\n2 Einträge für "
                            "„Größer“ (BN000002) eingefügt, 0 ausgelassen. Geprüft: jeder Eintrag "
                            "der Liste steht in der Datenbank."));

    const QStringList after = SqlTest::PlanRows(db);
    // The rows that were there before must come back unchanged and in front of the new ones.
    QCOMPARE(after.mid(0, 4), before);
    // March gets PL000005 although its file was written second, so the order follows the month. Of
    // "06:00-14:00;480" only the part before the semicolon is stored, and "7,5" keeps its comma as
    // text.
    QCOMPARE(after.mid(4),
             (QStringList{
                 "'PL000005'|'BN000002'|2016|3|2|'Früh'|'06:00-14:00'|''|'0:30'|'Büro, 2'|'7,5'|"
                 "'sagt \"Hallo\"'",
                 "'PL000006'|'BN000002'|2016|4|1|'Nacht'|'21:45-06:15'|''|'0:45'|'Station 3'|"
                 "'7,75'|''"}));
    QCOMPARE(SqlTest::IntegrityCheck(db), QStringLiteral("ok"));
}

void tst_EndToEnd::craftedCellsReachTheDatabaseByteForByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a statement that ends the insert")
        << QStringLiteral("x\"); DROP TABLE tab_plan; --");
    QTest::newRow("single quotes and a comment")
        << QStringLiteral("'; DELETE FROM tab_benutzer; /*");
    QTest::newRow("format strings") << QStringLiteral("%s %n %1 %% {0} ${x}");
    // These characters are invisible or reorder the display, so a loss would not be seen on
    // screen; only the comparison of the stored text shows it.
    QTest::newRow("bidi controls")
        << QString::fromUtf8("Schicht \u202Eetarepo\u202C \u2066x\u2069 \u200F");
    QTest::newRow("umlauts and an emoji") << QString::fromUtf8("Grüße, Ärger – 😀");
    // Long enough to show a cell that is cut somewhere on the way.
    QTest::newRow("a very long text") << QString(200'000, u'W');
}

void tst_EndToEnd::craftedCellsReachTheDatabaseByteForByte()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);
    // The text as a quoted field of the month file, quotes doubled.
    QString quoted = text;
    // Without the doubling, the first quote in the text would end the field: x"y has to be written
    // as x""y.
    quoted.replace(u'"', QStringLiteral("\"\""));
    const QString field = u'"' + quoted + u'"';
    // One arg() call fills all five places and does not search the inserted text again, so the
    // "%1" in the format string row survives.
    TestFiles::WriteMonthFile(dir.path(), "03.2016.rox",
                              {QStringLiteral("0,%1,\"06:00-14:00;480\",%1,%1,%1,%1").arg(field)});

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    desktop.FileAnswers << db;
    // No user is picked here; the query below finds the entry by its Plan_ID.
    desktop.OnModal = [](QDialog &dialog) {
        dialog.findChild<QPushButton *>("Button_OK")->click();
        return dialog.result() == QDialog::Accepted;
    };
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();
    QCOMPARE(desktop.Errors, QStringList{});

    SqlTest::TRawConnection raw(db);
    const QStringList stored =
        raw.Rows(QStringLiteral("SELECT Schicht, Pausen, Taetigkeit, Stunden, Bemerkung FROM "
                                "tab_plan WHERE Plan_ID = 'PL000005'"));
    QCOMPARE(stored.size(), 1);
    // Five equal copies joined by "|": a change in any one of the five columns fails the
    // comparison.
    QCOMPARE(stored.first(), QStringList(5, text).join(u'|'));
    // Four sample rows and the new one. The count also shows that tab_plan still exists and that
    // the text added no further row.
    QCOMPARE(raw.Rows(QStringLiteral("SELECT count(*) FROM tab_plan")), QStringList{"5"});
    QCOMPARE(raw.Rows(QStringLiteral("SELECT count(*) FROM tab_benutzer")), QStringList{"3"});
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
