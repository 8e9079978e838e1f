// Places, sizes and settings of the windows.
#include "DesignLook.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_Benutzer.h"
#include "Unit_DLG_Info.h"
#include "Unit_RpxKonverter.h"
#include "Unit_Var.h"
#include "VLMDsgListBox.h"
#include "VLMDsgListView.h"
#include "VLMGraphics.h"
#include "VLMToolBar.h"
#include "fronts/GermanQtTexts.h"
#include "sqlite/SqliteDatabase.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The darkest pixel of an image, by lightness: the text of a button.
int DarkestLightness(const QImage &image)
{
    // Lightness runs from 0 to 255, so the search starts at the top and can only go down; an image
    // without pixels returns 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}

} // namespace

// The window and dialog objects are locals of the test functions, so each data row starts from
// freshly created ones. What outlives a test is the global PlanConnection; a test that points it
// at its own database has to set it back to null before that database goes away.
class tst_Layouts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowFillsItsClientArea_data();
    void mainWindowFillsItsClientArea();
    void listColumns_data();
    void listColumns();
    void listSettings();
    void toolbarCommands();
    void userDialogPlaces_data();
    void userDialogPlaces();
    void listsUseTheLayoutsFont_data();
    void listsUseTheLayoutsFont();
    void listFramesAreDrawnInBorderColor_data();
    void listFramesAreDrawnInBorderColor();
    void dialogsAreCentredOnTheScreen_data();
    void dialogsAreCentredOnTheScreen();
    void disabledOkLooksDisabled();
};

void tst_Layouts::initTestCase()
{
    // This runs once before the first test. The font checks further down compare resolved
    // families, so the substitutes have to be installed before a window asks for its fonts.
    VLMInstallFontSubstitutes();
    // The tooltips name the keys in Qt's German words ("Strg+O"), as the
    // program loads them before its window.
    InstallGermanQtTexts(*qApp);
}

void tst_Layouts::mainWindowFillsItsClientArea_data()
{
    QTest::addColumn<QSize>("size");
    // The first row keeps the size the window is created with. The other two pull it larger and
    // smaller, to show that the children follow in both directions.
    QTest::newRow("as designed") << QSize(884, 561);
    QTest::newRow("enlarged") << QSize(1200, 800);
    QTest::newRow("reduced") << QSize(640, 400);
}

void tst_Layouts::mainWindowFillsItsClientArea()
{
    QFETCH(QSize, size);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // Compared before the resize, so the designed size is checked in all three rows and not just
    // in the one that keeps it.
    QCOMPARE(window.size(), QSize(884, 561));
    window.resize(size);
    window.show();
    // The places of the children are read after the window is exposed, because Qt settles pending
    // layouts when a widget is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *toolbar = window.findChild<TVLMToolBar *>("VLMToolBar1");
    auto *label = window.findChild<QLabel *>("Label_User");
    auto *list = window.findChild<QTreeWidget *>("ListView_Plan");
    auto *status = window.findChild<QStatusBar *>("StatusBar_Plan");
    // A widget's own position is relative to its parent, which need not be the window. mapTo
    // carries the origin over into window coordinates, so that the parts can be compared with each
    // other.
    const auto inWindow = [&](QWidget *w) {
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    };

    QCOMPARE(window.size(), size);
    QCOMPARE(inWindow(toolbar).top(), 0);
    QCOMPARE(inWindow(toolbar).width(), size.width());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the next part
    // begins at bottom() + 1. At a window height of 561 the status bar covers rows 540 to 560 and
    // the list has to end at row 539, with no gap and no overlap.
    QCOMPARE(inWindow(label), QRect(0, inWindow(toolbar).bottom() + 1, size.width(), 25));
    QCOMPARE(inWindow(list).top(), inWindow(label).bottom() + 1);
    QCOMPARE(inWindow(list).width(), size.width());
    QCOMPARE(inWindow(status).height(), 21);
    QCOMPARE(inWindow(status).bottom(), size.height() - 1);
    QCOMPARE(inWindow(list).bottom() + 1, inWindow(status).top());
}

void tst_Layouts::listColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("right");
    // The widths add up to 850 pixels, 34 less than the designed window width of 884. "Stunden" is
    // the one column expected to be right-aligned.
    QTest::newRow("Nr.") << 0 << "Nr." << 50 << false;
    QTest::newRow("Datum") << 1 << "Datum" << 80 << false;
    QTest::newRow("Schicht") << 2 << "Schicht" << 60 << false;
    QTest::newRow("Dienstzeit") << 3 << "Dienstzeit" << 90 << false;
    QTest::newRow("Pause") << 4 << "Pause" << 50 << false;
    QTest::newRow("Tätigkeit") << 5 << "Tätigkeit" << 200 << false;
    QTest::newRow("Stunden") << 6 << "Stunden" << 60 << true;
    QTest::newRow("Bemerkung") << 7 << "Bemerkung" << 260 << false;
}

void tst_Layouts::listColumns()
{
    QFETCH(int, column);
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, right);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    auto *list = window.findChild<QTreeWidget *>("ListView_Plan");
    // The data rows look at columns 0 to 7 one at a time and would not notice a ninth, so the
    // count is checked as well.
    QCOMPARE(list->columnCount(), 8);
    QCOMPARE(list->headerItem()->text(column), caption);
    QCOMPARE(list->columnWidth(column), width);
    // The alignment can carry vertical flags too. Masking with AlignRight and turning the result
    // into a bool compares nothing but the horizontal side in question.
    QCOMPARE(bool(list->headerItem()->textAlignment(column) & Qt::AlignRight), right);
}

void tst_Layouts::listSettings()
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    auto *list = window.findChild<TVLMDsgListView *>("ListView_Plan");
    QCOMPARE(list->ListViewStyle(), dsModern);
    QCOMPARE(list->BorderColor(), TColor(0x00DADADA));
    QVERIFY(list->IndexDraw());
    QVERIFY(list->HeaderFrame());
    QVERIFY(!list->SelBold());
    QVERIFY(!list->DrawMods());
    QVERIFY(!list->FixedCols());
    QVERIFY(!list->CheckedOn());
    QCOMPARE(list->SortStyle(), sAlphaNum);
    // The columns are numbered from 0 to 7, so -1 names none of them: the new list is not sorted
    // by a column.
    QCOMPARE(list->ColumnSort(), -1);
    auto *label = window.findChild<QLabel *>("Label_User");
    QCOMPARE(label->palette().color(QPalette::Window), QColor(0x2C, 0x58, 0x9A));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xF0, 0xF0, 0xF0));
    QCOMPARE(label->font().pixelSize(), 16);
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0xF1, 0xF1, 0xF1));
}

void tst_Layouts::toolbarCommands()
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    auto *toolbar = window.findChild<TVLMToolBar *>("VLMToolBar1");
    // The toolbar is flattened into one list of strings, "name:text:tooltip" for a command and "|"
    // for a separator. A single comparison then covers the order, the grouping and the texts, and
    // a failure reports the first entry that differs.
    QStringList seen;
    for (QAction *action : toolbar->actions())
        seen << (action->isSeparator()
                     ? QStringLiteral("|")
                     : action->objectName() + u':' + action->text() + u':' + action->toolTip());
    // The hint first, as the layout gives it; the key on a line of its own.
    QCOMPARE(seen,
             (QStringList{"TB_Folder:Verzeichnis:Benutzer-Verzeichnis wählen\nStrg+O", "|",
                          "TB_Database:Datenbank:Datenbank wählen\nStrg+D", "|",
                          "TB_Help:Hilfe:Hilfe\nF1", "TB_Info:Information:Information\nStrg+I", "|",
                          "TB_Close:Beenden:Beenden\nStrg+Q"}));
    // With this style the captions compared above are not painted on the buttons; the tooltip is
    // where the user reads what a button does.
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

void tst_Layouts::userDialogPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The rectangles are relative to the widget's parent, as geometry() returns them. The list and
    // Abbrechen share a right edge: 16 + 305 and 237 + 84 both give 321. OK ends at 231, six
    // pixels before Abbrechen.
    QTest::newRow("top panel") << "Panel_Top" << QRect(0, 0, 337, 73);
    QTest::newRow("person") << "Image1" << QRect(12, 14, 48, 48);
    QTest::newRow("header") << "Label_Header" << QRect(70, 46, 322, 21);
    QTest::newRow("list") << "ListBox_Benutzer" << QRect(16, 88, 305, 153);
    QTest::newRow("OK") << "Button_OK" << QRect(147, 258, 84, 25);
    QTest::newRow("Abbrechen") << "Button_Cancel" << QRect(237, 258, 84, 25);
}

void tst_Layouts::userDialogPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QTemporaryDir dir;
    SqlTest::CreateSampleDatabase(dir.filePath("Rotaplex.db"));
    TSqliteDatabase db(dir.filePath("Rotaplex.db"));
    // The dialog gets no database as an argument, so the global has to point at one before the
    // dialog is created. It is set back before the first comparison, because a failing QCOMPARE
    // leaves the function at once and would leave the global pointing at the destroyed local db.
    PlanConnection = &db;
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    PlanConnection = nullptr;
    QCOMPARE(dialog.size(), QSize(337, 297));
    auto *widget = dialog.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(dialog.findChild<QWidget *>("Label_Title")->pos(), QPoint(70, 16));
}

void tst_Layouts::listsUseTheLayoutsFont_data()
{
    QTest::addColumn<bool>("userDialog");
    QTest::newRow("list view of the main window") << false;
    QTest::newRow("list box of the user dialog") << true;
}

void tst_Layouts::listsUseTheLayoutsFont()
{
    QFETCH(bool, userDialog);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    TDLG_Benutzer dialog(desktop); // no database: an error, and the dialog opens
    // The two lists have different classes, so one branch is cast to QWidget to give the
    // conditional a common type. findChild still searches for the exact control class and returns
    // null if the name belongs to another one.
    QWidget *list =
        userDialog ? static_cast<QWidget *>(dialog.findChild<TVLMDsgListBox *>("ListBox_Benutzer"))
                   : window.findChild<TVLMDsgListView *>("ListView_Plan");
    QVERIFY(list);
    // Header and rows are painted with the control's font: the layouts' Segoe
    // UI at 13 pixels, by the same stand-in the window uses, not the
    // control's own default (Arial).
    const QFontInfo expected(DesignLook::Font(QStringLiteral("Segoe UI"), 13));
    // QFontInfo describes the font the system really matched, whereas QFont would just repeat the
    // family that was asked for.
    const QFontInfo got(list->font());
    QCOMPARE(got.pixelSize(), 13);
    QCOMPARE(got.family(), expected.family());
    QCOMPARE(got.family(),
             QFontInfo((userDialog ? static_cast<QWidget &>(dialog) : window).font()).family());
    // If Segoe UI and Arial resolved to the same family here, the comparisons above could not tell
    // the layout's font from the control's default. This line fails in that case.
    QVERIFY(got.family() != QFontInfo(VLMArialFont(10)).family());
}

void tst_Layouts::listFramesAreDrawnInBorderColor_data()
{
    QTest::addColumn<bool>("userDialog");
    QTest::addColumn<QColor>("border");
    QTest::newRow("list view, 0x00DADADA") << false << QColor(0xDA, 0xDA, 0xDA);
    // A TColor holds red in its lowest byte: 0x00B3ADAB is red AB, green AD, blue B3, the reverse
    // of the order QColor takes. The grey of the row above reads the same both ways.
    QTest::newRow("list box, 0x00B3ADAB") << true << QColor(0xAB, 0xAD, 0xB3);
}

void tst_Layouts::listFramesAreDrawnInBorderColor()
{
    QFETCH(bool, userDialog);
    QFETCH(QColor, border);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    TDLG_Benutzer dialog(desktop, &window);
    QWidget &shown = userDialog ? static_cast<QWidget &>(dialog) : window;
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QWidget *list =
        userDialog ? static_cast<QWidget *>(dialog.findChild<TVLMDsgListBox *>("ListBox_Benutzer"))
                   : window.findChild<TVLMDsgListView *>("ListView_Plan");
    QVERIFY(list);
    const QImage image = list->grab().toImage();
    // The size is taken from the image, not from the widget: on a scaled screen the grabbed image
    // has more pixels than the widget has units, and the points below are image pixels.
    const int w = image.width(), h = image.height();
    // In a tiny image the eight points would fall together, and at a height of 2 the inner point
    // at h - 2 would lie on the ring itself.
    QVERIFY(w > 20 && h > 20);
    // The outermost ring, on each side and in the corners.
    for (const QPoint p :
         {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w - 1, 0), QPoint(w - 1, h / 2),
          QPoint(w - 1, h - 1), QPoint(w / 2, h - 1), QPoint(0, h - 1), QPoint(0, h / 2)})
        QVERIFY2(
            image.pixelColor(p) == border,
            qPrintable(
                QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(image.pixelColor(p).name())));
    // Inside the ring lies the list, not the frame colour.
    QVERIFY(image.pixelColor(w / 2, h - 2) != border);
}

void tst_Layouts::dialogsAreCentredOnTheScreen_data()
{
    QTest::addColumn<bool>("userDialog");
    QTest::newRow("information dialog: centre of the screen") << false;
    QTest::newRow("user dialog: centre of the desktop") << true;
}

void tst_Layouts::dialogsAreCentredOnTheScreen()
{
    QFETCH(bool, userDialog);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // The main window off to a corner: a dialog centred on it would show.
    window.move(0, 0);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The dialog also has the window as its parent. Declared after the window, the pointer is
    // destroyed first, and a deleted QObject leaves its parent's list of children, so the dialog
    // is not deleted twice.
    std::unique_ptr<QDialog> dialog;
    if (userDialog)
        dialog = std::make_unique<TDLG_Benutzer>(desktop, &window);
    else
        dialog = std::make_unique<TDLG_Info>(desktop, &window);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QScreen *screen = window.screen();
    // The available geometry leaves out panels and task bars, on one screen or joined over the
    // whole desktop. With a single screen both rows expect the same centre.
    const QRect area =
        userDialog ? screen->availableVirtualGeometry() : screen->availableGeometry();
    // The frame is measured with its title bar. Centres are rounded to whole pixels, hence the
    // small tolerance on |x| + |y|: an offset of (1, -1) gives 2 and passes, (2, 1) gives 3 and
    // fails.
    const QPoint offset = dialog->frameGeometry().center() - area.center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void tst_Layouts::disabledOkLooksDisabled()
{
    // Without users nothing is selected, and the timer disables OK.
    QTemporaryDir dir;
    SqlTest::CreateSampleDatabase(dir.filePath("Rotaplex.db"));
    {
        // The inner block ends this connection before the database is opened again for the dialog.
        SqlTest::TRawConnection raw(dir.filePath("Rotaplex.db"));
        raw.Exec("DELETE FROM tab_benutzer");
    }
    TSqliteDatabase db(dir.filePath("Rotaplex.db"));
    PlanConnection = &db;
    TScriptedDesktop desktop;
    TDLG_Benutzer dialog(desktop);
    PlanConnection = nullptr;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *ok = dialog.findChild<QPushButton *>("Button_OK");
    QVERIFY(ok->isEnabled()); // its design state until the first tick
    const QImage enabled = ok->grab().toImage();
    // The macro keeps running the event loop while it waits, which lets the dialog's timer fire;
    // it gives up after five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!ok->isEnabled(), 5000);
    const QImage disabled = ok->grab().toImage();
    QVERIFY(enabled != disabled);
    // The platform greys the text of a disabled button.
    QVERIFY2(DarkestLightness(disabled) > DarkestLightness(enabled) + 40,
             qPrintable(QStringLiteral("%1 vs %2")
                            .arg(DarkestLightness(disabled))
                            .arg(DarkestLightness(enabled))));
}

// The macro writes a main() that creates the QApplication and runs the slots. The moc file is
// included below it because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(tst_Layouts)
#include "tst_layouts.moc"
