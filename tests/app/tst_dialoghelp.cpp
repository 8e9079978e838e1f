// Keys that reach past a dialog in front, with the real dialogs and help:
// F1 opens the help topic of whatever dialog is in front, the help asked
// for there comes to the front once the dialog closes, a dialog without it
// hands the keyboard back to the main window, and the confirmation takes
// the key it names for the reading notes.
#define QTEST_QPA_MOUSE_HANDLING // clicks pass the window system's modality
#include "HelpViewer.h"
#include "HouseholdDialog.h"
#include "HouseholdFixture.h"
#include "MonthFileFixtures.h"
#include "ProgramInfo.h"
#include "ProgramStart.h"
#include "QtDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "WhenModal.h"
#include "texts/ProgramTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using TestFiles::Day;
using TestFiles::WriteMonthFile;

namespace {

const QString HelpFile = QStringLiteral(RPX_HELP_QCH);

// The real dialogs and help; a picker with an answer queued answers it
// without showing itself.
class TDialogDesktop : public TQtDesktop
{
public:
    TDialogDesktop() { TQtDesktop::SetHelpFile(HelpFile); }
    void SetHelpFile(const QString &) override {}
    // Where the built help file lies, so that the window finds it.
    QString ProgramFolder() const override { return QFileInfo(HelpFile).absolutePath(); }

    QList<QString> FolderAnswers;
    QList<QString> FileAnswers;
    QList<int> HelpContexts;

    std::optional<QString> SelectDirectory(QWidget *parent, const QString &caption,
                                           const QString &start) override
    {
        if (!FolderAnswers.isEmpty())
            return FolderAnswers.takeFirst();
        return TQtDesktop::SelectDirectory(parent, caption, start);
    }
    std::optional<QString> OpenFile(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) override
    {
        if (!FileAnswers.isEmpty())
            return FileAnswers.takeFirst();
        return TQtDesktop::OpenFile(parent, title, folder, filter);
    }
    void ShowHelpContext(int context) override
    {
        HelpContexts << context;
        TQtDesktop::ShowHelpContext(context);
    }
};

THelpViewer *ViewerOf(const TQtDesktop &desktop)
{
    return qobject_cast<THelpViewer *>(desktop.HelpWindow());
}

QString PageOf(const THelpViewer &viewer)
{
    const QUrl source = viewer.Browser()->source();
    const QString page = QFileInfo(source.path()).fileName();
    return source.hasFragment() ? page + u'#' + source.fragment() : page;
}

// January and March with February missing: three entries, one note.
void WriteFolder(const QString &folder)
{
    WriteMonthFile(folder, QStringLiteral("01.2026.rox"),
                   {Day(QStringLiteral("Früh")), Day(QStringLiteral("Spät"))});
    WriteMonthFile(folder, QStringLiteral("03.2026.rox"), {Day(QStringLiteral("Früh"))});
}

bool ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void Press(QWidget *modal, const QKeySequence &key)
{
    QWidget *focus = modal->focusWidget();
    QTest::keySequence(focus ? focus : modal, key);
}

// Closes a dialog or box as Esc would.
void Dismiss(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

QPushButton *ButtonOf(QWidget *box, const QString &text)
{
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class tst_DialogHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void f1OpensTheTopicOfTheDialogInFront_data();
    void f1OpensTheTopicOfTheDialogInFront();
    void helpAskedInADialogComesToTheFrontWhenItCloses();
    void aDialogHandsTheKeyboardBackToTheMainWindow();
    void notesKeyWorksWhileTheConfirmationWaits();
    void theHouseholdsConfirmationTakesTheNotesKeyForItsNotes();

private:
    QTemporaryDir FDir;
    QString FDatabase;
};

void tst_DialogHelp::initTestCase()
{
    PrepareApplication(*qApp);
    QVERIFY(QFileInfo::exists(HelpFile));
    WriteFolder(FDir.path());
    FDatabase = FDir.filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(FDatabase);
}

void tst_DialogHelp::f1OpensTheTopicOfTheDialogInFront_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");

    QTest::newRow("folder picker") << "folder" << HelpContextFolder << "verzeichnis.html";
    QTest::newRow("open dialog") << "file" << HelpContextDatabaseFile << "datenbank.html#datei";
    QTest::newRow("user dialog") << "user" << HelpContextUser << "datenbank.html#benutzer";
    QTest::newRow("confirmation") << "confirmation" << HelpContextConfirmation
                                  << "uebertragen.html#abfrage";
    QTest::newRow("information dialog") << "info" << HelpContextMain << "index.html";
    QTest::newRow("reading notes")
        << "notes" << HelpContextReadingNotes << "meldungen.html#hinweise";
    QTest::newRow("error box") << "error" << HelpContextMessages << "meldungen.html";
}

void tst_DialogHelp::f1OpensTheTopicOfTheDialogInFront()
{
    QFETCH(QString, dialog);
    QFETCH(int, context);
    QFETCH(QString, page);
    TDialogDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    desktop.FolderAnswers << FDir.path();
    window.TB_FolderClick();
    if (dialog != u"folder")
        desktop.FolderAnswers << FDir.path();
    if (dialog != u"file")
        desktop.FileAnswers << FDatabase;

    QString shownPage;
    bool dialogStillInFront = false;
    QWidget *asked = nullptr;
    const auto askHelp = [&](QWidget *modal) {
        asked = modal;
        const auto close = qScopeGuard([modal] { Dismiss(modal); });
        // Qt's file dialog may hand the activation back and forth while it
        // sets itself up; the keys go to it once it holds it.
        modal->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), modal);
        Press(modal, QKeySequence(Qt::Key_F1));
        THelpViewer *viewer = ViewerOf(desktop);
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        shownPage = PageOf(*viewer);
        dialogStillInFront = QApplication::activeModalWidget() == modal;
    };
    if (dialog == u"confirmation") {
        // The user dialog is answered first; the box comes next.
        WhenModal([&](QWidget *users) {
            WhenModal(askHelp);
            static_cast<QDialog *>(users)->accept();
        });
    } else {
        WhenModal(askHelp);
    }

    if (dialog == u"folder")
        window.TB_FolderClick();
    else if (dialog == u"file" || dialog == u"user" || dialog == u"confirmation")
        window.TB_DatabaseClick();
    else if (dialog == u"info")
        window.TB_InfoClick();
    else if (dialog == u"notes")
        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    else
        desktop.ShowError(&window, QStringLiteral("Ein Fehler."));

    QVERIFY(asked);
    QCOMPARE(desktop.HelpContexts, QList<int>{context});
    QCOMPARE(shownPage, page);
    QVERIFY(dialogStillInFront);
}

void tst_DialogHelp::helpAskedInADialogComesToTheFrontWhenItCloses()
{
    TDialogDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    WhenModal([&](QWidget *modal) {
        const auto close = qScopeGuard([modal] { Dismiss(modal); });
        QVERIFY(QTest::qWaitForWindowActive(modal));
        Press(modal, QKeySequence(Qt::Key_F1));
        QTRY_VERIFY(ViewerOf(desktop) && ViewerOf(desktop)->isVisible());
        // While the dialog waits, it stays in front.
        QTRY_COMPARE(QApplication::activeWindow(), modal);
    });
    window.TB_InfoClick();
    THelpViewer *viewer = ViewerOf(desktop);
    QVERIFY(viewer);
    // Not left behind the main window, which the closed dialog belonged to.
    QTRY_COMPARE(QApplication::activeWindow(), viewer);
    QVERIFY(viewer->isVisible());
}

void tst_DialogHelp::aDialogHandsTheKeyboardBackToTheMainWindow()
{
    TDialogDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ListView_Plan"));
    desktop.FolderAnswers << FDir.path();
    window.TB_FolderClick();
    QTRY_COMPARE(QApplication::focusWidget(), list);

    // Something else takes the keyboard while the dialog is open (as a
    // window system without a manager leaves it nowhere); the main window
    // takes it back with its list.
    QWidget elsewhere;
    WhenModal([&](QWidget *modal) {
        const auto close = qScopeGuard([modal] { Dismiss(modal); });
        QVERIFY(QTest::qWaitForWindowActive(modal));
        Dismiss(modal);
        elsewhere.show();
        elsewhere.activateWindow();
    });
    window.TB_InfoClick();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QVERIFY(desktop.HelpContexts.isEmpty());
}

void tst_DialogHelp::notesKeyWorksWhileTheConfirmationWaits()
{
    TDialogDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    desktop.FolderAnswers << FDir.path();
    window.TB_FolderClick();
    desktop.FileAnswers << FDatabase;
    const QStringList rowsBefore = SqlTest::PlanRows(FDatabase);

    QString question;
    QStringList notes;
    bool notesInFront = false;
    bool boxBackInFront = false;
    WhenModal([&](QWidget *users) {
        WhenModal([&](QWidget *box) {
            question = qobject_cast<QMessageBox *>(box) ? static_cast<QMessageBox *>(box)->text()
                                                        : QString();
            QVERIFY(QTest::qWaitForWindowActive(box));
            WhenModal([&](QWidget *dialog) {
                notesInFront = dialog != box && QApplication::activeModalWidget() == dialog;
                if (auto *list = dialog->findChild<QListWidget *>())
                    for (int i = 0; i < list->count(); ++i)
                        notes << list->item(i)->text();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            // The window's key reaches the box while the box has the
            // keyboard; on a loaded machine the activation may come late.
            QTRY_COMPARE(QApplication::activeWindow(), box);
            QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
            // The box waits still, in front again.
            QTRY_COMPARE(QApplication::activeWindow(), box);
            boxBackInFront = QApplication::activeModalWidget() == box;
            QPushButton *no = ButtonOf(box, QStringLiteral("&Nein"));
            QVERIFY(no);
            no->click();
        });
        static_cast<QDialog *>(users)->accept();
    });
    window.TB_DatabaseClick();

    QVERIFY2(question.contains(u"(Strg+H zeigt sie)"), qPrintable(question));
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.value(0).contains(u"02.2026"), qPrintable(notes.join(u'\n')));
    QVERIFY(notesInFront);
    QVERIFY(boxBackInFront);
    // Nein: nothing was written.
    QCOMPARE(SqlTest::PlanRows(FDatabase), rowsBefore);
}

void tst_DialogHelp::theHouseholdsConfirmationTakesTheNotesKeyForItsNotes()
{
    // Beispiel misses June: a note of the household's.
    TestFiles::THouseholdFixture household;
    household.AddFolder(QStringLiteral("Beispiel"), QStringLiteral("B"), 2);
    household.AddFolder(QStringLiteral("Mustermann"), QStringLiteral("M"), 2);
    WriteMonthFile(QDir(household.Data).filePath(QStringLiteral("Beispiel")),
                   QStringLiteral("07.2016.rox"), {Day(QStringLiteral("Früh"))});
    TDialogDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QVERIFY(ShowActive(window));
    // The listed folder has a note of its own, which the window's key shows.
    desktop.FolderAnswers << FDir.path();
    window.TB_FolderClick();
    desktop.FolderAnswers << household.Data;
    desktop.FileAnswers << household.Database;

    QString question;
    QStringList notes;
    const auto inConfirmation = [&](QWidget *box) {
        question =
            qobject_cast<QMessageBox *>(box) ? static_cast<QMessageBox *>(box)->text() : QString();
        WhenModal([&](QWidget *dialog) {
            if (auto *list = dialog->findChild<QListWidget *>())
                for (int i = 0; i < list->count(); ++i)
                    notes << list->item(i)->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTRY_COMPARE(QApplication::activeWindow(), box);
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::activeWindow(), box);
        if (QPushButton *no = ButtonOf(box, QStringLiteral("&Nein")))
            no->click();
        else
            Dismiss(box);
    };
    WhenModal([&](QWidget *offer) {
        WhenModal([&](QWidget *dialog) {
            WhenModal(inConfirmation);
            auto *pairing = qobject_cast<THouseholdDialog *>(dialog);
            if (pairing && pairing->TransferButton()->isEnabled())
                pairing->TransferButton()->click();
            else
                Dismiss(dialog);
        });
        if (QPushButton *yes = ButtonOf(offer, QStringLiteral("&Ja")))
            yes->click();
        else
            Dismiss(offer);
    });
    window.TB_FolderClick();

    QVERIFY2(question.contains(ReadingNotesText(1)), qPrintable(question));
    // The household's note with its folder, not the listed folder's.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.value(0).startsWith(u"Beispiel: "), qPrintable(notes.join(u'\n')));
    QVERIFY2(notes.value(0).contains(u"06.2016"), qPrintable(notes.join(u'\n')));
}

QTEST_MAIN(tst_DialogHelp)
#include "tst_dialoghelp.moc"
