// The window's guards against a migration's usual mistakes: entries going
// to another place than meant (the Esc path after a new folder, an empty
// list, two users of one name), a second transfer of entries the user has
// already, another writer between the question and the rows, a count that
// fails, a transfer of an incomplete list, and the reader's notes on what it
// passed over.
#include "MessageDlg.h"
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "Unit_SQL_Utils.h"
#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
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
        AddFolder(QStringLiteral("Erika"), QStringLiteral("Tag"), 4);
        Database = Dir.filePath(QStringLiteral("Rotaplex.db"));
        SqlTest::CreateSampleDatabase(Database);
    }

    // A folder of `count` entries in May 2016, remarked "`tag` 1" ...
    QString AddFolder(const QString &name, const QString &tag, int count) const
    {
        QDir(Dir.path()).mkdir(name);
        const QString folder = Dir.filePath(name);
        QStringList days;
        for (int day = 1; day <= count; ++day)
            days << TestFiles::Day(QStringLiteral("Früh"),
                                   QStringLiteral("%1 %2").arg(tag).arg(day));
        if (count > 0)
            TestFiles::WriteMonthFile(folder, QStringLiteral("05.2016.rox"), days);
        return folder;
    }

    QString Folder() const { return Dir.filePath(QStringLiteral("Erika")); }

    // The plan rows of a user (the first, Mustermann, by default) from
    // 2016, by their Bemerkung.
    QStringList Rows(const QString &benutzerId = QStringLiteral("BN000001"),
                     const QString &table = QStringLiteral("tab_plan")) const
    {
        SqlTest::TRawConnection raw(Database);
        return raw.Rows(QStringLiteral("SELECT Bemerkung FROM %1 WHERE Benutzer_ID = '%2' AND"
                                       " Jahr = 2016 ORDER BY rowid")
                            .arg(table, benutzerId));
    }

    // The question's line that names the target.
    QString Target(int entries, const QString &folder = QStringLiteral("Erika"),
                   const QString &user = QStringLiteral("„Mustermann“ (BN000001)")) const
    {
        return TransferTargetText(user, Database, entries, folder);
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

// The question: the fixed text first, then each added line after an empty line.
QString Question(const QStringList &added)
{
    QString question = TransferConfirmationText();
    for (const QString &line : added)
        question += QStringLiteral("\r\n\r\n") + line;
    return question;
}

// The desktop of a user who answers a question with Enter: the default
// button of the real message box. `OnQuestion` runs before the answer, as
// another program would while the box waits.
class TEnterDesktop : public TScriptedDesktop
{
public:
    bool PressEnter = false;
    std::function<void()> OnQuestion;

    TModalResult MessageDlg(QWidget *parent, const QString &text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override
    {
        if (type == TMsgDlgType::mtConfirmation && OnQuestion)
            OnQuestion();
        if (type != TMsgDlgType::mtConfirmation || !PressEnter)
            return TScriptedDesktop::MessageDlg(parent, text, type, buttons);
        Messages.append({text, type, buttons});
        const std::unique_ptr<QMessageBox> box = CreateMessageDialog(parent, text, type, buttons);
        box->defaultButton()->click();
        return MessageResult(*box);
    }
};

} // namespace

Q_DECLARE_METATYPE(TModalResult)
Q_DECLARE_METATYPE(TMsgDlgButtons)

class tst_TransferGuards : public QObject
{
    Q_OBJECT
private slots:
    void escAfterANewFolderSaysWhereTheListIsFrom();
    void anEmptyListIsNamedAndEnterWritesNothing();
    void usersOfOneNameAreToldApart();
    void secondTransfer_data();
    void secondTransfer();
    void anotherWriterBetweenQuestionAndRows_data();
    void anotherWriterBetweenQuestionAndRows();
    void aCountThatFailsStopsBeforeTheQuestion();
    void incompleteList();
    void notesInTheStatusBar();
    void notesAreNamedInTheQuestion();
};

void tst_TransferGuards::escAfterANewFolderSaysWhereTheListIsFrom()
{
    TSetUp setUp;
    const QString other = setUp.AddFolder(QStringLiteral("U1"), QStringLiteral("Fremd"), 3);
    TEnterDesktop desktop;
    TForm_RpxKonverter window(desktop);
    Transfer(window, desktop, setUp, TModalResult::mrYes);
    QCOMPARE(setUp.Rows(), (QStringList{"Tag 1", "Tag 2", "Tag 3", "Tag 4"}));

    // Another person's folder, "Datenbank", Esc in the file dialog: the
    // question names the target and where the list is from, and Enter
    // answers Nein.
    desktop.FolderAnswers << other;
    window.TB_FolderClick();
    desktop.Messages.clear();
    desktop.PressEnter = true;
    window.TB_DatabaseClick();
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages.first().Text,
             TransferConfirmationText() +
                 QStringLiteral("\r\n\r\nZiel: „Mustermann“ (BN000001) in ") + setUp.Database +
                 QStringLiteral(" – 3 Einträge aus „U1“.\r\n\r\nDie Liste stammt aus „U1“; an "
                                "„Mustermann“ (BN000001) wurden zuletzt Einträge aus „Erika“ "
                                "übertragen."));
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNoDefaultNo);
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(setUp.Rows(), (QStringList{"Tag 1", "Tag 2", "Tag 3", "Tag 4"}));

    // Ja on purpose: from now on U1 is the folder last given to this user,
    // and the question on it is the plain one again.
    desktop.PressEnter = false;
    desktop.Messages.clear();
    desktop.MessageAnswers << TModalResult::mrYes << TModalResult::mrNo;
    window.TB_DatabaseClick();
    window.TB_DatabaseClick();
    QCOMPARE(desktop.Messages.size(), 3);
    QCOMPARE(desktop.Messages.last().Text,
             Question({setUp.Target(3, "U1"),
                       "„Mustermann“ hat 3 von 3 Einträgen schon in der Datenbank."}));
    QCOMPARE(desktop.Messages.last().Buttons, TMsgDlgButtons::mbMissingAllNo);
    QCOMPARE(setUp.Rows(),
             (QStringList{"Tag 1", "Tag 2", "Tag 3", "Tag 4", "Fremd 1", "Fremd 2", "Fremd 3"}));

    // The same folder again after a new choice of the database is no other
    // folder; a folder of the same name elsewhere is, named by its path.
    QTemporaryDir elsewhere;
    QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("U1")));
    const QString twin = elsewhere.filePath(QStringLiteral("U1"));
    TestFiles::WriteMonthFile(twin, QStringLiteral("06.2016.rox"), {TestFiles::Day("Spät")});
    desktop.FolderAnswers << twin;
    window.TB_FolderClick();
    desktop.Messages.clear();
    desktop.PressEnter = true;
    window.TB_DatabaseClick();
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages.first().Text,
             Question({setUp.Target(1, "U1"),
                       QStringLiteral("Die Liste stammt aus „%1“; an „Mustermann“ (BN000001) "
                                      "wurden zuletzt Einträge aus „%2“ übertragen.")
                           .arg(twin, QDir::cleanPath(other))}));
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNoDefaultNo);
    QCOMPARE(setUp.Rows().size(), 7);
}

void tst_TransferGuards::anEmptyListIsNamedAndEnterWritesNothing()
{
    TSetUp setUp;
    const QString empty = setUp.AddFolder(QStringLiteral("Leer"), QString(), 0);
    const QByteArray before = [&] {
        QFile file(setUp.Database);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TEnterDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << empty;
    window.TB_FolderClick();
    QCOMPARE(window.StatusText(), QStringLiteral("Keine Daten vorhanden"));
    desktop.Messages.clear();
    desktop.FileAnswers << setUp.Database;
    desktop.OnModal = PickFirstUser;
    desktop.PressEnter = true;
    window.TB_DatabaseClick();

    const QString question =
        Question({setUp.Target(0, "Leer"), "Die Liste ist leer: Es gibt nichts zu übertragen."});
    QCOMPARE(desktop.MessageTexts(), QStringList{question});
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNoDefaultNo);

    // Ja on purpose keeps the outcome of an empty transfer.
    desktop.PressEnter = false;
    desktop.Messages.clear();
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();
    QCOMPARE(desktop.MessageTexts(),
             (QStringList{question, TransferFailedText() + "\r\nDie Liste ist leer."}));
    QCOMPARE(desktop.Messages.last().Type, TMsgDlgType::mtError);
    QCOMPARE(desktop.Errors, QStringList());
    QFile file(setUp.Database);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll() == before, "nothing is written");
}

void tst_TransferGuards::usersOfOneNameAreToldApart()
{
    TSetUp setUp;
    SqlTest::TRawConnection(setUp.Database)
        .Exec(QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) VALUES"
                             " ('BN000004', 'Größer'), ('BN000005', ' Größer')"));
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    desktop.FolderAnswers << setUp.Folder();
    window.TB_FolderClick();
    desktop.Messages.clear();
    desktop.FileAnswers << setUp.Database;
    QStringList shown;
    desktop.OnModal = [&shown](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>("ListBox_Benutzer");
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        list->setCurrentRow(3);
        dialog.findChild<QPushButton *>("Button_OK")->click();
        return dialog.result() == QDialog::Accepted;
    };
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();

    // In the order of the database; a blank before a name does not show, so
    // " Größer" is told apart too.
    QCOMPARE(shown, (QStringList{"Mustermann", "Größer (BN000002)", "Beispiel", "Größer (BN000004)",
                                 " Größer (BN000005)"}));
    QCOMPARE(window.BenutzerID(), QStringLiteral("BN000004"));
    QCOMPARE(desktop.MessageTexts().value(0),
             Question({setUp.Target(4, "Erika", "„Größer“ (BN000004)")}));
    QCOMPARE(setUp.Rows(QStringLiteral("BN000004")),
             (QStringList{"Tag 1", "Tag 2", "Tag 3", "Tag 4"}));
    QCOMPARE(setUp.Rows(QStringLiteral("BN000002")), QStringList());
}

void tst_TransferGuards::secondTransfer_data()
{
    QTest::addColumn<int>("present"); // of the four entries, before
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<QStringList>("rows"); // Bemerkung of the user's rows, after
    QTest::addColumn<QString>("result");   // the message after the transfer

    const QStringList four{"Tag 1", "Tag 2", "Tag 3", "Tag 4"};
    const QString done = TransferDoneText() + "\r\n";
    const QString proven = " Geprüft: jeder Eintrag der Liste steht in der Datenbank.";
    QTest::newRow("none present: the plain question, Ja transfers")
        << 0 << TModalResult::mrYes << four
        << done + "4 Einträge für „Mustermann“ (BN000001) eingefügt, 0 ausgelassen." + proven;
    QTest::newRow("all present, Nur fehlende: nothing inserted")
        << 4 << TModalResult::mrMissing << four
        << done + "Für „Mustermann“ (BN000001) wurde kein Eintrag eingefügt, 4 ausgelassen." +
               proven;
    QTest::newRow("two present, Nur fehlende: the other two")
        << 2 << TModalResult::mrMissing << QStringList{"Tag 1", "Tag 2", "Tag 3", "Tag 4"}
        << done + "2 Einträge für „Mustermann“ (BN000001) eingefügt, 2 ausgelassen." + proven;
    QTest::newRow("all present, Alle: everything again")
        << 4 << TModalResult::mrAll << four + four
        << done + "4 Einträge für „Mustermann“ (BN000001) eingefügt, 0 ausgelassen. Geprüft: "
                  "Öfter in der Datenbank als in der Liste: 01.05.2016 Früh, 02.05.2016 Früh, "
                  "03.05.2016 Früh, 04.05.2016 Früh.";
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
    QStringList added{setUp.Target(4)};
    if (present > 0)
        added << QStringLiteral("„Mustermann“ hat %1 von 4 Einträgen schon in der Datenbank.")
                     .arg(present);
    QCOMPARE(question.Text, Question(added));
    QCOMPARE(question.Buttons,
             present == 0 ? TMsgDlgButtons::mbYesNo : TMsgDlgButtons::mbMissingAllNo);
    QCOMPARE(desktop.Messages.size(), result.isEmpty() ? 1 : 2);
    if (!result.isEmpty()) {
        QCOMPARE(desktop.Messages.last().Text, result);
        // Written again on purpose, the doubles are no fault.
        QCOMPARE(desktop.Messages.last().Type, TMsgDlgType::mtInformation);
    }
    QCOMPARE(desktop.Errors, QStringList());
    QCOMPARE(setUp.Rows(), rows);
}

void tst_TransferGuards::anotherWriterBetweenQuestionAndRows_data()
{
    QTest::addColumn<int>("present"); // of the four entries, at the question
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<QString>("meanwhile"); // what the other writer does
    QTest::addColumn<int>("rows");          // the user's rows from 2016, after
    QTest::addColumn<QString>("error");

    QTest::newRow("a second transfer completes while the plain question waits")
        << 0 << TModalResult::mrYes << "insert" << 4
        << "Die Datenbank wurde seit der Frage verändert: Jetzt sind 4 von 4 Einträgen schon "
           "vorhanden, bei der Frage waren es 0.";
    QTest::newRow("one more entry arrives while Nur fehlende is asked")
        << 2 << TModalResult::mrMissing << "insert one" << 3
        << "Die Datenbank wurde seit der Frage verändert: Jetzt sind 3 von 4 Einträgen schon "
           "vorhanden, bei der Frage waren es 2.";
    QTest::newRow("the present entries are deleted while Alle is asked")
        << 1 << TModalResult::mrAll << "delete" << 0
        << "Die Datenbank wurde seit der Frage verändert: Jetzt sind 0 von 4 Einträgen schon "
           "vorhanden, bei der Frage war es 1.";
}

void tst_TransferGuards::anotherWriterBetweenQuestionAndRows()
{
    QFETCH(int, present);
    QFETCH(TModalResult, answer);
    QFETCH(QString, meanwhile);
    QFETCH(int, rows);
    QFETCH(QString, error);

    TSetUp setUp;
    if (present > 0) {
        TScriptedDesktop first;
        TForm_RpxKonverter window(first);
        Transfer(window, first, setUp, TModalResult::mrYes);
        SqlTest::TRawConnection(setUp.Database)
            .Exec(
                QStringLiteral("DELETE FROM tab_plan WHERE Jahr = 2016 AND Tag > %1").arg(present));
    }
    TEnterDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // Another connection writes after the window counted, while its
    // question waits.
    desktop.OnQuestion = [&] {
        if (meanwhile == u"delete") {
            SqlTest::TRawConnection(setUp.Database)
                .Exec(QStringLiteral("DELETE FROM tab_plan WHERE Jahr = 2016"));
            return;
        }
        QList<TPlanRow> listed = window.ListedRows();
        if (meanwhile == u"insert one")
            listed = listed.mid(present, 1);
        TSqliteDatabase other(setUp.Database);
        QVERIFY(TransferEntries(listed, QStringLiteral("BN000001"), other, TTransferOptions{},
                                nullptr));
    };
    Transfer(window, desktop, setUp, answer);

    QCOMPARE(desktop.Messages.size(), 1); // the question, no result
    QCOMPARE(desktop.Errors,
             QStringList{error + QStringLiteral("\nEs wurde nichts übertragen. Hat inzwischen ein "
                                                "anderes Programm oder ein zweiter Aufruf "
                                                "übertragen? Prüfen Sie die Einträge und "
                                                "übertragen Sie erneut.")});
    QCOMPARE(setUp.Rows().size(), rows);
    QCOMPARE(SqlTest::IntegrityCheck(setUp.Database), QStringLiteral("ok"));
}

void tst_TransferGuards::aCountThatFailsStopsBeforeTheQuestion()
{
    TSetUp setUp;
    SqlTest::MakePresentCountFail(setUp.Database);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    Transfer(window, desktop, setUp, TModalResult::mrYes);

    // The error as any database fault shows it, and nothing asked or written.
    QCOMPARE(desktop.Errors, QStringList{DatabaseFaultText(TDatabaseFault::Other, setUp.Database) +
                                         QStringLiteral("\nSQLite-Fehler 1: integer overflow.")});
    QCOMPARE(desktop.Messages.size(), 0);
    QCOMPARE(setUp.Rows(QStringLiteral("BN000001"), QStringLiteral("plan_rows")), QStringList());
}

void tst_TransferGuards::incompleteList()
{
    TSetUp setUp;
    // A file that breaks at its second day line, alone in the folder: the
    // files are read in the order the file system lists them, so with the
    // good file beside it the entries listed before the break would depend
    // on the file system.
    const QString good = QDir(setUp.Folder()).filePath(QStringLiteral("05.2016.rox"));
    QVERIFY(QFile::rename(good, good + QStringLiteral(".weg")));
    TestFiles::WriteMonthFile(setUp.Folder(), QStringLiteral("06.2016.rox"),
                              {TestFiles::Day(QStringLiteral("Spät")), QStringLiteral("0,Frei")});
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    Transfer(window, desktop, setUp, TModalResult::mrNo);

    QCOMPARE(desktop.Errors.size(), 1);
    const QList<TPlanRow> listed = window.ListedRows();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().Cell(0), QStringLiteral("2016-06-01"));
    QCOMPARE(listed.first().Cell(1), QStringLiteral("Spät"));
    QCOMPARE(window.StatusText(),
             QStringLiteral("1 Eintrag (unvollständig: 06.2016.rox, Zeile 5)"));
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages.first().Text,
             Question({setUp.Target(int(listed.size())),
                       "Die Liste ist unvollständig: Das Lesen brach bei 06.2016.rox, Zeile 5 "
                       "ab. Es würden nur die aufgelisteten Einträge übertragen."}));
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNoDefaultNo);
    QCOMPARE(setUp.Rows(), QStringList());

    // Read again once the file is mended and the good one back: complete,
    // and the plain question.
    QVERIFY(QFile::rename(good + QStringLiteral(".weg"), good));
    TestFiles::WriteMonthFile(setUp.Folder(), QStringLiteral("06.2016.rox"),
                              {TestFiles::Day(QStringLiteral("Spät"))});
    desktop.Errors.clear();
    Transfer(window, desktop, setUp, TModalResult::mrNo);
    QCOMPARE(window.StatusText(), QStringLiteral("5 Einträge"));
    QCOMPARE(desktop.Messages.first().Text, Question({setUp.Target(5)}));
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
    // In the order of the list: by month.
    QCOMPARE(notes, (QStringList{"Für 06.2016 gibt es keine Monatsdatei.",
                                 "Für 07.2016 gibt es keine Monatsdatei.",
                                 "Datei 08.2016.rox, Zeile 35: Einen 32. Tag hat dieser Monat "
                                 "nicht; die Zeile wurde übergangen."}));
}

void tst_TransferGuards::notesAreNamedInTheQuestion()
{
    TSetUp setUp;
    // A line for 31 June: one note.
    TestFiles::WriteMonthFile(setUp.Folder(), QStringLiteral("06.2016.rox"),
                              QStringList(30, QString()) << TestFiles::Day("Früh"));
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    Transfer(window, desktop, setUp, TModalResult::mrNo);
    QCOMPARE(window.StatusText(), QStringLiteral("4 Einträge (1 Hinweis)"));
    QCOMPARE(desktop.MessageTexts(),
             QStringList{
                 Question({setUp.Target(4), "Beim Lesen gab es 1 Hinweis (Strg+H zeigt sie)."})});
    // Notes do not make the list doubtful: Ja stays the default.
    QCOMPARE(desktop.Messages.first().Buttons, TMsgDlgButtons::mbYesNo);
    QCOMPARE(ReadingNotesText(5),
             QStringLiteral("Beim Lesen gab es 5 Hinweise (Strg+H zeigt sie)."));
}

QTEST_MAIN(tst_TransferGuards)
#include "tst_transferguards.moc"
