// The help window beside the real windows: it closes with the main window,
// stays usable while a dialog of the program is open, and names the keys.
#define QTEST_QPA_MOUSE_HANDLING // clicks pass the window system's modality
#include "DesignLook.h"
#include "HelpViewer.h"
#include "MonthFileFixtures.h"
#include "ProgramStart.h"
#include "QtDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "Unit_Var.h"
#include "VLMLinkLabel.h"
#include "WhenModal.h"
#include "texts/ProgramTexts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using TestFiles::Day;
using TestFiles::WriteMonthFile;

namespace {

// The path is set by the build. The desktop below gets it, and so do the tests that make a
// THelpViewer directly.
const QString HelpFile = QStringLiteral(RPX_HELP_QCH);

// The real help window and dialogs; the answers a user would give in the
// pickers are scripted, and messages are collected instead of shown.
class TTestDesktop : public TQtDesktop
{
public:
    // The base class has to be named: an unqualified call would reach the empty override below,
    // and the desktop would have no help file.
    TTestDesktop() { TQtDesktop::SetHelpFile(HelpFile); }
    // The window hands over the file it looked for beside the test program,
    // where there is none; the built help file stays.
    void SetHelpFile(const QString &) override {}

    // Answers are taken from the front, one for each picker. A nullopt stands for a cancelled
    // picker, and so does an empty list, so a picker nobody planned for does not stop the test.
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
    // Every question is answered with no, so no test here can confirm a transfer by accident.
    TModalResult MessageDlg(QWidget *, const QString &text, TMsgDlgType, TMsgDlgButtons) override
    {
        Messages << text;
        return TModalResult::mrNo;
    }
    void ShowError(QWidget *, const QString &text) override { Messages << text; }
};

// Gives null while there is no help window or when it is of another type, so callers check the
// result before they use it.
THelpViewer *ViewerOf(const TQtDesktop &desktop)
{
    return qobject_cast<THelpViewer *>(desktop.HelpWindow());
}

// Only the last part of the page's address is kept, such as "index.html", so the comparisons do
// not depend on the folders inside the help file.
QString PageOf(const THelpViewer &viewer)
{
    return QFileInfo(viewer.Browser()->source().path()).fileName();
}

} // namespace

// Most tests drive a TForm_RpxKonverter on a TTestDesktop and find the help window through
// ViewerOf; the others make a THelpViewer of their own. A modal dialog holds up the call that
// opens it, so its steps are handed to WhenModal before that call. A failed QVERIFY inside such a
// lambda leaves only the lambda, which is why the results are carried out in local variables and
// checked again after the dialog has closed.
class tst_HelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
    void helpStaysUsableWhileTheInformationDialogIsOpen();
    void helpFromADialogLeavesTheDialogInFront();
    void helpOpensOverTheMiddleOfTheMainWindow_data();
    void helpOpensOverTheMiddleOfTheMainWindow();
    void helpClosesWithItsKeys_data();
    void helpClosesWithItsKeys();
    void helpPageNamesTheKeys();
    void helpWindowUsesTheWindowsFont();
};

void tst_HelpWindow::initTestCase()
{
    // Runs before the other tests, so every window is made in an application that is already
    // prepared.
    PrepareApplication(*qApp);
    // A missing help file fails here once, with its path, and Qt Test then skips the other tests.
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
    // The three start values are the failing ones. If the steps below never run, the checks at the
    // end fail instead of passing by chance.
    bool helpWasOpen = false;
    bool helpOpenAfterwards = true;
    int exitCode = -1;
    {
        TForm_RpxKonverter window(desktop);
        // The steps wait for the event loop started by exec() below, because closing the last
        // window can only end a loop that is already running. WhenModal is therefore set up in
        // time, although it stands further down.
        QTimer::singleShot(0, &window, [&] {
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            desktop.FolderAnswers << dir.path();
            window.TB_FolderClick();
            // Cancelling the user dialog leaves the database connected, as IsConnected confirms
            // after the loop. The window is thus closed with a connection open.
            desktop.FileAnswers << db;
            window.TB_DatabaseClick(); // the user dialog is cancelled at once
            window.TB_HelpClick();
            helpWasOpen = ViewerOf(desktop) && ViewerOf(desktop)->isVisible();
            // The help window may have taken the keyboard. The main window has to be active again,
            // or Strg+Q would not reach its shortcut.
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
        // The code 99 tells a timeout from a normal end with 0. It also ends the loop when a check
        // in the steps above fails and the window is never closed.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(30000);
        // Returns when the last visible window has closed, so a help window left open would keep
        // the loop running until the guard fires.
        exitCode = QApplication::exec();
        // Read while the main window still exists: the help has to go when the window closes, not
        // only when it is destroyed.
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
        // Rejects the dialog on every way out, also after a failed check. Otherwise TB_InfoClick
        // would wait for the dialog without end.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        // The dialog's help link opens the help window.
        auto *link = dialog->findChild<TVLMLinkLabel *>(QStringLiteral("Label_Help_Link"));
        QVERIFY(link);
        // With QTEST_QPA_MOUSE_HANDLING the click takes the window system's way, so a window
        // blocked by the modal dialog would not receive it. The click on the contents below
        // depends on this.
        QTest::mouseClick(link, Qt::LeftButton);
        THelpViewer *viewer = ViewerOf(desktop);
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Rotaplex Konverter - Hilfe"));
        pageBefore = PageOf(*viewer);

        // One click on an entry of the contents, while the dialog is open.
        auto *contents = qobject_cast<QHelpContentWidget *>(viewer->ContentsWidget());
        QVERIFY(contents);
        QAbstractItemModel *model = contents->model();
        // The contents are filled in the background. The test waits for the single top entry and
        // its children, since an earlier search could find nothing.
        QTRY_VERIFY(model->rowCount() == 1 && model->rowCount(model->index(0, 0)) > 0);
        // A collapsed entry has no rectangle to click on, so the tree is opened before visualRect
        // is asked.
        contents->expandAll();
        QModelIndex messages;
        const QModelIndex top = model->index(0, 0);
        for (int row = 0; row < model->rowCount(top); ++row)
            if (model->index(row, 0, top).data().toString() == u"Meldungen und Fehler")
                messages = model->index(row, 0, top);
        QVERIFY(messages.isValid());
        // The entry may lie below the visible part, where a click at its position would miss it.
        contents->scrollTo(messages);
        // visualRect counts from the viewport's corner, so the click goes to the viewport and not
        // to the tree widget.
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                          contents->visualRect(messages).center());
        pageAfterClick = PageOf(*viewer);
        // Has to be read here, before the guard rejects the dialog at the end of the lambda.
        dialogStillOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
    });
    // Returns only after the lambda above has run and closed the dialog, so the variables are
    // filled by now.
    window.TB_InfoClick();

    QCOMPARE(pageBefore, QStringLiteral("index.html"));
    QCOMPARE(pageAfterClick, QStringLiteral("meldungen.html"));
    QVERIFY(dialogStillOpen);
}

void tst_HelpWindow::helpFromADialogLeavesTheDialogInFront()
{
    TTestDesktop desktop;
    TForm_RpxKonverter window(desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool helpShown = false;
    QWidget *activeAfterwards = nullptr;
    QWidget *modalAfterwards = nullptr;
    QWidget *dialogSeen = nullptr;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        QVERIFY(dialog);
        dialogSeen = dialog;
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        // The dialog has to own the keyboard first; otherwise the last check could not show that
        // it kept or regained it.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *link = dialog->findChild<TVLMLinkLabel *>(QStringLiteral("Label_Help_Link"));
        QVERIFY(link);
        // The link is followed with the Return key here, where the test before uses the mouse.
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Return);
        THelpViewer *viewer = ViewerOf(desktop);
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        helpShown = true;
        // The dialog waits for its answer: it stays in front and keeps the
        // keyboard; the help opened behind it is not blocked.
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        activeAfterwards = QApplication::activeWindow();
        modalAfterwards = QApplication::activeModalWidget();
    });
    window.TB_InfoClick();

    QVERIFY(helpShown);
    QVERIFY(dialogSeen);
    // The dialog is closed by now, so the pointers are only compared and not followed.
    QCOMPARE(activeAfterwards, dialogSeen);
    QCOMPARE(modalAfterwards, dialogSeen);
}

void tst_HelpWindow::helpOpensOverTheMiddleOfTheMainWindow_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QSize>("help");
    QTest::addColumn<bool>("centred");

    // The test screen is small; the windows are made to fit it.
    QTest::newRow("room all round: centred")
        << QRect(150, 100, 500, 400) << QSize(300, 200) << true;
    // The window's middle is near (200, 150). A help window of 200 by 150 reaches from about 100
    // to 300 across and 75 to 225 down, so it fits although the main window touches the corner.
    QTest::newRow("main window at the top left corner")
        << QRect(0, 0, 400, 300) << QSize(200, 150) << true;
    // The middle is near (640, 630). Centred there, a help window 400 wide would reach to about x
    // 840, so on a screen 800 wide it has to move left.
    QTest::newRow("main window at the bottom right: kept on the screen")
        << QRect(500, 500, 280, 260) << QSize(400, 300) << false;
}

void tst_HelpWindow::helpOpensOverTheMiddleOfTheMainWindow()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QSize, help);
    QFETCH(bool, centred);
    TTestDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // Without this the window's own minimum could override the small sizes of the data rows, and
    // the expected middle would be wrong.
    window.setMinimumSize(0, 0);
    window.setGeometry(mainWindow);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // The expected places hold only if the main window itself is on the screen, so a smaller
    // screen is reported as such.
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("the screen (%1x%2) is smaller than thought")
                            .arg(screen.width())
                            .arg(screen.height())));
    // The first request makes the help window; it is resized while closed,
    // then asked for again.
    window.TB_HelpClick();
    THelpViewer *viewer = ViewerOf(desktop);
    QVERIFY(viewer);
    // Closing only hides the help window. The same object is resized and shown again, so the
    // pointer stays valid.
    viewer->close();
    viewer->resize(help);
    // The place has to be worked out from the new size, not from the size at the first request.
    window.TB_HelpClick();
    QVERIFY(viewer->isVisible());
    const QRect placed = viewer->frameGeometry();
    if (centred)
        QCOMPARE(placed.center(), window.frameGeometry().center());
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // Also holds for a help window that was shifted: it still covers the middle of the main
    // window.
    QVERIFY(placed.contains(window.frameGeometry().center()));

    // Moved by the user and asked for again while open, it stays where it is.
    viewer->move(viewer->pos() - QPoint(20, 10));
    // Taken from the window after the move, so the comparison uses the place it really has.
    const QPoint moved = viewer->pos();
    window.TB_HelpClick();
    QCOMPARE(viewer->pos(), moved);
}

void tst_HelpWindow::helpClosesWithItsKeys_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void tst_HelpWindow::helpClosesWithItsKeys()
{
    QFETCH(QKeySequence, key);
    THelpViewer viewer(HelpFile, ProgramName());
    QVERIFY(viewer.ShowHelpContext(1000));
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    // From the page and from the contents alike.
    for (QWidget *focus : {static_cast<QWidget *>(viewer.Browser()), viewer.ContentsWidget()}) {
        QVERIFY(focus);
        // The key of the first pass has closed the window, so it is shown again before the second
        // part gets the focus.
        viewer.ShowHelpContext(1000);
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        focus->setFocus();
        QTest::keySequence(focus, key);
        QVERIFY2(!viewer.isVisible(), qPrintable(focus->objectName()));
    }
}

void tst_HelpWindow::helpPageNamesTheKeys()
{
    TTestDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // A viewer of its own is enough to read the page. The main window is not shown and only
    // supplies the actions with their keys.
    THelpViewer viewer(HelpFile, ProgramName());
    QVERIFY(viewer.ShowHelpContext(1000));
    const QString page = viewer.Browser()->toPlainText();
    int keys = 0;
    for (const char *name : {"TB_Folder", "TB_Database", "TB_Help", "TB_Info", "TB_Close"}) {
        auto *action = window.findChild<QAction *>(QLatin1String(name));
        QVERIFY(action);
        // The key as the user reads it, in German ("Strg+O").
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        // Needed before the next check, because every text contains an empty one and a missing
        // shortcut would pass unnoticed.
        QVERIFY2(!key.isEmpty(), name);
        QVERIFY2(page.contains(key), qPrintable(key));
        ++keys;
    }
    QCOMPARE(keys, 5);
    // The reading notes' key, which has no button.
    auto *notes = window.findChild<QAction *>(QStringLiteral("Action_Notes"));
    QVERIFY(notes);
    // The German name is compared literally, so this also fails when key names come out in English
    // as "Ctrl+H".
    QCOMPARE(notes->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+H"));
    QVERIFY(page.contains(QStringLiteral("Strg+H")));
    // The loop compares the page with whatever names Qt gives. These fixed texts make sure that
    // both are German.
    QVERIFY(page.contains(QStringLiteral("Strg+O")));
    QVERIFY(page.contains(QStringLiteral("Strg+D")));
    QVERIFY(page.contains(QStringLiteral("Strg+I")));
}

void tst_HelpWindow::helpWindowUsesTheWindowsFont()
{
    THelpViewer viewer(HelpFile, ProgramName());
    QVERIFY(viewer.ShowHelpContext(1000));
    // QFontInfo gives the family really used. Where Segoe UI is not installed, both sides name the
    // same substitute and the comparison still holds.
    const QString family = QFontInfo(DesignLook::Font(QStringLiteral("Segoe UI"), 13)).family();
    // The window's own parts (toolbar, contents) and the page's text.
    QCOMPARE(QFontInfo(viewer.font()).family(), family);
    QVERIFY(viewer.ContentsWidget());
    QCOMPARE(QFontInfo(viewer.ContentsWidget()->font()).family(), family);
    QTextCursor cursor(viewer.Browser()->document());
    // charFormat describes the character before the cursor, so the cursor first steps over the
    // page's first character.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(QFontInfo(cursor.charFormat().font()).family(), family);
}

QTEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"
