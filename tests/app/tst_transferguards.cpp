// The window's guards against a migration's usual mistakes: a second
// transfer of entries the user has already, a transfer of an incomplete
// list, and the reader's notes on what it passed over.
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"

#include "ProgramTexts.h"
#include "Unit_RpxKonverter.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// A user folder of four entries in May 2016 and the sample database beside it.
struct TSetUp
{
    QTemporaryDir Dir;
    QString Database;

    TSetUp()
    {
        QDir(Dir.path()).mkdir(QStringLiteral("Erika"));
        QStringList days;
        for (int day = 1; day <= 4; ++day)
            days << TestFiles::Day(QStringLiteral("Früh"), QStringLiteral("Tag %1").arg(day));
        TestFiles::WriteMonthFile(Folder(), QStringLiteral("05.2016.rox"), days);
        Database = Dir.filePath(QStringLiteral("Rotaplex.db"));
        SqlTest::CreateSampleDatabase(Database);
    }

    QString Folder() const { return Dir.filePath(QStringLiteral("Erika")); }

    // The plan rows of the first user (Mustermann) on the folder's days.
    QStringList Rows() const
    {
        SqlTest::TRawConnection raw(Database);
        return raw.Rows(QStringLiteral("SELECT Bemerkung FROM tab_plan WHERE Benutzer_ID ="
                                       " 'BN000001' AND Jahr = 2016 ORDER BY rowid"));
    }
};

bool PickFirstUser(QDialog &dialog)
{
    dialog.findChild<QListWidget *>("ListBox_Benutzer")->setCurrentRow(0);
    dialog.findChild<QPushButton *>("Button_OK")->click();
    return dialog.result() == QDialog::Accepted;
}

// Lists the folder, then runs "Datenbank" on the database with the first
// user, answering the confirmation with `answer`.
void Transfer(TForm_RpxKonverter &window, TScriptedDesktop &desktop, const TSetUp &setUp,
              TModalResult answer)
{
    desktop.FolderAnswers << setUp.Folder();
    window.TB_FolderClick();
    desktop.Messages.clear();
    desktop.FileAnswers << setUp.Database;
    desktop.OnModal = PickFirstUser;
    desktop.MessageAnswers << answer;
    window.TB_DatabaseClick();
}

QString Confirmation(const QString &added)
{
    return added.isEmpty() ? TransferConfirmationText()
                           : TransferConfirmationText() + QStringLiteral("\r\n\r\n") + added;
}

} // namespace

Q_DECLARE_METATYPE(TModalResult)
Q_DECLARE_METATYPE(TMsgDlgButtons)

class tst_TransferGuards : public QObject
{
    Q_OBJECT
private slots:
    void secondTransfer_data();
    void secondTransfer();
    void incompleteList();
    void notesInTheStatusBar();
};

void tst_TransferGuards::secondTransfer_data()
{
    QTest::addColumn<int>("present"); // of the four entries, before
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<QStringList>("rows"); // Bemerkung of the user's rows, after
    QTest::addColumn<QString>("result");   // the message after the transfer

    const QStringList four{"Tag 1", "Tag 2", "Tag 3", "Tag 4"};
    const QString done = TransferDoneText();
    QTest::newRow("none present: the plain question, Ja transfers")
        << 0 << TModalResult::mrYes << four << done;
    QTest::newRow("all present, Nur fehlende: nothing inserted")
        << 4 << TModalResult::mrMissing << four
        << done + "\r\nEingefügt: 0, ausgelassen (schon vorhanden): 4";
    QTest::newRow("two present, Nur fehlende: the other two")
        << 2 << TModalResult::mrMissing << QStringList{"Tag 1", "Tag 2", "Tag 3", "Tag 4"}
        << done + "\r\nEingefügt: 2, ausgelassen (schon vorhanden): 2";
    QTest::newRow("all present, Alle: everything again")
        << 4 << TModalResult::mrAll << four + four
        << done + "\r\nEingefügt: 4, ausgelassen (schon vorhanden): 0";
    QTest::newRow("all present, Nein: nothing") << 4 << TModalResult::mrNo << four << QString();
}

void tst_TransferGuards::secondTransfer()
{
    QFETCH(int, present);
    QFETCH(TModalResult, answer);
    QFETCH(QStringList, rows);
    QFETCH(QString, result);

    TSetUp setUp;
    if (present > 0) {
        // The first `present` entries as a first transfer would have left them.
        TScriptedDesktop desktop;
        TForm_RpxKonverter window(desktop);
        Transfer(window, desktop, setUp, TModalResult::mrYes);
        SqlTest::TRawConnection(setUp.Database)
            .Exec(
                QStringLiteral("DELETE FROM tab_plan WHERE Jahr = 2016 AND Tag > %1").arg(present));
    }
    QCOMPARE(setUp.Rows().size(), present);

    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    Transfer(window, desktop, setUp, answer);

    QVERIFY(!desktop.Messages.isEmpty());
    const TScriptedDesktop::TMessage &question = desktop.Messages.first();
    QCOMPARE(question.Text,
             Confirmation(present == 0 ? QString()
                                       : QStringLiteral("„Mustermann“ hat %1 von 4 Einträgen "
                                                        "schon in der Datenbank.")
                                             .arg(present)));
    QCOMPARE(question.Buttons,
             present == 0 ? TMsgDlgButtons::mbYesNo : TMsgDlgButtons::mbMissingAllNo);
    QCOMPARE(desktop.Messages.size(), result.isEmpty() ? 1 : 2);
    if (!result.isEmpty())
        QCOMPARE(desktop.Messages.last().Text, result);
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(setUp.Rows(), rows);
}

void tst_TransferGuards::incompleteList()
{
    TSetUp setUp;
    // A second file that breaks at its second day line; it may be listed
    // before or after the good one.
    TestFiles::WriteMonthFile(setUp.Folder(), QStringLiteral("06.2016.rox"),
                              {TestFiles::Day(QStringLiteral("Spät")), QStringLiteral("0,Frei")});
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    Transfer(window, desktop, setUp, TModalResult::mrNo);

    QCOMPARE(desktop.Errors.size(), 1);
    const int listed = window.ListedRows().size();
    QVERIFY(listed == 1 || listed == 5);
    QCOMPARE(
        window.StatusText(),
        QStringLiteral("%1 (unvollständig: 06.2016.rox, Zeile 5)").arg(EntryCountText(listed)));
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages.first().Text,
             Confirmation("Die Liste ist unvollständig: Das Lesen brach bei 06.2016.rox, Zeile 5 "
                          "ab. Es würden nur die aufgelisteten Einträge übertragen."));
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNoDefaultNo);
    QCOMPARE(setUp.Rows(), QStringList());

    // Read again once the file is mended: complete, and the plain question.
    TestFiles::WriteMonthFile(setUp.Folder(), QStringLiteral("06.2016.rox"),
                              {TestFiles::Day(QStringLiteral("Spät"))});
    desktop.Errors.clear();
    Transfer(window, desktop, setUp, TModalResult::mrNo);
    QCOMPARE(window.StatusText(), QStringLiteral("5 Einträge"));
    QCOMPARE(desktop.Messages.first().Text, TransferConfirmationText());
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNo);
}

void tst_TransferGuards::notesInTheStatusBar()
{
    TSetUp setUp;
    TestFiles::WriteMonthFile(setUp.Folder(), QStringLiteral("08.2016.rox"),
                              QStringList(31, QString()) << TestFiles::Day("Früh"));
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << setUp.Folder();
    window.TB_FolderClick();

    QCOMPARE(window.StatusText(), QStringLiteral("4 Einträge (3 Hinweise)"));
    const QLabel *status = window.statusBar()->findChild<QLabel *>();
    QVERIFY(status);
    QStringList notes = status->toolTip().split(u'\n');
    // Below the notes, after an empty line, the key that shows them.
    QVERIFY(notes.takeLast().endsWith(u"H zeigt die Hinweise in einem eigenen Fenster."));
    QCOMPARE(notes.takeLast(), QString());
    notes.sort();
    QCOMPARE(notes, (QStringList{"Datei 08.2016.rox, Zeile 35: Einen 32. Tag hat dieser Monat "
                                 "nicht; die Zeile wurde übergangen.",
                                 "Für 06.2016 gibt es keine Monatsdatei.",
                                 "Für 07.2016 gibt es keine Monatsdatei."}));
}

QTEST_MAIN(tst_TransferGuards)
#include "tst_transferguards.moc"
