/*
 * Drives the converter's main window through its commands: choosing a folder fills the list from
 * its month files, and the database command then copies the listed rows into an SQLite database,
 * which the tests read back themselves. TScriptedDesktop plays the folder, file, message and modal
 * dialogs; a test queues the answers first, runs the command, and then compares what the desktop
 * recorded. Answers are used up in the order they were queued, so they have to follow the order of
 * the commands. Paths and the open connection are global variables, such as UserPath, DatabaseFile
 * and PlanConnection, and are checked beside the window's own state. A folder has to be chosen
 * first, or the database command stops at a hint.
 */
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_Func.h"
#include "Unit_RpxKonverter.h"
#include "Unit_Var.h"
#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

using TestFiles::Day;
using TestFiles::WriteMonthFile;

namespace {

// The box texts are compared character by character, so the \r\n line ends belong to the expected
// value.
const QString ConfirmationText = QStringLiteral(
    "Es wird empfohlen, eine Sicherung der aktuellen Datenbank in Rotaplex 4 vorzunehmen.\r\n\r\n"
    "Sollen die Einträge jetzt nach Rotaplex 4 übertragen werden?");

// The confirmation for `entries` entries of `folder` (the listed folder's
// path) going to the first user of `db`; `added` follows the target's line.
QString Confirmation(const QString &db, int entries, const QString &folder,
                     const QString &added = QString())
{
    // The question names the folder by its last part: "/tmp/abc" becomes "abc". With a slash at
    // the end fileName() would be empty, so callers pass QTemporaryDir::path(), which has none.
    QString text = ConfirmationText + QStringLiteral("\r\n\r\n") +
                   TransferTargetText(QStringLiteral("„Mustermann“ (BN000001)"), db, entries,
                                      QFileInfo(folder).fileName());
    // Without an added text, nothing is appended, not even the blank line that would come before
    // it.
    if (!added.isEmpty())
        text += QStringLiteral("\r\n\r\n") + added;
    return text;
}
const QString SuccessText = QStringLiteral("Die Einträge wurden nach Rotaplex 4 übertragen.");
const QString FailureText = QStringLiteral("Es sind Fehler beim Übertragen aufgetreten!");
const QString ChooseFolderFirst =
    QStringLiteral("Bitte wählen Sie zuerst das Benutzer-Verzeichnis des VLM Rotaplex.");
const QString HelpMissing = QStringLiteral("Die Hilfedatei wurde nicht gefunden!");

// Returns the first cell of each listed row in list order, so one comparison checks both which
// rows are there and how they are sorted. value(0) gives an empty string for a row without cells
// instead of failing.
QStringList Dates(const TForm_RpxKonverter &window)
{
    QStringList dates;
    for (const TPlanRow &row : window.ListedRows())
        dates << row.Cells.value(0);
    return dates;
}

// A user dialog answered by picking its first user.
bool PickFirstUser(QDialog &dialog)
{
    // The result is false when the list is missing or has no users, and nothing is clicked then.
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ListBox_Benutzer"));
    if (!list || list->count() == 0)
        return false;
    // The row is selected before the click because OK is disabled while no user is selected, and
    // click() does nothing on a disabled button.
    list->setCurrentRow(0);
    dialog.findChild<QPushButton *>(QStringLiteral("Button_OK"))->click();
    return dialog.result() == QDialog::Accepted;
}

} // namespace

// Each test function makes its own desktop and window. The desktop is declared first in all of
// them: the window is constructed with it, and locals are destroyed in reverse order, so the
// desktop outlives the window.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void startsWithPathsAndEmptyList();
    void missingHelpFileIsReportedFirst_data();
    void missingHelpFileIsReportedFirst();
    void choosingAFolderListsAndCounts_data();
    void choosingAFolderListsAndCounts();
    void cancellingThePickerKeepsEverything();
    void choosingTheSameFolderTwiceListsRowsOnce();
    void pickerAlwaysStartsAtTheOldDataFolder();
    void readingErrorKeepsRowsUnsortedAndStatus();
    void statusTipsDoNotReplaceTheCount();
    void databaseCommand_data();
    void databaseCommand();
    void secondTransferReusesDatabaseAndUser();
    void connectingToNoDatabaseLeavesNoConnection();
    void transferErrorKeepsEarlierRows();
    void closeEndsTheWindowAndTheConnection_data();
    void closeEndsTheWindowAndTheConnection();
    void helpAndInformationCommands();
    void keysReachTheCommands_data();
    void keysReachTheCommands();
    void readsGermanNamesWhateverTheSystemLocale();
};

void tst_MainWindow::startsWithPathsAndEmptyList()
{
    // A program folder of the test's own, with no help file in or near it.
    QTemporaryDir prefix;
    const QString program = prefix.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(program));
    TScriptedDesktop desktop;
    // Set before the window is created, because the constructor already works out the paths and
    // looks for the help file.
    desktop.ProgramDir = program;
    TForm_RpxKonverter window(desktop);
    QString documents;
    SpecialFolderPath(CSIDL_PERSONAL, documents);
    // The expected paths below are built by plain joining, which works only if the documents
    // folder ends in a slash.
    QVERIFY(documents.endsWith(u'/'));
    QCOMPARE(AppPath, program + u'/');
    // No help file lies in the program's folder or under ../share/: the path
    // names the place looked at first.
    QCOMPARE(HelpFilePath, AppPath + QStringLiteral("RpxKonverter.qch"));
    QCOMPARE(desktop.HelpFile, HelpFilePath);
    QCOMPARE(OldDataPath, documents + QStringLiteral("VLM Rotaplex/Daten/"));
    QCOMPARE(NewDataPath, documents + QStringLiteral("Rotaplex 4/"));
    // The database path has a default from the start, but that opens nothing: PlanConnection is
    // still null two lines below.
    QCOMPARE(DatabaseFile, NewDataPath + QStringLiteral("Rotaplex.db"));
    QCOMPARE(UserPath, QString());
    QCOMPARE(PlanConnection, nullptr);
    QCOMPARE(window.BenutzerID(), QString());
    QCOMPARE(window.StatusText(), QStringLiteral("Keine Daten vorhanden"));
    QCOMPARE(window.UserLabelText(), QStringLiteral(" Bitte Benutzerverzeichnis wählen"));
    QCOMPARE(window.ListedRows().size(), 0);
    // Just the beginning of the title is compared; what comes after the last blank is left open.
    QVERIFY(window.windowTitle().startsWith(
        QStringLiteral("Rotaplex Konverter - Daten aus VLM Rotaplex nach Rotaplex 4 übertragen ")));
}

void tst_MainWindow::missingHelpFileIsReportedFirst_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("found"); // relative to the program's folder
    // Even with no file anywhere a path is expected, the one beside the program, so the first two
    // rows name the same file and differ in whether the error box appears.
    QTest::newRow("help file missing") << false << false << "RpxKonverter.qch";
    QTest::newRow("help file beside the program") << true << false << "RpxKonverter.qch";
    QTest::newRow("help file under ../share/rotaplex-konverter")
        << false << true << "../share/rotaplex-konverter/RpxKonverter.qch";
    QTest::newRow("both: the one beside the program wins") << true << true << "RpxKonverter.qch";
}

void tst_MainWindow::missingHelpFileIsReportedFirst()
{
    QFETCH(bool, beside);
    QFETCH(bool, installed);
    QFETCH(QString, found);
    // The program lies in a folder of the test's own, as installed: bin/
    // beside share/.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir programDir(prefix.filePath(QStringLiteral("bin")));
    // mkpath(".") creates the folder that the QDir itself stands for; building a QDir from a path
    // does not create it.
    QVERIFY(programDir.mkpath(QStringLiteral(".")));
    const QList<std::pair<bool, QString>> files{
        {beside, programDir.filePath(QStringLiteral("RpxKonverter.qch"))},
        {installed, prefix.filePath(QStringLiteral("share/rotaplex-konverter/RpxKonverter.qch"))}};
    for (const auto &[wanted, file] : files) {
        if (!wanted)
            continue;
        // The folder share/rotaplex-konverter does not exist yet, and QFile creates a file but not
        // the folders above it.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile help(file);
        // Opening for writing is enough to create the file. It stays empty, so what is tested is
        // that the file is found, not what it contains.
        QVERIFY(help.open(QIODevice::WriteOnly));
    }

    TScriptedDesktop desktop;
    desktop.ProgramDir = programDir.path();
    TForm_RpxKonverter window(desktop);
    // The box is shown while the window is created, so before it is visible.
    QVERIFY(!window.isVisible());
    const bool present = beside || installed;
    QCOMPARE(desktop.MessageTexts(), present ? QStringList{} : QStringList{HelpMissing});
    // Messages is empty when a file was found, and first() must not be called on an empty list.
    if (!present)
        QCOMPARE(desktop.Messages.first().Type, TMsgDlgType::mtError);
    QCOMPARE(AppPath, programDir.path() + u'/');
    // cleanPath removes the "..": for the installed file, "bin/../share/rotaplex-konverter"
    // becomes "share/rotaplex-konverter" under the same prefix. HelpFilePath is expected in this
    // shortened form.
    QCOMPARE(HelpFilePath, QDir::cleanPath(programDir.filePath(found)));
    // The help opens the file found, and the one looked for first when none is.
    QCOMPARE(desktop.HelpFile, HelpFilePath);
    window.show();
    QVERIFY(window.isVisible());
}

void tst_MainWindow::choosingAFolderListsAndCounts_data()
{
    QTest::addColumn<QStringList>("april");
    QTest::addColumn<QStringList>("march");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("status");

    QTest::newRow("no month files")
        << QStringList{} << QStringList{} << QStringList{} << "Keine Daten vorhanden";
    QTest::newRow("one entry") << QStringList{Day("Früh")} << QStringList{}
                               << QStringList{"2016-04-01"} << "1 Eintrag";
    // The position in the list is the day of the month, and an empty string leaves that day
    // without an entry: {"", Day("Spät")} gives 2 March and nothing for 1 March. April is written
    // first, yet March has to be listed first.
    QTest::newRow("two entries in date order whatever the file order")
        << QStringList{Day("Früh")} << QStringList{"", Day("Spät")}
        << QStringList{"2016-03-02", "2016-04-01"} << "2 Einträge";
}

void tst_MainWindow::choosingAFolderListsAndCounts()
{
    QFETCH(QStringList, april);
    QFETCH(QStringList, march);
    QFETCH(QStringList, dates);
    QFETCH(QString, status);

    QTemporaryDir folder;
    // An empty list writes no file at all, so the first data row is a folder without month files
    // and not one with an empty month.
    if (!april.isEmpty())
        WriteMonthFile(folder.path(), "04.2016.rox", april);
    if (!march.isEmpty())
        WriteMonthFile(folder.path(), "03.2016.rox", march);

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << folder.path();
    window.TB_FolderClick();

    QCOMPARE(desktop.FolderCaptions, QStringList{QStringLiteral("Verzeichnis wählen...")});
    // The picker's answer has no slash at the end; the window adds one, so that file names can be
    // joined to UserPath directly. The label shows the same string.
    QCOMPARE(UserPath, folder.path() + u'/');
    QCOMPARE(window.UserLabelText(), folder.path() + u'/');
    QCOMPARE(Dates(window), dates);
    QCOMPARE(window.StatusText(), status);
    for (const TPlanRow &row : window.ListedRows()) {
        QCOMPARE(row.Caption, QString()); // the number is drawn, not stored
        // The list has eight columns, but the number in the first is not stored, which leaves
        // seven cells from the date to the remark.
        QCOMPARE(row.Cells.size(), 7);
    }
    QVERIFY(desktop.Errors.isEmpty());
}

void tst_MainWindow::cancellingThePickerKeepsEverything()
{
    QTemporaryDir folder;
    WriteMonthFile(folder.path(), "03.2016.rox", {Day("Früh")});
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // std::nullopt is a cancelled picker. The first click takes the folder and the second the
    // cancellation, after which path, label, rows and status must be those of the first click.
    desktop.FolderAnswers << folder.path() << std::nullopt;
    window.TB_FolderClick();
    window.TB_FolderClick();
    QCOMPARE(UserPath, folder.path() + u'/');
    QCOMPARE(window.UserLabelText(), folder.path() + u'/');
    QCOMPARE(Dates(window), QStringList{"2016-03-01"});
    QCOMPARE(window.StatusText(), QStringLiteral("1 Eintrag"));
}

void tst_MainWindow::choosingTheSameFolderTwiceListsRowsOnce()
{
    QTemporaryDir folder;
    WriteMonthFile(folder.path(), "03.2016.rox", {Day("Früh"), Day("Spät")});
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // The second reading has to replace the first. If it added to the list, there would be four
    // rows and each date would appear twice.
    desktop.FolderAnswers << folder.path() << folder.path();
    window.TB_FolderClick();
    window.TB_FolderClick();
    QCOMPARE(Dates(window), (QStringList{"2016-03-01", "2016-03-02"}));
    QCOMPARE(window.StatusText(), QStringLiteral("2 Einträge"));
}

void tst_MainWindow::pickerAlwaysStartsAtTheOldDataFolder()
{
    QTemporaryDir folder;
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << folder.path() << folder.path();
    window.TB_FolderClick();
    window.TB_FolderClick();
    // By the second click UserPath already holds the chosen folder, but the picker is still opened
    // at OldDataPath. The last choice does not become the next starting point.
    QCOMPARE(desktop.FolderStarts, (QStringList{OldDataPath, OldDataPath}));
}

void tst_MainWindow::readingErrorKeepsRowsUnsortedAndStatus()
{
    QTemporaryDir good;
    WriteMonthFile(good.path(), "03.2016.rox", {Day("Früh")});
    QTemporaryDir bad;
    // Day 2 before day 1 in reading order, then a line that stops the read.
    WriteMonthFile(bad.path(), "03.2016.rox", {"", Day("Spät"), "nur,zwei"});
    // The same file, read before the broken one when the system lists it
    // first, cannot change the rows read from this one: one file only.

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // The good folder is read first so that there is an old row and an old status to lose when the
    // second reading breaks off.
    desktop.FolderAnswers << good.path() << bad.path();
    window.TB_FolderClick();
    QCOMPARE(window.StatusText(), QStringLiteral("1 Eintrag"));
    window.TB_FolderClick();

    // "nur,zwei" splits into fields 0 and 1, so the first access that fails is index 2, the number
    // in the message. The text then adds the file, the line and the fields an entry needs.
    QCOMPARE(desktop.Errors,
             QStringList{QStringLiteral("Listenindex außerhalb des gültigen "
                                        "Bereichs (2)\nDatei 03.2016.rox, Zeile 6.\nDie Zeile "
                                        "hat nur 2 Felder; ein Eintrag braucht sieben (Tag, "
                                        "Schicht, Dienstzeit, Pause, Tätigkeit, Stunden, "
                                        "Bemerkung).")});
    // The row read before the broken line stays, while 2016-03-01 from the good folder is gone.
    // The status counts the one row but marks the reading as incomplete, and the label already
    // shows the new folder.
    QCOMPARE(Dates(window), QStringList{"2016-03-02"});
    QCOMPARE(window.StatusText(),
             QStringLiteral("1 Eintrag (unvollständig: 03.2016.rox, Zeile 6)"));
    QCOMPARE(window.UserLabelText(), bad.path() + u'/');
}

void tst_MainWindow::statusTipsDoNotReplaceTheCount()
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // Qt sends this event when the mouse is over an action that has a status tip, and a
    // QMainWindow would normally show the tip in its status bar. sendEvent delivers it at once, so
    // the text can be compared without waiting.
    QStatusTipEvent tip(QStringLiteral("Benutzer-Verzeichnis wählen"));
    QCoreApplication::sendEvent(&window, &tip);
    QCOMPARE(window.StatusText(), QStringLiteral("Keine Daten vorhanden"));
}

void tst_MainWindow::databaseCommand_data()
{
    QTest::addColumn<bool>("folderChosen");
    QTest::addColumn<bool>("filePicked");
    QTest::addColumn<bool>("userPicked");
    // The modal result travels as a plain int and is cast back where the answer is queued.
    QTest::addColumn<int>("answer"); // TModalResult for the confirmation
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<bool>("connected");

    const int yes = int(TModalResult::mrYes), no = int(TModalResult::mrNo);
    // The file and the user would be picked here if the command asked for them, so an empty result
    // shows that it stopped at the hint.
    QTest::newRow("no folder yet: the hint, no dialog")
        << false << true << true << yes << QStringList{ChooseFolderFirst} << 0 << false;
    QTest::newRow("open dialog cancelled on first use: nothing")
        << true << false << true << yes << QStringList{} << 0 << false;
    QTest::newRow("user dialog cancelled: no confirmation, database stays open")
        << true << true << false << yes << QStringList{} << 0 << true;
    // "%confirmation" stands for the question with its target's line.
    QTest::newRow("No leaves the database untouched")
        << true << true << true << no << QStringList{"%confirmation"} << 0 << true;
    QTest::newRow("Yes transfers the listed rows")
        << true << true << true << yes
        << QStringList{"%confirmation",
                       SuccessText + "\r\n2 Einträge für „Mustermann“ (BN000001) eingefügt, 0 "
                                     "ausgelassen. Geprüft: jeder Eintrag der Liste steht in der "
                                     "Datenbank."}
        << 2 << true;
}

void tst_MainWindow::databaseCommand()
{
    QFETCH(bool, folderChosen);
    QFETCH(bool, filePicked);
    QFETCH(bool, userPicked);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, inserted);
    QFETCH(bool, connected);

    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);
    // Read from the database file and not asked of the window, so the count afterwards is
    // independent of what the program reports.
    const QStringList before = SqlTest::PlanRows(db);
    // The month file lies in the same temporary folder as the database, so one folder serves both
    // the folder picker and the open dialog.
    WriteMonthFile(dir.path(), "03.2016.rox", {Day("Früh"), Day("Spät")});

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    if (folderChosen) {
        desktop.FolderAnswers << dir.path();
        window.TB_FolderClick();
    }
    // Leaving out a file answer plays a cancelled open dialog, and leaving OnModal unset plays a
    // cancelled user dialog.
    if (filePicked)
        desktop.FileAnswers << db;
    if (userPicked)
        desktop.OnModal = PickFirstUser;
    // Queued in all rows, including those that never reach the confirmation; there the answer
    // stays unused.
    desktop.MessageAnswers << TModalResult(answer);
    window.TB_DatabaseClick();

    // The question contains the database path and the folder name, which exist only now and not
    // when the data rows are built. The 2 stands for the two days written above.
    messages.replaceInStrings(QStringLiteral("%confirmation"), Confirmation(db, 2, dir.path()));
    QCOMPARE(desktop.MessageTexts(), messages);
    QVERIFY(desktop.Errors.isEmpty());
    QCOMPARE(desktop.FileRequests.size(), folderChosen ? 1 : 0);
    // A request is recorded as "caption|start folder|filter". Like the folder picker, the open
    // dialog starts at the program's own default folder.
    if (folderChosen)
        QCOMPARE(desktop.FileRequests.first(), QStringLiteral("Rotaplex 4 Datenbank wählen|") +
                                                   NewDataPath +
                                                   QStringLiteral("|Rotaplex 4 (Rotaplex.db)"));
    QCOMPARE(window.IsConnected(), connected);
    // The window and the global have to agree on whether a database is open, because other parts,
    // such as the user dialog, rely on the global.
    QCOMPARE(PlanConnection != nullptr, connected);
    if (connected)
        QCOMPARE(DatabaseFile, db);
    // After a cancelled user dialog the database stays open but no user is set, so the connection
    // alone does not mean that a target has been chosen.
    QCOMPARE(window.BenutzerID(), connected && userPicked ? QStringLiteral("BN000001") : QString());
    QCOMPARE(SqlTest::PlanRows(db).size(), before.size() + inserted);
    // Without a folder the box is mere information; the question before the transfer is a
    // confirmation.
    if (!messages.isEmpty())
        QCOMPARE(desktop.Messages.first().Type,
                 folderChosen ? TMsgDlgType::mtConfirmation : TMsgDlgType::mtInformation);
}

void tst_MainWindow::secondTransferReusesDatabaseAndUser()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);
    const int before = int(SqlTest::PlanRows(db).size());
    WriteMonthFile(dir.path(), "03.2016.rox", {Day("Früh")});

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    // There is one file answer for two runs, so the second open dialog finds none and counts as
    // cancelled.
    desktop.FileAnswers << db;
    desktop.OnModal = PickFirstUser;
    // The first answer confirms the first transfer. The second run finds the entry already in the
    // database, and mrAll is its answer "Alle".
    desktop.MessageAnswers << TModalResult::mrYes << TModalResult::mrAll;
    window.TB_DatabaseClick();
    // Only the messages are cleared. ModalDialogs keeps counting over both runs, so its size of 1
    // below shows that the user was not asked again.
    desktop.Messages.clear();
    // The open dialog cancelled: the still-open database and the same user,
    // who has the entry now; "Alle" inserts it again.
    window.TB_DatabaseClick();

    QCOMPARE(
        desktop.MessageTexts(),
        (QStringList{Confirmation(db, 1, dir.path(),
                                  "„Mustermann“ hat 1 von 1 Eintrag schon in der Datenbank."),
                     SuccessText +
                         "\r\n1 Eintrag für „Mustermann“ (BN000001) eingefügt, 0 ausgelassen. "
                         "Geprüft: Öfter in der Datenbank als in der Liste: 01.03.2016 Früh."}));
    QCOMPARE(desktop.ModalDialogs.size(), 1);
    const QStringList rows = SqlTest::PlanRows(db);
    // One row from each transfer. The lines below reach them at positions before and before + 1,
    // which relies on PlanRows listing new rows after the old ones.
    QCOMPARE(rows.size(), before + 2);
    // Inserted twice under new, consecutive ids.
    QVERIFY(rows[before].section(u'|', 1) == rows[before + 1].section(u'|', 1));
    // The id is the part before the first "|". The line above compares everything after it, so the
    // two rows agree in all but their ids.
    QVERIFY(rows[before].section(u'|', 0, 0) != rows[before + 1].section(u'|', 0, 0));
}

void tst_MainWindow::connectingToNoDatabaseLeavesNoConnection()
{
    QTemporaryDir dir;
    const QString notADatabase = dir.filePath("Rotaplex.db");
    {
        QFile f(notADatabase);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file of 4096 times "x" exists and has a size but lacks the header of an SQLite file,
        // so it cannot be read as a database. The inner block closes it before the window gets to
        // it.
        f.write(QByteArray(4096, 'x'));
    }
    const QString db = dir.filePath("echt.db");
    SqlTest::CreateSampleDatabase(db);
    WriteMonthFile(dir.path(), "03.2016.rox", {Day("Früh")});

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    // First the real database, then the broken one: the second run starts with an open connection
    // and a chosen user, both of which it must give up.
    desktop.FileAnswers << db << notADatabase;
    desktop.OnModal = PickFirstUser;
    // "No" keeps the database as it was, yet the connection and the user remain, as the check of
    // BenutzerID after the click shows.
    desktop.MessageAnswers << TModalResult::mrNo;
    window.TB_DatabaseClick();
    QCOMPARE(window.BenutzerID(), QStringLiteral("BN000001"));
    desktop.Messages.clear();

    window.TB_DatabaseClick();
    QCOMPARE(desktop.Errors.size(), 1);
    // Just the full stop at the end is checked and not the wording; the whole text is printed if
    // it is missing.
    QVERIFY2(desktop.Errors.first().endsWith(u'.'), qPrintable(desktop.Errors.first()));
    QCOMPARE(desktop.MessageTexts(), QStringList{}); // no confirmation
    QCOMPARE(window.BenutzerID(), QString());
    // The path moves on to the file that was tried, although opening it failed. The earlier
    // database is not taken up again: the user is cleared and the global is null.
    QCOMPARE(DatabaseFile, notADatabase);
    QVERIFY(!window.IsConnected());
    QCOMPARE(PlanConnection, nullptr);
}

void tst_MainWindow::transferErrorKeepsEarlierRows()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);
    const int before = int(SqlTest::PlanRows(db).size());
    // The third row's Schicht is rejected by a rule of the database.
    {
        SqlTest::TRawConnection raw(db);
        // RAISE(ABORT) makes SQLite undo the failing INSERT but not the statements before it, so
        // the trigger by itself leaves the earlier rows in place.
        raw.Exec("CREATE TRIGGER nein BEFORE INSERT ON tab_plan WHEN NEW.Schicht = 'Verboten' "
                 "BEGIN SELECT RAISE(ABORT, 'Schicht verboten'); END;");
    }
    WriteMonthFile(dir.path(), "03.2016.rox",
                   {Day("Früh"), Day("Spät"), Day("Verboten"), Day("Nacht")});

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << dir.path();
    window.TB_FolderClick();
    desktop.Messages.clear();
    desktop.FileAnswers << db;
    desktop.OnModal = PickFirstUser;
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();

    // The question counts all four rows, including the one that will fail. It stays the only
    // message, since an error takes the place of the success text.
    QCOMPARE(desktop.MessageTexts(), QStringList{Confirmation(db, 4, dir.path())});
    QCOMPARE(desktop.Errors.size(), 1);
    QVERIFY2(desktop.Errors.first().contains(QStringLiteral("Schicht verboten")),
             qPrintable(desktop.Errors.first()));
    // "Früh" and "Spät" stay in the database, "Verboten" is refused and "Nacht" is no longer
    // tried: two of four rows. A transfer that rolled back as a whole would leave the old count.
    QCOMPARE(SqlTest::PlanRows(db).size(), before + 2);
    QCOMPARE(SqlTest::IntegrityCheck(db), QStringLiteral("ok"));
}

void tst_MainWindow::closeEndsTheWindowAndTheConnection_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Beenden") << false;
    QTest::newRow("close box") << true;
}

void tst_MainWindow::closeEndsTheWindowAndTheConnection()
{
    QFETCH(bool, closeBox);
    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);
    TScriptedDesktop desktop;
    {
        // The block destroys the window before PlanConnection is checked, so the last line sees
        // the state after the window's end. The desktop lies outside the block because its
        // counters and the window still need it.
        TForm_RpxKonverter window(desktop);
        window.show();
        desktop.FolderAnswers << dir.path();
        window.TB_FolderClick();
        desktop.FileAnswers << db;
        window.TB_DatabaseClick(); // user dialog cancelled
        QVERIFY(window.IsConnected());
        // The help is opened so that there is something to close; the closing is counted on the
        // desktop.
        window.TB_HelpClick();
        if (closeBox)
            window.close();
        else
            window.TB_CloseClick();
        QVERIFY(!window.isVisible());
        // The help window closes with the main window.
        QCOMPARE(desktop.HelpClosings, 1);
    }
    QCOMPARE(PlanConnection, nullptr);
}

void tst_MainWindow::helpAndInformationCommands()
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    window.TB_HelpClick();
    QCOMPARE(desktop.HelpContexts, QList<int>{1000});
    window.TB_InfoClick();
    // Modal dialogs are recorded by class name. No OnModal is set, so nobody answers this one and
    // the command still returns.
    QCOMPARE(desktop.ModalDialogs, QStringList{QStringLiteral("TDLG_Info")});
}

void tst_MainWindow::keysReachTheCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    // Keys and modifiers are stored as ints and turned back into Qt's enums for the key press. The
    // three rows with a letter alone make sure that no shortcut works without Ctrl.
    QTest::newRow("F1: Hilfe") << int(Qt::Key_F1) << 0 << "help";
    QTest::newRow("Ctrl+O: Verzeichnis") << int(Qt::Key_O) << int(Qt::ControlModifier) << "folder";
    QTest::newRow("Ctrl+Q: Beenden") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "close";
    QTest::newRow("Ctrl+D: Datenbank") << int(Qt::Key_D) << int(Qt::ControlModifier) << "database";
    QTest::newRow("Ctrl+I: Information") << int(Qt::Key_I) << int(Qt::ControlModifier) << "info";
    QTest::newRow("O alone: nothing") << int(Qt::Key_O) << 0 << "";
    QTest::newRow("D alone: nothing") << int(Qt::Key_D) << 0 << "";
    QTest::newRow("I alone: nothing") << int(Qt::Key_I) << 0 << "";
}

void tst_MainWindow::keysReachTheCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    window.show();
    window.activateWindow();
    // Qt matches a shortcut only against the active window, so a key sent earlier could be lost
    // and the test would fail for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    desktop.Messages.clear(); // the start-up's, if any
    QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Every effect is compared in every row, not just the expected one, so a key that also sets
    // off a second command fails. An empty command name expects no effect at all.
    QCOMPARE(desktop.HelpContexts, command == u"help" ? QList<int>{1000} : QList<int>{});
    // No folder answer is queued, so the picker opens, is cancelled and leaves only its caption
    // behind.
    QCOMPARE(desktop.FolderCaptions, command == u"folder"
                                         ? QStringList{QStringLiteral("Verzeichnis wählen...")}
                                         : QStringList{});
    QCOMPARE(window.isVisible(), command != u"close");
    QCOMPARE(desktop.HelpClosings, command == u"close" ? 1 : 0);
    // Datenbank without a folder says so and opens no dialog.
    QCOMPARE(desktop.MessageTexts(),
             command == u"database" ? QStringList{ChooseFolderFirstText()} : QStringList{});
    QCOMPARE(desktop.ModalDialogs,
             command == u"info" ? QStringList{QStringLiteral("TDLG_Info")} : QStringList{});
}

void tst_MainWindow::readsGermanNamesWhateverTheSystemLocale()
{
    // ctest runs this under an English system locale, whose dates would read
    // "03.2016" as nothing.
    if (QLocale::system().dateFormat(QLocale::ShortFormat).contains(u'.'))
        QSKIP("needs a system locale without \".\" in its dates, as ctest sets");
    QTemporaryDir folder;
    WriteMonthFile(folder.path(), "03.2016.rox", {Day("Früh"), Day("Spät")});
    // A two-digit year goes through the century window.
    WriteMonthFile(folder.path(), "4.16.rox", {Day("Nacht")});
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << folder.path();
    window.TB_FolderClick();
    // The rows of both files form one list sorted by date: two days of March, then 1 April. A name
    // that was not understood would leave its rows out, and the count in the status would be too
    // small.
    QCOMPARE(Dates(window), (QStringList{"2016-03-01", "2016-03-02", "2016-04-01"}));
    QCOMPARE(window.StatusText(), QStringLiteral("3 Einträge"));
}

// The generated main() creates the QApplication that the windows need. The moc output is included
// after it because the test class is declared in this .cpp.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
