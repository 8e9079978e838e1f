// The whole household from the window: offered at the data folder, paired
// in a dialog, confirmed, written off the UI thread with a cancel until the
// commit, and proved in the result.
#include "HouseholdDialog.h"
#include "HouseholdFixture.h"
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "texts/ProgramTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using TestFiles::FileBytes;

namespace {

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

// Picks the data folder and says yes to the offer and to the database.
void StartHousehold(TForm_RpxKonverter &window, TScriptedDesktop &desktop,
                    const THouseholdSetUp &setUp, const QList<TModalResult> &answers)
{
    desktop.FolderAnswers << setUp.Data;
    desktop.FileAnswers << setUp.Database;
    desktop.MessageAnswers << TModalResult::mrYes << answers;
    window.TB_FolderClick();
}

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
    desktop.Messages.clear();
    StartHousehold(window, desktop, setUp, {TModalResult::mrMissing});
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
    QVERIFY(cancelled);
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(desktop.Messages.last().Text,
             QStringLiteral("Abgebrochen. Es wurde nichts übertragen."));
    QCOMPARE(FileBytes(setUp.Database), before);
}

QTEST_MAIN(tst_HouseholdWindow)
#include "tst_householdwindow.moc"
