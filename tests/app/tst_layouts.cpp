// Places, sizes and settings of the windows.
#include "AppTestSupport.h"
#include "ScriptedDesktop.h"

#include "SqliteDatabase.h"
#include "Unit_Benutzer.h"
#include "Unit_RpxKonverter.h"
#include "Unit_Var.h"
#include "VLMDsgListView.h"
#include "VLMToolBar.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>

class tst_Layouts : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowFillsItsClientArea_data();
    void mainWindowFillsItsClientArea();
    void listColumns_data();
    void listColumns();
    void listSettings();
    void toolbarCommands();
    void userDialogPlaces_data();
    void userDialogPlaces();
};

void tst_Layouts::mainWindowFillsItsClientArea_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("as designed") << QSize(884, 561);
    QTest::newRow("enlarged") << QSize(1200, 800);
    QTest::newRow("reduced") << QSize(640, 400);
}

void tst_Layouts::mainWindowFillsItsClientArea()
{
    QFETCH(QSize, size);
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    QCOMPARE(window.size(), QSize(884, 561));
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *toolbar = window.findChild<TVLMToolBar *>("VLMToolBar1");
    auto *label = window.findChild<QLabel *>("Label_User");
    auto *list = window.findChild<QTreeWidget *>("ListView_Plan");
    auto *status = window.findChild<QStatusBar *>("StatusBar_Plan");
    const auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };

    QCOMPARE(window.size(), size);
    QCOMPARE(inWindow(toolbar).top(), 0);
    QCOMPARE(inWindow(toolbar).width(), size.width());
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
    QCOMPARE(list->columnCount(), 8);
    QCOMPARE(list->headerItem()->text(column), caption);
    QCOMPARE(list->columnWidth(column), width);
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
    QStringList seen;
    for (QAction *action : toolbar->actions())
        seen << (action->isSeparator() ? QStringLiteral("|")
                                       : action->objectName() + u':' + action->text() + u':' +
                                             action->toolTip());
    QCOMPARE(seen, (QStringList{"TB_Folder:Verzeichnis:Benutzer-Verzeichnis wählen", "|",
                                "TB_Database:Datenbank:Datenbank wählen", "|", "TB_Help:Hilfe:Hilfe",
                                "TB_Info:Information:Information", "|", "TB_Close:Beenden:Beenden"}));
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

void tst_Layouts::userDialogPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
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

QTEST_MAIN(tst_Layouts)
#include "tst_layouts.moc"
