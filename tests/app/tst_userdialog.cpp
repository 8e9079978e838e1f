/*
 * Runs the user dialog against small SQLite files and checks what it lists, when OK can be pressed
 * and how it closes. A case first calls Open, which makes a database from the case's SQL and
 * points the global PlanConnection at it; only then may it build the dialog, whose constructor
 * reads the users from there. A TScriptedDesktop collects the errors and messages of the dialog,
 * so the case can read them after the click that caused them. The connection is dropped again
 * after each case.
 */
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_Benutzer.h"
#include "Unit_Var.h"
#include "sqlite/SqliteDatabase.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The dialog owns these widgets, so the pointers hold only while it lives.
struct TDialogParts
{
    QListWidget *List;
    QLabel *Header;
    QPushButton *Ok;
    QPushButton *Cancel;
};

// findChild gives null when no child has that name and type, so a widget renamed in the dialog has
// to be renamed here too.
TDialogParts PartsOf(QDialog &dialog)
{
    return {dialog.findChild<QListWidget *>("ListBox_Benutzer"),
            dialog.findChild<QLabel *>("Label_Header"),
            dialog.findChild<QPushButton *>("Button_OK"),
            dialog.findChild<QPushButton *>("Button_Cancel")};
}

QStringList Names(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

class tst_UserDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsUsersInQueryOrder_data();
    void listsUsersInQueryOrder();
    void okFollowsTheSelectionAfterTheTimer();
    void okWithoutIdShowsTheHintAndStaysOpen_data();
    void okWithoutIdShowsTheHintAndStaysOpen();
    void escapeCancelsAndEnterDoesNotConfirm();
    void hasNoCloseBoxAndAFixedSize();
    void errorWhileFillingIsShownAndDialogStillOpens();
    void noUserDataOutlivesTheDialog();

private:
    // One test object serves all cases, so the folder and the counter last from the first case to
    // the last, while the connection belongs to a single case.
    QTemporaryDir FDir;
    std::unique_ptr<TSqliteDatabase> FDb;
    // Raised before use: the first file is db1.db.
    int FOpened = 0;

    // Each case gets a file of its own; a counter, unlike the clock, never
    // hands out the same name twice.
    void Open(const QString &sql)
    {
        const QString path = FDir.filePath(QStringLiteral("db%1.db").arg(++FOpened));
        SqlTest::CreateDatabase(path, sql);
        FDb = std::make_unique<TSqliteDatabase>(path);
        // PlanConnection only borrows the connection; FDb has to outlive every dialog that queries
        // it.
        PlanConnection = FDb.get();
    }
};

void tst_UserDialog::init()
{
    PlanConnection = nullptr;
}

void tst_UserDialog::cleanup()
{
    // Cleared before the reset, so that the global never points at a destroyed connection.
    PlanConnection = nullptr;
    FDb.reset();
}

void tst_UserDialog::listsUsersInQueryOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("header");
    // What GetBenutzerID has to give right after the dialog opens. Empty means there is no user,
    // and then OK must not accept.
    QTest::addColumn<QString>("firstId");

    const QString table = "CREATE TABLE tab_benutzer (Benutzer_ID TEXT, Name TEXT);";
    // Adler (B1) would come first by name and also by id, so Zander on top can only be the order
    // of the table.
    QTest::newRow("users in the order the database returns them, not by name")
        << table + "INSERT INTO tab_benutzer VALUES ('B2','Zander'),('B1','Adler'),('B3','Müller');"
        << QStringList{"Zander", "Adler", "Müller"} << "Bitte wählen Sie einen Benutzer"
        << "B2";
    // A single user without a name cannot be mistaken for another, so no id is added, unlike in
    // the row with two of them below.
    QTest::newRow("a NULL name is an empty entry")
        << table + "INSERT INTO tab_benutzer VALUES ('B1', NULL);" << QStringList{""}
        << "Bitte wählen Sie einen Benutzer"
        << "B1";
    QTest::newRow("no users") << table << QStringList{} << "Kein Benutzer vorhanden"
                              << "";
    // Users that look alike by name are told apart by their ids; the order
    // stays the database's.
    QTest::newRow("users of one name show their ids")
        << table + "INSERT INTO tab_benutzer VALUES ('B4','Größer'),('B1','Adler'),('B2','Größer');"
        << QStringList{"Größer (B4)", "Adler", "Größer (B2)"} << "Bitte wählen Sie einen Benutzer"
        << "B4";
    // B2 writes its ü as u with a combining U+0308 and ends in a blank, yet counts as the same
    // name as B1, so both show their ids. The text keeps the name as stored: its own blank and the
    // one before the bracket make two. B3 differs in its small j, which does count, and stays
    // without an id.
    QTest::newRow("names alike but for blanks and the normal form show their ids")
        << table + QStringLiteral("INSERT INTO tab_benutzer VALUES ('B1','Jürgen'),"
                                  "('B2','Ju\u0308rgen '),('B3','jürgen');")
        << QStringList{"Jürgen (B1)", QStringLiteral("Ju\u0308rgen  (B2)"), "jürgen"}
        << "Bitte wählen Sie einen Benutzer"
        << "B1";
    // NULL and the empty string count as the same name, and an id without a name before it gets no
    // leading blank.
    QTest::newRow("two users without a name show their ids alone")
        << table + "INSERT INTO tab_benutzer VALUES ('B1', NULL),('B2',''),('B3','Adler');"
        << QStringList{"(B1)", "(B2)", "Adler"} << "Bitte wählen Sie einen Benutzer"
        << "B1";
}

void tst_UserDialog::listsUsersInQueryOrder()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, header);
    QFETCH(QString, firstId);
    Open(sql);

    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    const TDialogParts parts = PartsOf(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Benutzer"));
    QCOMPARE(Names(parts.List), names);
    QCOMPARE(parts.Header->text(), header);
    // The first user is preselected; -1 is Qt's value for no current row.
    QCOMPARE(parts.List->currentRow(), names.isEmpty() ? -1 : 0);
    QCOMPARE(dialog.GetBenutzerID(), firstId);
    QVERIFY(desktop.Errors.isEmpty());

    // OK at once chooses the first user.
    parts.Ok->click();
    // Rejected is also the result a dialog starts with, so without users this shows that OK
    // accepted nothing, not that the dialog closed.
    QCOMPARE(dialog.result(), firstId.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

// The state of OK follows the selection by a timer and not at once. QTRY_VERIFY runs the event
// loop that lets the timer fire, for up to five seconds.
void tst_UserDialog::okFollowsTheSelectionAfterTheTimer()
{
    Open("CREATE TABLE tab_benutzer (Benutzer_ID TEXT, Name TEXT);"
         "INSERT INTO tab_benutzer VALUES ('B1','Adler');");
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    const TDialogParts parts = PartsOf(dialog);
    QVERIFY(parts.Ok->isEnabled());
    parts.List->clearSelection();
    QVERIFY(parts.Ok->isEnabled()); // only the timer changes it
    QTRY_VERIFY_WITH_TIMEOUT(!parts.Ok->isEnabled(), 5000);
    parts.List->setCurrentRow(0);
    QTRY_VERIFY_WITH_TIMEOUT(parts.Ok->isEnabled(), 5000);
}

void tst_UserDialog::okWithoutIdShowsTheHintAndStaysOpen_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("deselect");
    const QString table = "CREATE TABLE tab_benutzer (Benutzer_ID TEXT, Name TEXT);";
    QTest::newRow("user with an empty id")
        << table + "INSERT INTO tab_benutzer VALUES ('', 'Leer');" << false;
    QTest::newRow("user with a NULL id")
        << table + "INSERT INTO tab_benutzer VALUES (NULL, 'Null');" << false;
    // This user has an id and stays the current row after clearSelection, so the hint shows that
    // OK goes by the selection.
    QTest::newRow("nothing selected")
        << table + "INSERT INTO tab_benutzer VALUES ('B1', 'A');" << true;
}

void tst_UserDialog::okWithoutIdShowsTheHintAndStaysOpen()
{
    QFETCH(QString, sql);
    QFETCH(bool, deselect);
    Open(sql);
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    dialog.show();
    const TDialogParts parts = PartsOf(dialog);
    if (deselect)
        parts.List->clearSelection();
    // No event loop has run since the dialog was built, so the timer cannot have disabled OK yet.
    // On a disabled button click() does nothing, and no hint would come.
    parts.Ok->click();
    QCOMPARE(desktop.MessageTexts(),
             QStringList{QStringLiteral("Bitte wählen Sie einen Benutzer!")});
    QCOMPARE(desktop.Messages.first().Type, TMsgDlgType::mtInformation);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_UserDialog::escapeCancelsAndEnterDoesNotConfirm()
{
    Open("CREATE TABLE tab_benutzer (Benutzer_ID TEXT, Name TEXT);"
         "INSERT INTO tab_benutzer VALUES ('B1','Adler');");
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const TDialogParts parts = PartsOf(dialog);
    parts.List->setFocus();
    // Adler is preselected, so an Enter that pressed OK would close the dialog as accepted.
    QTest::keyClick(parts.List, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_UserDialog::hasNoCloseBoxAndAFixedSize()
{
    Open("CREATE TABLE tab_benutzer (Benutzer_ID TEXT, Name TEXT);");
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QCOMPARE(dialog.size(), QSize(337, 297));
    // Equal limits are what keep the window from being resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

// The file lacks tab_benutzer, so the query fails. The constructor has to report that through the
// desktop and still finish, leaving a dialog with an empty list.
void tst_UserDialog::errorWhileFillingIsShownAndDialogStillOpens()
{
    Open("CREATE TABLE etwas_anderes (x);");
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    QCOMPARE(desktop.Errors.size(), 1);
    QVERIFY2(desktop.Errors.first().contains(QStringLiteral("tab_benutzer")),
             qPrintable(desktop.Errors.first()));
    const TDialogParts parts = PartsOf(dialog);
    // The rest of the set-up is skipped: the design text stays.
    QCOMPARE(parts.Header->text(), QStringLiteral("Bitte wählen Sie einen Benutzer"));
    QCOMPARE(parts.List->count(), 0);
    dialog.show();
    QVERIFY(dialog.isVisible());
    // The timer runs in spite of the failed set-up: nothing is selected, so OK goes off.
    QTRY_VERIFY_WITH_TIMEOUT(!parts.Ok->isEnabled(), 5000);
}

void tst_UserDialog::noUserDataOutlivesTheDialog()
{
    Open("CREATE TABLE tab_benutzer (Benutzer_ID TEXT, Name TEXT);"
         "INSERT INTO tab_benutzer VALUES ('B1','A'),('B2','B'),('B3','C');");
    TScriptedDesktop desktop;
    QList<QPointer<TBenutzerData>> data;
    {
        TDLG_Benutzer dialog(desktop);
        for (TBenutzerData *d : dialog.findChildren<TBenutzerData *>())
            data << d;
        // Without this count, a search that finds nothing would let the loop below pass unchecked.
        QCOMPARE(data.size(), 3);
    }
    // A QPointer turns null when its object is destroyed, so a user left alive fails here.
    for (const auto &d : data)
        QVERIFY(d.isNull());
}

QTEST_MAIN(tst_UserDialog)
#include "tst_userdialog.moc"
