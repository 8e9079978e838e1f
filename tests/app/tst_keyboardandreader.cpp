// The windows for a keyboard and a screen reader: the names the window gives
// its controls, the reading notes by their key, Enter on a focused button in
// every dialog, and a wait for a locked database that shows itself.
#include "BusyWaitDisplay.h"
#include "MonthFileFixtures.h"
#include "ProgramStart.h"
#include "ReadingNotesDialog.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_Benutzer.h"
#include "Unit_DLG_Info.h"
#include "Unit_RpxKonverter.h"
#include "Unit_Var.h"
#include "sqlite/SqliteDatabase.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using TestFiles::Day;
using TestFiles::WriteMonthFile;

namespace {

// Shows the program's windows, sends them keys and clicks, and compares what the accessibility
// interfaces, the focus, the clipboard and the status bar then report. Questions a user would
// answer go through a TScriptedDesktop: a test queues its answers, or sets OnModal to handle a
// dialog, before the call that asks. Month files in a temporary folder supply the entries and the
// reading notes, and a sample database, reached through the global PlanConnection, supplies the
// users. A function ending in _data fills the table of rows with which the test of the same name
// is run.
const QString SuccessText = QStringLiteral("Die Einträge wurden nach Rotaplex 4 übertragen.");

// January and March with February missing between them, and April with a
// filled line for a 31st day: six entries, two notes.
void WriteFolderWithNotes(const QString &folder)
{
    // Three January entries, two from March and one from April make the six. The gap at February
    // gives the first note and April's surplus line the second, so a change here also changes the
    // counts and texts that the tests expect.
    WriteMonthFile(
        folder, QStringLiteral("01.2026.rox"),
        {Day(QStringLiteral("Früh")), Day(QStringLiteral("Spät")), Day(QStringLiteral("Nacht"))});
    WriteMonthFile(folder, QStringLiteral("03.2026.rox"),
                   {Day(QStringLiteral("Früh")), Day(QStringLiteral("Frei"))});
    // A line's place in the list is its day. Thirty blank lines therefore have to come first, so
    // that the appended one lands on day 31; neither the blank days nor that surplus line count as
    // entries.
    QStringList april(30, QStringLiteral("0,,,,,,"));
    april[0] = Day(QStringLiteral("Spät"));
    april.append(Day(QStringLiteral("Früh")));
    WriteMonthFile(folder, QStringLiteral("04.2026.rox"), april);
}

QAccessibleInterface *Interface(QObject *object)
{
    // The interface belongs to Qt's accessibility cache, so callers must not delete it. An object
    // without an interface gives nullptr.
    return QAccessible::queryAccessibleInterface(object);
}

// A window shown and holding the keyboard, so that its keys reach it.
bool ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // Activation is up to the window system and may arrive late or not at all, so this runs the
    // event loop until it happens or the wait times out. Callers check the result, because keys
    // and focus checks mean nothing in an inactive window.
    return QTest::qWaitForWindowActive(&window);
}

// The sample database, opened as the program's connection for as long as it
// lives.
class TOpenDatabase
{
public:
    TOpenDatabase()
    {
        // The sample file is written before the connection opens on it.
        FPath = FDir.filePath(QStringLiteral("Rotaplex.db"));
        SqlTest::CreateSampleDatabase(FPath);
        FDatabase = std::make_unique<TSqliteDatabase>(FPath);
        // PlanConnection merely borrows the connection. Only one of these objects should live at a
        // time, since a second would take over the global and the end of either clears it.
        PlanConnection = FDatabase.get();
    }
    // The body runs before the members are destroyed, so PlanConnection is already null when the
    // connection it pointed to goes away.
    ~TOpenDatabase() { PlanConnection = nullptr; }

private:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // database is closed before the temporary folder is removed with the file in it.
    QTemporaryDir FDir;
    QString FPath;
    std::unique_ptr<TSqliteDatabase> FDatabase;
};

} // namespace

// Qt Test calls the private slots in the order of their declaration, initTestCase first and once.
// It finds a _data function by its name, so a test and its table must be renamed together.
class tst_KeyboardAndReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowNamesItsControls_data();
    void mainWindowNamesItsControls();
    void statusBarCarriesItsTextAndNamesEveryChild();
    void userDialogNamesItsList();

    void notesKeyShowsTheNotesInOrder();
    void notesKeyWithoutNotesSaysSo();
    void copyTakesTheSelectedNotesOrAll_data();
    void copyTakesTheSelectedNotesOrAll();

    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();

    void lockedDatabaseShowsTheWaitUntilItEnds();

    void afterAListingTheListHasTheFocusAndItsCount();
    void tabWalksTheCommandsThenTheList();
    void nothingInTheWindowsIsAnonymous_data();
    void nothingInTheWindowsIsAnonymous();
    void userDialogReportsThePreselectedUser();
    void aClickOnTheCountShowsTheNotes_data();
    void aClickOnTheCountShowsTheNotes();
};

// Needed before any window is built: several tests compare key names as German text, such as
// "Strg+O" in a button's description.
void tst_KeyboardAndReader::initTestCase()
{
    // The program's set-up: Qt speaks German ("Strg+H").
    PrepareApplication(*qApp);
}

void tst_KeyboardAndReader::mainWindowNamesItsControls_data()
{
    // QFETCH finds a column by this string and by its type, so both must match the variable in the
    // test exactly. The role travels as an int, and the test casts the interface's role in the
    // same way.
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("the list of entries")
        << "ListView_Plan" << int(QAccessible::Tree) << QStringLiteral("Einträge");
    QTest::newRow("the status bar")
        << "StatusBar_Plan" << int(QAccessible::StatusBar) << QStringLiteral("Statuszeile");
    QTest::newRow("the toolbar") << "VLMToolBar1" << int(QAccessible::ToolBar)
                                 << QStringLiteral("Symbolleiste");
}

void tst_KeyboardAndReader::mainWindowNamesItsControls()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    // Built before the window and, as locals are destroyed in reverse, gone after it, so the
    // window has its desktop for its whole life. The other tests keep this order too.
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // The lookup goes by object name; a control renamed in the window gives nullptr here and stops
    // the test before the pointer is used.
    auto *control = window.findChild<QWidget *>(object);
    QVERIFY(control);
    QAccessibleInterface *iface = Interface(control);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void tst_KeyboardAndReader::statusBarCarriesItsTextAndNamesEveryChild()
{
    QTemporaryDir dir;
    WriteFolderWithNotes(dir.path());
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    auto *bar = window.findChild<QStatusBar *>(QStringLiteral("StatusBar_Plan"));
    QAccessibleInterface *iface = Interface(bar);
    // Before a folder is read, the description already carries the text for an empty list.
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Keine Daten vorhanden"));

    // The answer has to be queued first, because TB_FolderClick asks for the folder while it runs
    // and has listed the entries when it returns.
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    QCOMPARE(window.StatusText(), QStringLiteral("6 Einträge (2 Hinweise)"));
    QCOMPARE(iface->text(QAccessible::Description), window.StatusText());
    // Without this check a bar with no children would pass, as the loop would have nothing to look
    // at.
    QVERIFY(iface->childCount() > 0);
    for (int i = 0; i < iface->childCount(); ++i)
        QVERIFY2(!iface->child(i)->text(QAccessible::Name).isEmpty(),
                 qPrintable(QString::number(iface->child(i)->role())));

    // The Nr. cells read as the view draws them.
    QAccessibleInterface *list =
        Interface(window.findChild<QTreeWidget *>(QStringLiteral("ListView_Plan")));
    QAccessibleTableInterface *table = list->tableInterface();
    // Rows count from 0 and the numbers shown from 1, so rows 0 to 5 must read "1" to "6".
    QCOMPARE(table->rowCount(), 6);
    for (int r = 0; r < 6; ++r)
        QCOMPARE(table->cellAt(r, 0)->text(QAccessible::Name), QString::number(r + 1));
    // Column 1 holds the date in ISO form; the first entry is the first line of the January file.
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("2026-01-01"));
}

void tst_KeyboardAndReader::userDialogNamesItsList()
{
    // Opened before the dialog is built and closed after it is destroyed.
    TOpenDatabase database;
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ListBox_Benutzer"));
    QAccessibleInterface *iface = Interface(list);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Benutzer"));
    // Equal counts let one index stand for the same entry in both the interface and the widget;
    // the check after it keeps the loop from passing on an empty list.
    QCOMPARE(iface->childCount(), list->count());
    QVERIFY(list->count() > 0);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(iface->child(i)->text(QAccessible::Name), list->item(i)->text());
}

void tst_KeyboardAndReader::notesKeyShowsTheNotesInOrder()
{
    QTemporaryDir dir;
    WriteFolderWithNotes(dir.path());
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();

    // The status bar's tooltip: the notes, then the key.
    auto *status = window.findChild<QLabel *>(QStringLiteral("Label_Status"));
    // With two notes the first two lines are the notes and the last names the key. The notes are
    // kept to be compared with the dialog's list, so both places must show the same texts in the
    // same order.
    const QStringList tip = status->toolTip().split(u'\n');
    QCOMPARE(tip.last(), QStringLiteral("Strg+H zeigt die Hinweise in einem eigenen Fenster."));
    const QStringList notes = tip.mid(0, 2);

    QString title, header, listName;
    QStringList shown;
    // The handler copies what it needs out of the dialog, and the comparisons follow after the key
    // press. QCOMPARE and QVERIFY leave a function with a plain return, which a lambda returning
    // bool cannot contain.
    desktop.OnModal = [&](QDialog &dialog) {
        title = dialog.windowTitle();
        header = dialog.findChild<QLabel *>(QStringLiteral("Label_Header"))->text();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ListBox_Hinweise"));
        listName = Interface(list)->text(QAccessible::Name);
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        return false;
    };
    // The handler must be in place by now, since the dialog is opened and dealt with inside this
    // call.
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);

    QCOMPARE(desktop.ModalDialogs, QStringList{QStringLiteral("ReadingNotesDialog")});
    QCOMPARE(title, QStringLiteral("Hinweise beim Lesen"));
    QCOMPARE(header, QStringLiteral("Beim Lesen gab es 2 Hinweise:"));
    QCOMPARE(listName, QStringLiteral("Hinweise"));
    QCOMPARE(shown, notes);
    // value() gives an empty string for an index that does not exist, so a list that is too short
    // fails the check instead of reading past its end.
    QVERIFY2(shown.value(0).contains(u"02.2026") && shown.value(1).contains(u"04.2026.rox"),
             qPrintable(shown.join(u'\n')));
}

void tst_KeyboardAndReader::notesKeyWithoutNotesSaysSo()
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    QString header;
    // Starts at -1 so that a dialog that was never shown cannot be mistaken for one with an empty
    // list.
    int lines = -1;
    desktop.OnModal = [&](QDialog &dialog) {
        header = dialog.findChild<QLabel *>(QStringLiteral("Label_Header"))->text();
        lines = dialog.findChild<QListWidget *>(QStringLiteral("ListBox_Hinweise"))->count();
        return false;
    };
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(header, QStringLiteral("Beim Lesen gab es keine Hinweise."));
    QCOMPARE(lines, 0);
    // With no notes there is no tooltip at all, not even the line about the key.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label_Status"))->toolTip(), QString());
}

void tst_KeyboardAndReader::copyTakesTheSelectedNotesOrAll_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("copied");

    QTest::newRow("nothing selected: every line") << QList<int>{} << "eins\nzwei\ndrei";
    QTest::newRow("one line") << QList<int>{1} << "zwei";
    // Row 2 is selected before row 0, yet "eins" must come before "drei": the copy follows the
    // rows, not the order of selecting.
    QTest::newRow("two lines, in the list's order") << QList<int>{2, 0} << "eins\ndrei";
}

void tst_KeyboardAndReader::copyTakesTheSelectedNotesOrAll()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, copied);
    // The clipboard outlives each row of the table, so text left by an earlier one could otherwise
    // satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    TReadingNotesDialog dialog(
        {QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    QVERIFY(ShowActive(dialog));
    QListWidget *list = dialog.NotesList();
    // Gives every row of the table the same start, whatever the dialog selects by itself. The row
    // with two lines also relies on a list that allows several selections; with single selection
    // the second would replace the first.
    list->clearSelection();
    for (const int row : selected)
        list->item(row)->setSelected(true);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Copying must leave the dialog open.
    QVERIFY(dialog.isVisible());
}

void tst_KeyboardAndReader::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    // Two separate expectations: whether the key hid the dialog, and its result code. A dialog
    // that has not been accepted reports Rejected, so in rows with closed = false that value shows
    // just that nothing was accepted.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("result");

    QTest::newRow("user dialog: Enter on OK chooses")
        << "user"
        << "Button_OK" << int(Qt::Key_Return) << true << int(QDialog::Accepted);
    QTest::newRow("user dialog: keypad Enter on OK chooses")
        << "user"
        << "Button_OK" << int(Qt::Key_Enter) << true << int(QDialog::Accepted);
    QTest::newRow("user dialog: Enter on Abbrechen cancels")
        << "user"
        << "Button_Cancel" << int(Qt::Key_Return) << true << int(QDialog::Rejected);
    QTest::newRow("user dialog: Enter in the list presses nothing")
        << "user"
        << "ListBox_Benutzer" << int(Qt::Key_Return) << false << int(QDialog::Rejected);
    // OK here closes the dialog without accepting it, so the result is Rejected, unlike OK in the
    // user dialog.
    QTest::newRow("information dialog: Enter on OK closes")
        << "info"
        << "btnOK" << int(Qt::Key_Return) << true << int(QDialog::Rejected);
    QTest::newRow("notes dialog: Enter on Schließen closes")
        << "notes"
        << "Button_Close" << int(Qt::Key_Return) << true << int(QDialog::Rejected);
    QTest::newRow("notes dialog: Enter on Kopieren copies and stays")
        << "notes"
        << "Button_Copy" << int(Qt::Key_Return) << false << int(QDialog::Rejected);
}

void tst_KeyboardAndReader::enterPressesTheFocusedButton()
{
    QFETCH(QString, dialog);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, closed);
    QFETCH(int, result);

    TOpenDatabase database;
    TScriptedDesktop desktop;
    // Declared after the database and the desktop, so the dialog is destroyed before either of
    // them.
    std::unique_ptr<QDialog> shown;
    if (dialog == u"user")
        shown = std::make_unique<TDLG_Benutzer>(desktop);
    else if (dialog == u"info")
        shown = std::make_unique<TDLG_Info>(desktop);
    else
        shown = std::make_unique<TReadingNotesDialog>(
            QStringList{QStringLiteral("eins"), QStringLiteral("zwei")});
    QGuiApplication::clipboard()->clear();
    // The dialog is shown without exec(), so the test goes on while it is open, and closing it
    // shows as a hidden window whose result can still be read.
    QVERIFY(ShowActive(*shown));
    auto *target = shown->findChild<QWidget *>(focused);
    QVERIFY(target);
    target->setFocus();
    // Waits with events running until the focus has arrived; the case is about the button that
    // holds the focus, so the key must not be sent earlier.
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(!shown->isVisible(), closed);
    QCOMPARE(shown->result(), result);
    // None of these keys may lead to a message box.
    QVERIFY(desktop.Messages.isEmpty());
    if (focused == u"Button_Copy")
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("eins\nzwei"));
    // The user dialog never has a default button.
    if (dialog == u"user")
        for (const QPushButton *button : shown->findChildren<QPushButton *>())
            QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
}

void tst_KeyboardAndReader::lockedDatabaseShowsTheWaitUntilItEnds()
{
    QTemporaryDir dir;
    WriteFolderWithNotes(dir.path());
    const QString db = dir.filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(db);

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    // Kept to check that the count comes back unchanged once the wait message has gone.
    const QString count = window.StatusText();
    auto *bar = window.findChild<QStatusBar *>(QStringLiteral("StatusBar_Plan"));

    // Another program holds the write lock; while the transfer waits for it,
    // the window goes on drawing itself, and a timer sees what it shows,
    // then lets the lock go.
    SqlTest::TRawConnection other(db);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, while others may still read. The DELETE
    // matches no row, so the sample data stays as it was.
    other.Exec(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM tab_plan WHERE 0;"));
    QString messageDuringWait;
    // These starting values differ from what is expected below, so the test fails if the timer
    // never sees a wait.
    Qt::CursorShape cursorDuringWait = Qt::ArrowCursor;
    bool labelHidden = false;
    QTimer watcher;
    // The timer can fire only if events are handled during the wait, and the lock is released from
    // its handler. A wait that blocked the event loop would therefore not be ended by this test.
    watcher.setInterval(20);
    connect(&watcher, &QTimer::timeout, [&] {
        // An empty message means that the wait has not begun, so the lock stays and the next tick
        // looks again.
        if (bar->currentMessage().isEmpty())
            return;
        messageDuringWait = bar->currentMessage();
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            cursorDuringWait = cursor->shape();
        labelHidden = !window.findChild<QLabel *>(QStringLiteral("Label_Status"))->isVisible();
        // Stopped before the rollback, so that no later tick records values again or sends a
        // second ROLLBACK when no transaction is open.
        watcher.stop();
        other.Exec(QStringLiteral("ROLLBACK"));
    });
    // Has to run before TB_DatabaseClick, which returns only after the whole transfer, wait
    // included.
    watcher.start();

    // One transfer uses three prepared answers: the database file, the user dialog handled by
    // OnModal, and a yes to the question.
    desktop.FileAnswers << db;
    desktop.OnModal = [](QDialog &dialog) {
        dialog.accept(); // the first user, selected when the dialog opens
        return true;
    };
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();

    QCOMPARE(messageDuringWait, BusyWaitText());
    // The line above ties the message to BusyWaitText(); this one fixes the German wording itself.
    QCOMPARE(messageDuringWait, QStringLiteral("Warte auf die Datenbank …"));
    QCOMPARE(cursorDuringWait, Qt::WaitCursor);
    QVERIFY(labelHidden);
    // Once the lock came, the transfer went through and everything is back.
    QVERIFY(desktop.MessageTexts().last().startsWith(SuccessText + "\r\n6 Einträge für"));
    // The temporary message must be cleared, as the label with the count is hidden while one is
    // shown.
    QCOMPARE(bar->currentMessage(), QString());
    // Override cursors form a stack, so nullptr means that each one set during the wait has been
    // taken off again.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(window.StatusText(), count);
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("Label_Status"))->isVisible());
}

void tst_KeyboardAndReader::afterAListingTheListHasTheFocusAndItsCount()
{
    QTemporaryDir dir;
    WriteFolderWithNotes(dir.path());
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ListView_Plan"));
    // The focus starts elsewhere, as after a click on a button.
    window.findChild<QToolButton *>()->setFocus();
    QAccessibleInterface *iface = Interface(list);
    // The list's description starts with the same text for an empty list as the status bar.
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Keine Daten vorhanden"));

    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // Its name and its count; no row is current yet, so that a reader
    // speaks the list itself, and nothing is selected.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Einträge"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("6 Einträge (2 Hinweise)"));
    QCOMPARE(iface->focusChild(), nullptr);
    QVERIFY(list->selectedItems().isEmpty());
    // The first arrow key reaches the first row.
    QTest::keyClick(list, Qt::Key_Down);
    // Asked for again, because the arrow key has changed the current row.
    QAccessibleInterface *focused = iface->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("1"));

    // A folder without month files: the list, empty, has the focus, and its
    // description says so.
    QTemporaryDir empty;
    // The focus is moved away once more, so that the second listing has to bring it back by
    // itself.
    window.findChild<QToolButton *>()->setFocus();
    desktop.FolderAnswers << empty.path();
    window.TB_FolderClick();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // The new listing replaces the description; nothing of the earlier six entries may remain.
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Keine Daten vorhanden"));
}

void tst_KeyboardAndReader::tabWalksTheCommandsThenTheList()
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ListView_Plan"));
    // The list is the last stop, so the first Tab from here wraps round to the first command.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());

    // Each stop with its name, and the key in what a reader adds to it.
    const QList<QPair<QString, QString>> stops{
        {QStringLiteral("Verzeichnis"), QStringLiteral("Strg+O")},
        {QStringLiteral("Datenbank"), QStringLiteral("Strg+D")},
        {QStringLiteral("Hilfe"), QStringLiteral("F1")},
        {QStringLiteral("Information"), QStringLiteral("Strg+I")},
        {QStringLiteral("Beenden"), QStringLiteral("Strg+Q")}};
    QStringList forward;
    // One step more than there are commands: i = 0 to 4 lands on the five buttons, and the sixth
    // Tab, i = 5, returns to the list, which is not checked as a button.
    for (int i = 0; i <= stops.size(); ++i) {
        // The key goes to whichever widget holds the focus at that moment, so every step starts
        // from where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QAccessibleInterface *iface = Interface(focus);
        forward << iface->text(QAccessible::Name);
        if (i < stops.size()) {
            QCOMPARE(iface->role(), QAccessible::Button);
            // Only the end of the description is compared, so the wording before the key may
            // change freely.
            QVERIFY2(iface->text(QAccessible::Description).endsWith(stops[i].second),
                     qPrintable(iface->text(QAccessible::Description)));
        }
    }
    QStringList expected;
    for (const auto &stop : stops)
        expected << stop.first;
    expected << QStringLiteral("Einträge");
    QCOMPARE(forward, expected);
    QCOMPARE(QApplication::focusWidget(), list);

    // Shift+Tab goes back the same way.
    QStringList backward;
    // From the list, five steps back meet "Beenden" first and "Verzeichnis" last. Prepending turns
    // them into forward order, to be compared with the expected names without the list.
    for (int i = 0; i < stops.size(); ++i) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(Interface(QApplication::focusWidget())->text(QAccessible::Name));
    }
    QCOMPARE(backward, expected.mid(0, stops.size()));
}

namespace {

// Every object below `iface` that a reader would meet with an empty name, or
// a name that begins or ends with a blank; the list's cells are read
// through the list.
void CollectNameFaults(QAccessibleInterface *iface, const QString &path, QStringList &faults)
{
    const QString name = iface->text(QAccessible::Name);
    // The path grows by one step per level, each with the role in hexadecimal and the name. A
    // button named "OK" at the top gives "/2b:OK", which lets a fault be found in the tree.
    const QString here = path + u'/' + QString::number(int(iface->role()), 16) + u':' + name;
    if (name != name.trimmed())
        faults << QStringLiteral("blank at an end: ") + here;
    // Containers that only hold others need no name of their own.
    const bool container =
        iface->role() == QAccessible::Client || iface->role() == QAccessible::Pane ||
        iface->role() == QAccessible::Grouping || iface->role() == QAccessible::Separator;
    // Invisible objects are excused only from having a name; a blank at either end of a name is
    // still reported for them.
    if (name.isEmpty() && !container && !iface->state().invisible)
        faults << QStringLiteral("no name: ") + here;
    // A size grip is a fault by its mere presence, whatever its name. Interfaces not backed by a
    // QObject have no object to test.
    if (iface->object() && qobject_cast<QSizeGrip *>(iface->object()))
        faults << QStringLiteral("size grip in the tree: ") + here;
    // The return comes after the checks above, so the list's own name is tested while its cells
    // are not visited.
    if (iface->role() == QAccessible::Tree)
        return;
    // child() may give nullptr for an index, and such a child is passed over.
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *child = iface->child(i))
            CollectNameFaults(child, here, faults);
}

} // namespace

void tst_KeyboardAndReader::nothingInTheWindowsIsAnonymous_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window with a list") << "main";
    QTest::newRow("user dialog") << "user";
    QTest::newRow("information dialog") << "info";
    QTest::newRow("notes dialog") << "notes";
}

void tst_KeyboardAndReader::nothingInTheWindowsIsAnonymous()
{
    QFETCH(QString, window);
    QTemporaryDir dir;
    WriteFolderWithNotes(dir.path());
    TOpenDatabase database;
    TScriptedDesktop desktop;
    std::unique_ptr<QWidget> shown;
    if (window == u"main") {
        // Held by its own type first, because TB_FolderClick is not part of QWidget; afterwards
        // ownership moves to the common pointer.
        auto main = std::make_unique<TForm_RpxKonverter>(desktop);
        desktop.FolderAnswers << dir.path();
        main->TB_FolderClick();
        shown = std::move(main);
    } else if (window == u"user") {
        shown = std::make_unique<TDLG_Benutzer>(desktop);
    } else if (window == u"info") {
        shown = std::make_unique<TDLG_Info>(desktop);
    } else {
        shown = std::make_unique<TReadingNotesDialog>(QStringList{QStringLiteral("eins")});
    }
    QVERIFY(ShowActive(*shown));
    QStringList faults;
    // The walk starts at the window itself, so its title is checked as well. Faults are collected
    // and reported together, so one run shows them all.
    CollectNameFaults(Interface(shown.get()), QString(), faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    if (window == u"main") {
        // The caption keeps its margin; the name has none.
        auto *label = shown->findChild<QLabel *>(QStringLiteral("Label_User"));
        QCOMPARE(Interface(label)->text(QAccessible::Name), dir.path() + u'/');
    }
}

void tst_KeyboardAndReader::userDialogReportsThePreselectedUser()
{
    TOpenDatabase database;
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ListBox_Benutzer"));
    // The title and the question are there to read beside the list.
    QStringList texts;
    // Labels are gathered without regard to their object names; what counts is that both texts can
    // be read somewhere in the dialog.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        texts << Interface(label)->text(QAccessible::Name);
    QVERIFY(texts.contains(QStringLiteral("Benutzer aus Rotaplex 4")));
    QVERIFY(texts.contains(QStringLiteral("Bitte wählen Sie einen Benutzer")));

    // The list has the focus when the dialog opens, and the user selected
    // in it is the list's focused entry. (That the entry is also reported
    // as focused when the list takes the focus is heard over AT-SPI.)
    QVERIFY(ShowActive(dialog));
    QTRY_VERIFY(list->hasFocus());
    // Row 0 must be both current and selected: the current row decides what the list reports as
    // its focused entry.
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->item(0)->isSelected());
    QAccessibleInterface *focused = Interface(list)->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), list->item(0)->text());
    QVERIFY(focused->state().focused);
}

void tst_KeyboardAndReader::aClickOnTheCountShowsTheNotes_data()
{
    QTest::addColumn<bool>("withNotes");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("a list with notes: the notes dialog")
        << true << QStringList{QStringLiteral("ReadingNotesDialog")};
    QTest::newRow("a list without notes: nothing") << false << QStringList{};
}

void tst_KeyboardAndReader::aClickOnTheCountShowsTheNotes()
{
    QFETCH(bool, withNotes);
    QFETCH(QStringList, dialogs);
    QTemporaryDir dir;
    // A single January file leaves no gap between months and has no surplus line, so it yields an
    // entry but no notes.
    if (withNotes)
        WriteFolderWithNotes(dir.path());
    else
        WriteMonthFile(dir.path(), QStringLiteral("01.2026.rox"), {Day(QStringLiteral("Früh"))});
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    QStringList shown;
    // Set in both cases. Without notes it must not be called, which leaves the collected list
    // empty.
    desktop.OnModal = [&](QDialog &dialog) {
        for (int i = 0; i < dialog.findChild<QListWidget *>()->count(); ++i)
            shown << dialog.findChild<QListWidget *>()->item(i)->text();
        return false;
    };
    auto *status = window.findChild<QLabel *>(QStringLiteral("Label_Status"));
    // The position is in the label's own coordinates: 5 pixels from its left edge and half way
    // down.
    QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(5, status->height() / 2));
    QCOMPARE(desktop.ModalDialogs, dialogs);
    QCOMPARE(shown.size(), withNotes ? 2 : 0);
    // The pointing hand tells the user that a click does something, so it must appear only when
    // there are notes.
    QCOMPARE(status->cursor().shape(), withNotes ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Supplies main() with the application object that initTestCase prepares. The moc include after it
// is needed because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(tst_KeyboardAndReader)
#include "tst_keyboardandreader.moc"
