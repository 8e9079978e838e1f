// The help window beside the real windows: it closes with the main window,
// stays usable while a dialog of the program is open, and names the keys.
#define QTEST_QPA_MOUSE_HANDLING // clicks pass the window system's modality
#include "MonthFileFixtures.h"
#include "SqlTestSupport.h"
#include "WhenModal.h"

#include "DesignLook.h"
#include "HelpViewer.h"
#include "ProgramStart.h"
#include "QtDesktop.h"
#include "Unit_RpxKonverter.h"
#include "Unit_Var.h"
#include "VLMLinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using TestFiles::Day;
using TestFiles::WriteMonthFile;

namespace {

const QString HelpFile = QStringLiteral(RPX_HELP_QCH);

// The real help window and dialogs; the answers a user would give in the
// pickers are scripted, and messages are collected instead of shown.
class TTestDesktop : public TQtDesktop
{
public:
    TTestDesktop() { TQtDesktop::SetHelpFile(HelpFile); }
    // The window hands over the file it looked for beside the test program,
    // where there is none; the built help file stays.
    void SetHelpFile(const QString &) override {}

    QList<std::optional<QString>> FolderAnswers;
    QList<std::optional<QString>> FileAnswers;
    QStringList Messages;

    std::optional<QString> SelectDirectory(QWidget *, const QString &, const QString &) override
    {
        return FolderAnswers.isEmpty() ? std::nullopt : FolderAnswers.takeFirst();
    }
    std::optional<QString> OpenFile(QWidget *, const QString &, const QString &,
                                    const QString &) override
    {
        return FileAnswers.isEmpty() ? std::nullopt : FileAnswers.takeFirst();
    }
    TModalResult MessageDlg(QWidget *, const QString &text, TMsgDlgType, TMsgDlgButtons) override
    {
        Messages << text;
        return TModalResult::mrNo;
    }
    void ShowError(QWidget *, const QString &text) override { Messages << text; }
};

THelpViewer *ViewerOf(const TQtDesktop &desktop)
{
    return qobject_cast<THelpViewer *>(desktop.HelpWindow());
}

QString PageOf(const THelpViewer &viewer)
{
    return QFileInfo(viewer.Browser()->source().path()).fileName();
}

} // namespace

class tst_HelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
    void helpStaysUsableWhileTheInformationDialogIsOpen();
    void helpPageNamesTheKeys();
    void helpWindowUsesTheWindowsFont();
};

void tst_HelpWindow::initTestCase()
{
    PrepareApplication(*qApp);
    QVERIFY2(QFileInfo(HelpFile).isFile(), qPrintable(HelpFile));
}

void tst_HelpWindow::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Beenden") << "button";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Strg+Q") << "key";
}

void tst_HelpWindow::closingTheMainWindowEndsTheProgram()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString db = dir.filePath("Rotaplex.db");
    SqlTest::CreateSampleDatabase(db);

    TTestDesktop desktop;
    bool helpWasOpen = false;
    bool helpOpenAfterwards = true;
    int exitCode = -1;
    {
        TForm_RpxKonverter window(desktop);
        QTimer::singleShot(0, &window, [&] {
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            desktop.FolderAnswers << dir.path();
            window.TB_FolderClick();
            desktop.FileAnswers << db;
            window.TB_DatabaseClick(); // the user dialog is cancelled at once
            window.TB_HelpClick();
            helpWasOpen = ViewerOf(desktop) && ViewerOf(desktop)->isVisible();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            if (how == u"button")
                window.TB_CloseClick();
            else if (how == u"close box")
                window.close();
            else
                QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        });
        // Cancels the user dialog, which the database command opens.
        WhenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        // Only a failure waits this long: the loop should end at once.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(30000);
        exitCode = QApplication::exec();
        helpOpenAfterwards = ViewerOf(desktop) && ViewerOf(desktop)->isVisible();
        QVERIFY(window.IsConnected());
    }
    QVERIFY(helpWasOpen);
    QCOMPARE(exitCode, 0);
    QVERIFY(!helpOpenAfterwards);
    // FormDestroy has closed the connection.
    QCOMPARE(PlanConnection, nullptr);
}

void tst_HelpWindow::helpStaysUsableWhileTheInformationDialogIsOpen()
{
    TTestDesktop desktop;
    TForm_RpxKonverter window(desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString pageBefore, pageAfterClick;
    bool dialogStillOpen = false;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        QVERIFY(dialog);
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        // The dialog's help link opens the help window.
        auto *link = dialog->findChild<TVLMLinkLabel *>(QStringLiteral("Label_Help_Link"));
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        THelpViewer *viewer = ViewerOf(desktop);
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        pageBefore = PageOf(*viewer);

        // One click on an entry of the contents, while the dialog is open.
        auto *contents = qobject_cast<QHelpContentWidget *>(viewer->ContentsWidget());
        QVERIFY(contents);
        QAbstractItemModel *model = contents->model();
        QTRY_VERIFY(model->rowCount() == 1 && model->rowCount(model->index(0, 0)) > 0);
        contents->expandAll();
        QModelIndex messages;
        const QModelIndex top = model->index(0, 0);
        for (int row = 0; row < model->rowCount(top); ++row)
            if (model->index(row, 0, top).data().toString() == u"Meldungen und Fehler")
                messages = model->index(row, 0, top);
        QVERIFY(messages.isValid());
        contents->scrollTo(messages);
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                          contents->visualRect(messages).center());
        pageAfterClick = PageOf(*viewer);
        dialogStillOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
    });
    window.TB_InfoClick();

    QCOMPARE(pageBefore, QStringLiteral("index.html"));
    QCOMPARE(pageAfterClick, QStringLiteral("meldungen.html"));
    QVERIFY(dialogStillOpen);
}

void tst_HelpWindow::helpPageNamesTheKeys()
{
    TTestDesktop desktop;
    TForm_RpxKonverter window(desktop);
    THelpViewer viewer(HelpFile);
    QVERIFY(viewer.ShowHelpContext(1000));
    const QString page = viewer.Browser()->toPlainText();
    int keys = 0;
    for (const char *name : {"TB_Folder", "TB_Database", "TB_Help", "TB_Info", "TB_Close"}) {
        auto *action = window.findChild<QAction *>(QLatin1String(name));
        QVERIFY(action);
        // The key as the user reads it, in German ("Strg+O").
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        QVERIFY2(!key.isEmpty(), name);
        QVERIFY2(page.contains(key), qPrintable(key));
        ++keys;
    }
    QCOMPARE(keys, 5);
    QVERIFY(page.contains(QStringLiteral("Strg+O")));
    QVERIFY(page.contains(QStringLiteral("Strg+D")));
    QVERIFY(page.contains(QStringLiteral("Strg+I")));
}

void tst_HelpWindow::helpWindowUsesTheWindowsFont()
{
    THelpViewer viewer(HelpFile);
    QVERIFY(viewer.ShowHelpContext(1000));
    const QString family = QFontInfo(DesignLook::Font(QStringLiteral("Segoe UI"), 13)).family();
    // The window's own parts (toolbar, contents) and the page's text.
    QCOMPARE(QFontInfo(viewer.font()).family(), family);
    QVERIFY(viewer.ContentsWidget());
    QCOMPARE(QFontInfo(viewer.ContentsWidget()->font()).family(), family);
    QTextCursor cursor(viewer.Browser()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(QFontInfo(cursor.charFormat().font()).family(), family);
}

QTEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"
