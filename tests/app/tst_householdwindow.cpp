// The whole household from the window: offered at the data folder, paired
// in a dialog, confirmed, written off the UI thread with a cancel until the
// commit, and proved in the result.
#include "HouseholdDialog.h"
#include "HouseholdFixture.h"
#include "MonthFileFixtures.h"
#include "ReadingNotesDialog.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "Unit_SQL_Utils.h"
#include "WriteFaults.h"
#include "texts/ProgramTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

using TestFiles::FileBytes;

namespace {

// How long a write of a few entries may take on a slow, loaded machine; the
// tests wait for events, never for a time.
constexpr int WriteTimeout = 60000;

// A data folder of four user folders beside the sample database (users
// Mustermann BN000001, Größer BN000002, Beispiel BN000003); „Otto“ pairs
// with nobody.
struct THouseholdSetUp : TestFiles::THouseholdFixture
{
    THouseholdSetUp()
    {
        AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 4);
        AddFolder(QStringLiteral("Mustermann"), QStringLiteral("M"), 3);
        AddFolder(QStringLiteral("Otto"), QStringLiteral("O"), 2);
    }

    QStringList Rows(const QString &benutzerId) const
    {
        return SqlTest::TRawConnection(Database).Rows(
            QStringLiteral("SELECT Bemerkung FROM tab_plan WHERE Benutzer_ID = '%1' AND"
                           " Jahr = 2016 ORDER BY rowid")
                .arg(benutzerId));
    }
};

int RowOf(const THouseholdDialog &dialog, const QString &folder)
{
    for (int row = 0; row < dialog.Table()->rowCount(); ++row) {
        if (dialog.Table()->item(row, THouseholdDialog::FolderColumn)->text() == folder)
            return row;
    }
    return -1;
}

// In the dialog: Otto left out, then „Übertragen“.
bool LeaveOttoOut(QDialog &shown)
{
    auto &dialog = static_cast<THouseholdDialog &>(shown);
    QComboBox *otto = dialog.Choice(RowOf(dialog, QStringLiteral("Otto")));
    otto->setCurrentIndex(otto->findText(THouseholdDialog::LeaveOutText()));
    if (!dialog.TransferButton()->isEnabled())
        return false;
    dialog.TransferButton()->click();
    return dialog.result() == QDialog::Accepted;
}

// „Kaputt“, a folder whose file stops at a day line of one field, and a
// month missing in Beispiel's files: a reading error and a reading note.
void AddFaults(const THouseholdSetUp &setUp)
{
    setUp.AddFolder(QStringLiteral("Kaputt"), QStringLiteral("K"), 1);
    TestFiles::Write(QDir(setUp.Data).filePath(QStringLiteral("Kaputt/06.2016.rox")),
                     TestFiles::MonthText({QStringLiteral("0,\"Früh\"")}).toUtf8());
    TestFiles::WriteMonthFile(QDir(setUp.Data).filePath(QStringLiteral("Beispiel")),
                              QStringLiteral("07.2016.rox"),
                              {TestFiles::Day(QStringLiteral("Früh"))});
}

// The folders of the set-up as the window reads them, paired by name.
QList<THouseholdFolder> PairedFolders(const THouseholdSetUp &setUp)
{
    QList<THouseholdFolder> folders;
    for (const auto &[name, id] :
         {std::pair{QStringLiteral("Beispiel"), QStringLiteral("BN000003")},
          std::pair{QStringLiteral("Mustermann"), QStringLiteral("BN000001")}}) {
        THouseholdFolder folder;
        folder.Folder = name;
        folder.Entries = std::make_shared<const TFolderEntries>(
            ReadFolderEntries(QDir(setUp.Data).filePath(name), GermanRegionalSettings()));
        folder.Paired = TBenutzer{id, name};
        folders << folder;
    }
    return folders;
}

// The width a cell's text takes in `table`, with the margins the view draws
// around it.
int TextWidth(const QTableWidget &table, const QString &text)
{
    const int margin =
        table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    return table.fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// The keys pressed in the notes' dialog, however it was opened: its lines.
QStringList NotesShown(QDialog &dialog)
{
    QStringList lines;
    if (auto *notes = qobject_cast<TReadingNotesDialog *>(&dialog)) {
        for (int row = 0; row < notes->NotesList()->count(); ++row)
            lines << notes->NotesList()->item(row)->text();
    }
    return lines;
}

// Picks the data folder and says yes to the offer and to the database.
void StartHousehold(TForm_RpxKonverter &window, TScriptedDesktop &desktop,
                    const THouseholdSetUp &setUp, const QList<TModalResult> &answers)
{
    desktop.FolderAnswers << setUp.Data;
    desktop.FileAnswers << setUp.Database;
    desktop.MessageAnswers << TModalResult::mrYes << answers;
    window.TB_FolderClick();
}

// The household's progress dialog while it shows.
QProgressDialog *ShownProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *progress = qobject_cast<QProgressDialog *>(widget);
        if (progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

// The rollback journal SQLite keeps beside `database` while a transaction
// has changed pages, named as the file system names it.
QString JournalOf(const QString &database)
{
    return QFileInfo(database).canonicalFilePath() + QStringLiteral("-journal");
}

// Calls `gone` once, when `widget` hides or is destroyed: the moment it
// stops blocking anything.
class TGoneWatch : public QObject
{
public:
    TGoneWatch(QWidget *widget, std::function<void()> gone) : FGone(std::move(gone))
    {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, [this] { Once(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            Once();
        return QObject::eventFilter(watched, event);
    }

private:
    void Once()
    {
        if (const std::function<void()> gone = std::exchange(FGone, {}))
            gone();
    }

    std::function<void()> FGone;
};

// How a person asks the write to stop.
enum class TStop
{
    Button,
    Escape,
    ClosingTheDialog,
};

void Stop(QProgressDialog &progress, TStop how)
{
    switch (how) {
    case TStop::Button:
        progress.findChild<QPushButton *>()->click();
        break;
    case TStop::Escape:
        QTest::keyClick(&progress, Qt::Key_Escape);
        break;
    case TStop::ClosingTheDialog:
        progress.close();
        break;
    }
}

// What the window showed while the engine was held after the stop.
struct TWhileHeld
{
    bool Shown = false;
    QString Label;
    bool Modal = false;
    bool WindowShown = false;
};

// Drives a household write whose engine waits on the disk at its first
// row, with the write lock held: once the progress shows, `act` runs; a
// tick later, the engine still held, `look` runs, then the disk goes on.
// Works the same whether the click that starts the write returns at once or
// only after the write.
class THeldWrite
{
public:
    THeldWrite(const QString &database, std::function<void()> act, std::function<void()> look)
        : FAct(std::move(act)), FLook(std::move(look))
    {
        RpxHoldWritesTo(QFile::encodeName(JournalOf(database)).constData());
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this] { Step(); });
        FPoll.start();
    }
    ~THeldWrite() { RpxReleaseWrites(); }

    THeldWrite(const THeldWrite &) = delete;
    THeldWrite &operator=(const THeldWrite &) = delete;

    bool Released() const { return FStep == 2; }
    QPointer<QProgressDialog> Progress;

private:
    void Step()
    {
        if (FStep == 0) {
            Progress = ShownProgress();
            if (!Progress || RpxHeldWrites() == 0)
                return;
            FStep = 1;
            FAct();
        } else if (FStep == 1) {
            FLook();
            FStep = 2;
            RpxReleaseWrites();
            FPoll.stop();
        }
    }

    std::function<void()> FAct;
    std::function<void()> FLook;
    QTimer FPoll;
    int FStep = 0;
};

} // namespace

class tst_HouseholdWindow : public QObject
{
    Q_OBJECT
private slots:
    void theDataFolderOffersTheHousehold();
    void noKeepsTheSingleFolder();
    void theDialogPairsAndCounts();
    void aSecondRunAsksForTheMissingOnes();
    void aMonthFromTwoFilesMakesNeinTheDefault();
    void aCancelDuringTheWriteKeepsNothing();
    void countsFitTheirColumns_data();
    void countsFitTheirColumns();
    void theDialogShowsItsWholeTableWhereTheScreenHasRoom();
    void aCutNoteShowsWholeAsTooltipAndToAScreenReader_data();
    void aCutNoteShowsWholeAsTooltipAndToAScreenReader();
    void notesKeyInTheDialogListsCausesAndErrors();
    void notesKeyInTheConfirmationListsTheHouseholdsNotes();
    void aStopKeepsTheWindowBlockedUntilTheEngineLetsGo_data();
    void aStopKeepsTheWindowBlockedUntilTheEngineLetsGo();
    void aQuitDuringTheWriteCancelsAndWaitsForTheEngine();
    void anErrorOfTheWriteIsShownAsACommandsError();
};

void tst_HouseholdWindow::theDataFolderOffersTheHousehold()
{
    THouseholdSetUp setUp;
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    QStringList dialogs;
    desktop.OnModal = [&dialogs](QDialog &dialog) {
        dialogs << dialog.windowTitle();
        return LeaveOttoOut(dialog);
    };
    StartHousehold(window, desktop, setUp, {TModalResult::mrYes});
    QTRY_VERIFY_WITH_TIMEOUT(!ShownProgress(), WriteTimeout);

    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(dialogs, QStringList{QStringLiteral("Alle Benutzer übertragen")});
    QCOMPARE(desktop.Messages.size(), 3);
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("Der Ordner „Daten“ enthält keine Monatsdateien, aber die Ordner von "
                            "3 Benutzern (Beispiel, Mustermann, Otto). Alle zusammen übertragen?"));
    QCOMPARE(desktop.Messages[0].Buttons, TMsgDlgButtons::mbYesNo);
    // The database picker as „Datenbank“ opens it.
    QCOMPARE(desktop.FileRequests.size(), 1);
    QVERIFY(desktop.FileRequests.first().startsWith(u"Rotaplex 4 Datenbank wählen|"));
    // The confirmation names the database, the users and the entries.
    const QString question = desktop.Messages[1].Text;
    QVERIFY2(question.startsWith(TransferConfirmationText()), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("Ziel: %1 – 7 Einträge aus 2 Ordnern für 2 Benutzer.")
                                   .arg(setUp.Database)),
             qPrintable(question));
    QCOMPARE(desktop.Messages[1].Buttons, TMsgDlgButtons::mbYesNo);
    // The result: a line a folder, each with its proof.
    QCOMPARE(desktop.Messages[2].Type, TMsgDlgType::mtInformation);
    QCOMPARE(desktop.Messages[2].Text,
             TransferDoneText() +
                 QStringLiteral("\r\nBeispiel: 4 Einträge für „Beispiel“ (BN000003) eingefügt, 0 "
                                "ausgelassen. Geprüft: jeder Eintrag der Liste steht in der "
                                "Datenbank.\r\nMustermann: 3 Einträge für „Mustermann“ (BN000001) "
                                "eingefügt, 0 ausgelassen. Geprüft: jeder Eintrag der Liste steht "
                                "in der Datenbank."));
    QCOMPARE(setUp.Rows(QStringLiteral("BN000003")), (QStringList{"B 1", "B 2", "B 3", "B 4"}));
    QCOMPARE(setUp.Rows(QStringLiteral("BN000001")), (QStringList{"M 1", "M 2", "M 3"}));
}

void tst_HouseholdWindow::noKeepsTheSingleFolder()
{
    THouseholdSetUp setUp;
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.FolderAnswers << setUp.Data;
    desktop.MessageAnswers << TModalResult::mrNo;
    window.TB_FolderClick();
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.FileRequests, QStringList());
    QCOMPARE(window.StatusText(), QStringLiteral("Keine Daten vorhanden"));
    QVERIFY(window.UserLabelText().startsWith(setUp.Data));
}

void tst_HouseholdWindow::theDialogPairsAndCounts()
{
    THouseholdSetUp setUp;
    // Beispiel has one of its entries already.
    SqlTest::TRawConnection(setUp.Database)
        .Exec(QStringLiteral(
            "INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
            " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) VALUES ('PL900000',"
            " 'BN000003', 2016, 5, 1, 'Früh', '06:00-14:00', '', '0:30', 'Station 3', '7,5',"
            " 'B 1')"));
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    bool checked = false;
    desktop.OnModal = [&checked](QDialog &shown) {
        auto &dialog = static_cast<THouseholdDialog &>(shown);
        QTableWidget *table = dialog.Table();
        [&] {
            QCOMPARE(table->accessibleName(), QStringLiteral("Ordner und Benutzer"));
            QCOMPARE(table->rowCount(), 3);
            const int otto = RowOf(dialog, QStringLiteral("Otto"));
            const int beispiel = RowOf(dialog, QStringLiteral("Beispiel"));
            QCOMPARE(dialog.Choice(otto)->currentText(), THouseholdDialog::ChooseText());
            QCOMPARE(dialog.Choice(otto)->accessibleName(), QStringLiteral("Otto"));
            QVERIFY(!dialog.TransferButton()->isEnabled());
            QCOMPARE(table->item(beispiel, THouseholdDialog::EntriesColumn)->text(), "4");
            QCOMPARE(table->item(beispiel, THouseholdDialog::PresentColumn)->text(), "1");
            QCOMPARE(table->item(beispiel, THouseholdDialog::NewColumn)->text(), "3");
            const auto *summary = dialog.findChild<QLabel *>(QStringLiteral("Label_Summary"));
            QVERIFY(summary);
            QCOMPARE(summary->text(),
                     QStringLiteral("2 Ordner an 2 Benutzer: 7 Einträge, davon schon vorhanden: "
                                    "1. Wählen Sie für jeden Ordner einen Benutzer oder „%1“.")
                         .arg(THouseholdDialog::LeaveOutText()));
            // Otto's entries to Beispiel too: said on the row, and counted
            // as present where Beispiel's own folder brings them.
            dialog.Choice(otto)->setCurrentIndex(
                dialog.Choice(otto)->findText(QStringLiteral("Beispiel (BN000003)")));
            QVERIFY(dialog.TransferButton()->isEnabled());
            // Two folders to one user count that user once.
            QVERIFY2(summary->text().startsWith(
                         QStringLiteral("3 Ordner an 2 Benutzer: 9 Einträge, davon schon")),
                     qPrintable(summary->text()));
            QVERIFY2(!summary->text().contains(QStringLiteral("Wählen Sie")),
                     qPrintable(summary->text()));
            QVERIFY2(table->item(otto, THouseholdDialog::NotesColumn)
                         ->text()
                         .contains(QStringLiteral("auch „Beispiel“")),
                     qPrintable(table->item(otto, THouseholdDialog::NotesColumn)->text()));
            checked = true;
        }();
        return false;
    };
    StartHousehold(window, desktop, setUp, {});
    QVERIFY(checked);
    // Abbrechen writes nothing.
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(setUp.Rows(QStringLiteral("BN000001")), QStringList());
}

void tst_HouseholdWindow::aSecondRunAsksForTheMissingOnes()
{
    THouseholdSetUp setUp;
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.OnModal = LeaveOttoOut;
    StartHousehold(window, desktop, setUp, {TModalResult::mrYes});
    QTRY_VERIFY_WITH_TIMEOUT(!ShownProgress(), WriteTimeout);
    desktop.Messages.clear();
    StartHousehold(window, desktop, setUp, {TModalResult::mrMissing});
    QTRY_VERIFY_WITH_TIMEOUT(!ShownProgress(), WriteTimeout);
    QCOMPARE(desktop.Messages.size(), 3);
    QCOMPARE(desktop.Messages[1].Buttons, TMsgDlgButtons::mbMissingAllNo);
    QVERIFY(desktop.Messages[2].Text.contains(
        QStringLiteral("Für „Beispiel“ (BN000003) wurde kein Eintrag eingefügt, 4 ausgelassen. "
                       "Geprüft: jeder Eintrag der Liste steht in der Datenbank.")));
    QCOMPARE(setUp.Rows(QStringLiteral("BN000003")), (QStringList{"B 1", "B 2", "B 3", "B 4"}));
}

void tst_HouseholdWindow::aMonthFromTwoFilesMakesNeinTheDefault()
{
    THouseholdSetUp setUp;
    QVERIFY(QFile::copy(QDir(setUp.Data).filePath(QStringLiteral("Beispiel/05.2016.rox")),
                        QDir(setUp.Data).filePath(QStringLiteral("Beispiel/5.2016.rox"))));
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.OnModal = LeaveOttoOut;
    StartHousehold(window, desktop, setUp, {TModalResult::mrNo});
    QCOMPARE(desktop.Messages.size(), 2);
    QVERIFY2(desktop.Messages[1].Text.contains(
                 QStringLiteral("Beispiel: Die Tage von 05.2016 stehen zweimal in der Liste")),
             qPrintable(desktop.Messages[1].Text));
    QCOMPARE(desktop.Messages[1].Buttons, TMsgDlgButtons::mbYesNoDefaultNo);
    QCOMPARE(setUp.Rows(QStringLiteral("BN000003")), QStringList());
}

void tst_HouseholdWindow::aCancelDuringTheWriteKeepsNothing()
{
    THouseholdSetUp setUp;
    const QByteArray before = FileBytes(setUp.Database);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.OnModal = LeaveOttoOut;
    // Another program holds the write lock while the progress shows; the
    // user cancels, then the lock is let go: the engine's next question
    // finds the cancel.
    SqlTest::TRawConnection other(setUp.Database);
    bool cancelled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            if (progress && progress->isVisible() && !cancelled) {
                // As the user does: the dialog's button.
                progress->findChild<QPushButton *>()->click();
                cancelled = true;
                other.Exec(QStringLiteral("ROLLBACK"));
            }
        }
    });
    other.Exec(QStringLiteral("BEGIN IMMEDIATE"));
    poll.start();
    StartHousehold(window, desktop, setUp, {TModalResult::mrYes});
    QTRY_VERIFY_WITH_TIMEOUT(cancelled, WriteTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!ShownProgress(), WriteTimeout);
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(desktop.Messages.last().Text,
             QStringLiteral("Abgebrochen. Es wurde nichts übertragen."));
    QCOMPARE(FileBytes(setUp.Database), before);
}

void tst_HouseholdWindow::aStopKeepsTheWindowBlockedUntilTheEngineLetsGo_data()
{
    QTest::addColumn<TStop>("how");

    QTest::newRow("the button „Abbrechen“") << TStop::Button;
    QTest::newRow("Escape") << TStop::Escape;
    QTest::newRow("closing the dialog") << TStop::ClosingTheDialog;
}

void tst_HouseholdWindow::aStopKeepsTheWindowBlockedUntilTheEngineLetsGo()
{
    QFETCH(TStop, how);

    THouseholdSetUp setUp;
    const QByteArray before = FileBytes(setUp.Database);
    const QString journal = JournalOf(setUp.Database);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.OnModal = LeaveOttoOut;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Whether the engine still had its transaction open when the dialog
    // went: until then the window must stay blocked.
    std::optional<bool> journalWhenGone;
    std::unique_ptr<TGoneWatch> gone;
    TWhileHeld held;
    THeldWrite write(
        setUp.Database,
        [&] {
            gone = std::make_unique<TGoneWatch>(write.Progress,
                                                [&] { journalWhenGone = QFile::exists(journal); });
            Stop(*write.Progress, how);
        },
        [&] {
            held.Shown = write.Progress && write.Progress->isVisible();
            held.Label = write.Progress ? write.Progress->labelText() : QString();
            // The dialog in front of the window, blocking its toolbar and
            // keys.
            held.Modal = write.Progress && QApplication::activeModalWidget() == write.Progress &&
                         write.Progress->parentWidget() == &window;
        });
    StartHousehold(window, desktop, setUp, {TModalResult::mrYes});
    QTRY_VERIFY_WITH_TIMEOUT(write.Released(), WriteTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!ShownProgress(), WriteTimeout);

    QVERIFY2(held.Shown, "the progress dialog went before the engine ended");
    QCOMPARE(held.Label, QStringLiteral("Wird abgebrochen …"));
    QVERIFY2(held.Modal, "the window was not blocked while the engine ran");
    QVERIFY(journalWhenGone.has_value());
    QVERIFY2(!*journalWhenGone, "the dialog went while the engine's transaction was open");
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(desktop.Messages.size(), 3);
    QCOMPARE(desktop.Messages.last().Text,
             QStringLiteral("Abgebrochen. Es wurde nichts übertragen."));
    QCOMPARE(FileBytes(setUp.Database), before);
    QVERIFY(!QFile::exists(journal));
}

void tst_HouseholdWindow::aQuitDuringTheWriteCancelsAndWaitsForTheEngine()
{
    THouseholdSetUp setUp;
    const QByteArray before = FileBytes(setUp.Database);
    const QString journal = JournalOf(setUp.Database);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.OnModal = LeaveOttoOut;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The program ends when its last window has closed: the moment the
    // window hides.
    std::optional<bool> journalAtTheEnd;
    const TGoneWatch end(&window, [&] { journalAtTheEnd = QFile::exists(journal); });
    bool closedAtOnce = true;
    TWhileHeld held;
    THeldWrite write(
        setUp.Database, [&] { closedAtOnce = window.close(); },
        [&] {
            held.WindowShown = window.isVisible();
            held.Shown = write.Progress && write.Progress->isVisible();
            held.Label = write.Progress ? write.Progress->labelText() : QString();
        });
    StartHousehold(window, desktop, setUp, {TModalResult::mrYes});
    QTRY_VERIFY_WITH_TIMEOUT(write.Released(), WriteTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), WriteTimeout);

    QVERIFY2(!closedAtOnce, "the window closed while the engine ran");
    QVERIFY(held.WindowShown);
    QVERIFY(held.Shown);
    QCOMPARE(held.Label, QStringLiteral("Wird abgebrochen …"));
    QVERIFY(journalAtTheEnd.has_value());
    QVERIFY2(!*journalAtTheEnd, "the program ended while the engine's transaction was open");
    // Nothing was written, and nothing more is said than the offer and the
    // confirmation: the person asked to quit.
    QCOMPARE(FileBytes(setUp.Database), before);
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(desktop.Messages.size(), 2);
    QCOMPARE(desktop.HelpClosings, 1);
}

void tst_HouseholdWindow::anErrorOfTheWriteIsShownAsACommandsError()
{
    THouseholdSetUp setUp;
    const QByteArray before = FileBytes(setUp.Database);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    desktop.OnModal = LeaveOttoOut;
    // The disk fails at the first row: the engine's error ends the write
    // after the command that started it has returned.
    RpxFailWritesTo(QFile::encodeName(JournalOf(setUp.Database)).constData());
    const auto healed = qScopeGuard([] { RpxFailWritesTo(nullptr); });
    StartHousehold(window, desktop, setUp, {TModalResult::mrYes});
    QTRY_VERIFY_WITH_TIMEOUT(!ShownProgress(), WriteTimeout);

    // In the application's error box, as any command's error, and no
    // result besides.
    QCOMPARE(desktop.Errors.size(), 1);
    QVERIFY2(desktop.Errors.first().contains(u"disk I/O error"),
             qPrintable(desktop.Errors.first()));
    QCOMPARE(desktop.Messages.size(), 2);
    QCOMPARE(FileBytes(setUp.Database), before);
}

void tst_HouseholdWindow::countsFitTheirColumns_data()
{
    QTest::addColumn<int>("count");
    for (int count : {7, 937, 1761, 99999, 999999})
        QTest::addRow("%d", count) << count;
}

void tst_HouseholdWindow::countsFitTheirColumns()
{
    QFETCH(int, count);
    THouseholdSetUp setUp;
    const QList<THouseholdFolder> folders = PairedFolders(setUp);
    // Beispiel's user has `count` of its entries and gets `count` new ones;
    // Mustermann's has one and gets two.
    const auto counted = [count](const QList<TFolderPair> &pairs,
                                 const QList<const TFolderEntries *> &) {
        QList<TFolderPlan> plan;
        for (const TFolderPair &pair : pairs)
            plan.append(pair.Folder == u"Beispiel" ? TFolderPlan{pair, 2 * qsizetype(count), count}
                                                   : TFolderPlan{pair, 3, 1});
        return plan;
    };
    TScriptedDesktop desktop;
    THouseholdDialog dialog(desktop, folders,
                            {{"BN000001", "Mustermann"}, {"BN000003", "Beispiel"}}, counted);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QTableWidget *table = dialog.Table();
    const int beispiel = RowOf(dialog, QStringLiteral("Beispiel"));
    QCOMPARE(table->item(beispiel, THouseholdDialog::NewColumn)->text(), QString::number(count));
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column : {THouseholdDialog::PresentColumn, THouseholdDialog::NewColumn}) {
            const QTableWidgetItem *cell = table->item(row, column);
            const int needed = TextWidth(*table, cell->text());
            const int width = table->visualRect(table->model()->index(row, column)).width();
            QVERIFY2(needed <= width, qPrintable(QStringLiteral("„%1“ needs %2 pixels, has %3")
                                                     .arg(cell->text())
                                                     .arg(needed)
                                                     .arg(width)));
        }
    }
}

void tst_HouseholdWindow::theDialogShowsItsWholeTableWhereTheScreenHasRoom()
{
    THouseholdSetUp setUp;
    const QList<THouseholdFolder> folders = PairedFolders(setUp);
    TSqliteDatabase connection(setUp.Database);
    TScriptedDesktop desktop;
    THouseholdDialog dialog(desktop, folders, ReadUsers(connection), connection);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    if (screen.width() < 800 || screen.height() < 600)
        QSKIP("The screen has no room for the whole table at this scale.");
    QVERIFY2(
        dialog.frameGeometry().width() <= screen.width(),
        qPrintable(
            QStringLiteral("%1 of %2").arg(dialog.frameGeometry().width()).arg(screen.width())));
    // Two rows and their notes fit an 800 pixels' screen: nothing to scroll,
    // no column cut.
    QTableWidget *table = dialog.Table();
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QVERIFY(!table->verticalScrollBar()->isVisible());
    for (int column = 0; column < THouseholdDialog::ColumnCount; ++column)
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString text = table->item(row, column)->text();
            QVERIFY2(TextWidth(*table, text) <=
                         table->visualRect(table->model()->index(row, column)).width(),
                     qPrintable(text));
        }
}

void tst_HouseholdWindow::aCutNoteShowsWholeAsTooltipAndToAScreenReader_data()
{
    QTest::addColumn<QString>("folder");
    // What the whole note says beyond what the cell shows.
    QTest::addColumn<QStringList>("whole");
    // Whether the cell's text is longer than its column.
    QTest::addColumn<bool>("cut");
    QTest::newRow("pairing cause")
        << QStringLiteral("Otto")
        << QStringList{QStringLiteral(
               "Der Ordner „Otto“ gehört zu keinem Benutzer: Keiner heißt so.")}
        << true;
    QTest::newRow("reading error")
        << QStringLiteral("Kaputt")
        << QStringList{QStringLiteral("06.2016.rox"), QStringLiteral("Die Zeile hat nur 2 Felder")}
        << false;
}

void tst_HouseholdWindow::aCutNoteShowsWholeAsTooltipAndToAScreenReader()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, whole);
    QFETCH(bool, cut);
    THouseholdSetUp setUp;
    AddFaults(setUp);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    bool checked = false;
    desktop.OnModal = [&](QDialog &shown) {
        auto &dialog = static_cast<THouseholdDialog &>(shown);
        [&] {
            // Narrowed by the user: the notes are cut.
            dialog.show();
            dialog.resize(320, 300);
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTableWidget *table = dialog.Table();
            const int row = RowOf(dialog, folder);
            QVERIFY(row >= 0);
            const QTableWidgetItem *cell = table->item(row, THouseholdDialog::NotesColumn);
            // The pairing cause is longer than the column; the error's cell
            // has its first line, its cause below it.
            if (cut)
                QTRY_VERIFY2(TextWidth(*table, cell->text()) >
                                 table->visualRect(table->indexFromItem(cell)).width(),
                             qPrintable(cell->text()));
            else
                QVERIFY2(!cell->text().contains(whole.last()), qPrintable(cell->text()));
            const QString tip = cell->data(Qt::ToolTipRole).toString();
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(table);
            QVERIFY(reader && reader->tableInterface());
            QAccessibleInterface *readerCell =
                reader->tableInterface()->cellAt(row, THouseholdDialog::NotesColumn);
            QVERIFY(readerCell);
            const QString heard = readerCell->text(QAccessible::Name);
            for (const QString &part : QStringList{cell->text()} + whole) {
                QVERIFY2(tip.contains(part), qPrintable(tip + QStringLiteral(" lacks ") + part));
                QVERIFY2(heard.contains(part),
                         qPrintable(heard + QStringLiteral(" lacks ") + part));
            }
            checked = true;
        }();
        return false;
    };
    StartHousehold(window, desktop, setUp, {});
    QVERIFY(checked);
}

void tst_HouseholdWindow::notesKeyInTheDialogListsCausesAndErrors()
{
    THouseholdSetUp setUp;
    AddFaults(setUp);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QStringList notes;
    desktop.OnModal = [&](QDialog &shown) {
        if (shown.objectName() != u"HouseholdDialog") {
            notes = NotesShown(shown);
            return false;
        }
        shown.show();
        shown.activateWindow();
        if (QTest::qWaitForWindowActive(&shown))
            QTest::keyClick(&shown, Qt::Key_H, Qt::ControlModifier);
        return false;
    };
    StartHousehold(window, desktop, setUp, {});
    QCOMPARE(desktop.ModalDialogs, (QStringList{QStringLiteral("HouseholdDialog"),
                                                QStringLiteral("ReadingNotesDialog")}));
    const QString all = notes.join(u'\n');
    // Each with its folder: the reader's note, why a folder pairs with
    // nobody, and why one cannot be read, in all its lines.
    QCOMPARE(notes.size(), 3);
    QVERIFY2(notes.filter(QRegularExpression(QStringLiteral("^Beispiel: .*06\\.2016"))).size() == 1,
             qPrintable(all));
    QVERIFY2(notes.contains(QStringLiteral(
                 "Otto: Der Ordner „Otto“ gehört zu keinem Benutzer: Keiner heißt so.")),
             qPrintable(all));
    QVERIFY2(notes.filter(QRegularExpression(QStringLiteral("^Kaputt: .*06\\.2016\\.rox.*Die Zeile "
                                                            "hat nur 2 Felder")))
                     .size() == 1,
             qPrintable(all));
}

void tst_HouseholdWindow::notesKeyInTheConfirmationListsTheHouseholdsNotes()
{
    THouseholdSetUp setUp;
    AddFaults(setUp);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.Messages.clear(); // the missing help file
    // Listed first on its own, Beispiel leaves the window notes of its own.
    desktop.FolderAnswers << QDir(setUp.Data).filePath(QStringLiteral("Beispiel"));
    window.TB_FolderClick();
    QVERIFY2(window.StatusText().contains(NoteCountText(1)), qPrintable(window.StatusText()));

    QStringList notes;
    bool pressed = false;
    desktop.OnModal = [&](QDialog &shown) {
        if (shown.objectName() == u"HouseholdDialog") {
            auto &dialog = static_cast<THouseholdDialog &>(shown);
            QComboBox *kaputt = dialog.Choice(RowOf(dialog, QStringLiteral("Kaputt")));
            kaputt->setCurrentIndex(kaputt->findText(THouseholdDialog::LeaveOutText()));
            return LeaveOttoOut(shown);
        }
        notes = NotesShown(shown);
        return false;
    };
    desktop.OnMessage = [&](QWidget *owner, const QString &text) {
        if (text.contains(u"Strg+H zeigt sie"))
            pressed =
                TScriptedDesktop::PressInMessageBox(owner, QKeySequence(Qt::CTRL | Qt::Key_H));
    };
    StartHousehold(window, desktop, setUp, {TModalResult::mrNo});
    QCOMPARE(desktop.Messages.size(), 2);
    QVERIFY2(desktop.Messages[1].Text.contains(ReadingNotesText(1)),
             qPrintable(desktop.Messages[1].Text));
    QVERIFY(pressed);
    // The household's note, with its folder, not the listed folder's own.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().startsWith(u"Beispiel: "), qPrintable(notes.first()));
    QVERIFY2(notes.first().contains(u"06.2016"), qPrintable(notes.first()));
    QCOMPARE(setUp.Rows(QStringLiteral("BN000003")), QStringList());
}

QTEST_MAIN(tst_HouseholdWindow)
#include "tst_householdwindow.moc"
