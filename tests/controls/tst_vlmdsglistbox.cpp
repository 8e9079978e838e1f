#include "PixelProbe.h"
#include "VLMDsgListBox.h"

#include <QLineEdit>
#include <QTest>

using PixelProbe::at;
using PixelProbe::grabImage;

namespace {

constexpr TColor Bar1 = 0x00FFFFF0, Bar2 = 0x00FFFFE0;
constexpr TColor Sel1 = 0x00E0FFFF, Sel2 = 0x00D0FFFF;
constexpr TColor Foc1 = 0x00FFE0FF, Foc2 = 0x00FFD0FF;
constexpr TColor Mods1 = 0x00F0FFF0, Mods2 = 0x00E0F0E0;
constexpr TColor Line = 0x000000FF, LineFoc = 0x0000FF00;
constexpr TColor Border = 0x00123456;

void forceColours(TListColors &c)
{
    c.SetBarColor1(Bar1);
    c.SetBarColor2(Bar2);
    c.SetBarSelected1(Sel1);
    c.SetBarSelected2(Sel2);
    c.SetBarFocused1(Foc1);
    c.SetBarFocused2(Foc2);
    c.SetModsColor1(Mods1);
    c.SetModsColor2(Mods2);
    c.SetLineColor(Line);
    c.SetLineFocused(LineFoc);
}

struct Fixture
{
    QWidget window;
    TVLMDsgListBox *box;
    QLineEdit *other;

    explicit Fixture(const QStringList &items = {"", "", "", ""})
    {
        window.resize(260, 200);
        box = new TVLMDsgListBox(&window);
        box->setGeometry(0, 0, 200, 150);
        other = new QLineEdit(&window);
        other->setGeometry(0, 170, 100, 20);
        box->SetBorderColor(Border);
        forceColours(*box->ListColors());
        box->addItems(items);
    }

    QRect itemRect(int row) const
    {
        const QRect r = box->visualItemRect(box->item(row));
        return QRect(box->viewport()->mapTo(box, QPoint(0, r.top())), QSize(box->viewport()->width(), r.height()));
    }

    // Selects a row without moving the current row (and with it the dotted
    // focus rectangle) onto it.
    void selectOnly(int row)
    {
        box->selectionModel()->select(box->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
};

class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class tst_VLMDsgListBox : public QObject
{
    Q_OBJECT
private slots:
    void constructionDefaults();
    void itemBarFollowsState_data();
    void itemBarFollowsState();
    void separatorLinesRunUnderEachItem_data();
    void separatorLinesRunUnderEachItem();
    void outerRingIsBorderColor_data();
    void outerRingIsBorderColor();
    void textFollowsAlignmentAndSelection();
    void propertyWritesRepaintOnlyWhenTheyChangeSomething_data();
    void propertyWritesRepaintOnlyWhenTheyChangeSomething();
    void aStyleOverwritesSingleColours();
};

void tst_VLMDsgListBox::constructionDefaults()
{
    TVLMDsgListBox box;
    QCOMPARE(box.BorderColor(), TColor(12758687));
    QVERIFY(box.SelBold());
    QVERIFY(box.DrawMods());
    QVERIFY(box.ShowLines());
    QCOMPARE(box.Alignment(), daLeft);
    QCOMPARE(box.ListStyle(), dsStandard);
    QCOMPARE(box.ListColors()->LineColor(), TColor(0));
    QCOMPARE(box.BorderStyle(), bsNone);
    QCOMPARE(box.ItemHeight(), 20);
    QVERIFY(!box.Ctl3D());
    QCOMPARE(QFontInfo(box.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(box.font().pointSize(), 10);
    box.addItems({"a", "b"});
    QCOMPARE(box.visualItemRect(box.item(1)).top() - box.visualItemRect(box.item(0)).top(), 20);
    box.SetItemHeight(24);
    QCOMPARE(box.visualItemRect(box.item(1)).top() - box.visualItemRect(box.item(0)).top(), 24);
}

void tst_VLMDsgListBox::itemBarFollowsState_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("drawMods");
    QTest::addColumn<TColor>("top");
    QTest::addColumn<TColor>("beforeLine");
    QTest::newRow("a normal item shows the bar colours") << 0 << false << false << true << Bar1 << Bar2;
    QTest::newRow("an odd item is alternate while DrawMods is on") << 1 << false << false << true << Mods1 << Mods2;
    QTest::newRow("an odd item is normal while DrawMods is off") << 1 << false << false << false << Bar1 << Bar2;
    QTest::newRow("a selected item without focus") << 2 << true << false << true << Sel1 << Sel2;
    QTest::newRow("a selected item with focus") << 2 << true << true << true << Foc1 << Foc2;
    QTest::newRow("a selected odd item ignores DrawMods") << 3 << true << true << true << Foc1 << Foc2;
}

void tst_VLMDsgListBox::itemBarFollowsState()
{
    QFETCH(int, row);
    QFETCH(bool, selected);
    QFETCH(bool, focused);
    QFETCH(bool, drawMods);
    QFETCH(TColor, top);
    QFETCH(TColor, beforeLine);
    Fixture f;
    QVERIFY(PixelProbe::showActive(f.window));
    f.box->SetDrawMods(drawMods);
    f.box->SetShowLines(false);
    f.box->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    if (selected)
        f.selectOnly(row);
    if (focused)
        f.box->setFocus();
    else
        f.other->setFocus();
    QCOMPARE(f.box->hasFocus(), focused);
    const QImage img = grabImage(*f.box);
    const QRect r = f.itemRect(row);
    const int x = r.left() + r.width() / 2;
    // Row 0 carries the dotted focus rectangle while focused; the others don't.
    COMPARE_COLOR(at(img, x | 1, r.top()), top);
    COMPARE_COLOR(at(img, x | 1, r.bottom()), beforeLine);
}

void tst_VLMDsgListBox::separatorLinesRunUnderEachItem_data()
{
    QTest::addColumn<bool>("showLines");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("where");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("the first item has no line above it") << true << false << -1 << "0 top" << Bar1;
    QTest::newRow("every item gets a line on its own last row") << true << false << -1 << "0 bottom" << Line;
    QTest::newRow("the line under an alternate item") << true << false << -1 << "1 bottom" << Line;
    QTest::newRow("the line above a later item covers the row above") << true << false << -1 << "2 above" << Line;
    QTest::newRow("a selected focused item draws its upper line in LineFocused")
        << true << true << 2 << "2 above" << LineFoc;
    QTest::newRow("a selected focused last item draws its own last row in LineFocused")
        << true << true << 3 << "3 bottom" << LineFoc;
    QTest::newRow("the item below a focused selection lays its upper line over the selection's last row")
        << true << true << 2 << "2 bottom" << Line;
    QTest::newRow("a selected item without focus keeps LineColor") << true << false << 2 << "2 above" << Line;
    QTest::newRow("the item below a focused selection keeps LineColor") << true << true << 2 << "3 bottom" << Line;
    QTest::newRow("without lines the last row shows the bar") << false << false << -1 << "0 bottom" << Bar2;
    QTest::newRow("without lines nothing covers the row above") << false << true << 2 << "2 above" << Mods2;
}

void tst_VLMDsgListBox::separatorLinesRunUnderEachItem()
{
    QFETCH(bool, showLines);
    QFETCH(bool, focused);
    QFETCH(int, selectedRow);
    QFETCH(QString, where);
    QFETCH(TColor, expected);
    Fixture f;
    QVERIFY(PixelProbe::showActive(f.window));
    f.box->SetShowLines(showLines);
    f.box->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    if (selectedRow >= 0)
        f.selectOnly(selectedRow);
    if (focused)
        f.box->setFocus();
    else
        f.other->setFocus();
    const QImage img = grabImage(*f.box);
    const QStringList parts = where.split(u' ');
    const QRect r = f.itemRect(parts[0].toInt());
    const int y = parts[1] == "top" ? r.top() : parts[1] == "bottom" ? r.bottom() : r.top() - 1;
    // Odd x: clear of the dotted focus rectangle on row 0.
    for (int x : {r.left() + 1, r.left() + 41, r.right() - 1})
        COMPARE_COLOR(at(img, x | 1, y), expected);
}

void tst_VLMDsgListBox::outerRingIsBorderColor_data()
{
    QTest::addColumn<bool>("ctl3d");
    QTest::newRow("flat frame is painted in BorderColor") << false;
    QTest::newRow("three-dimensional frame still gets the BorderColor ring") << true;
}

void tst_VLMDsgListBox::outerRingIsBorderColor()
{
    QFETCH(bool, ctl3d);
    Fixture f;
    f.box->SetCtl3D(ctl3d);
    const QImage img = grabImage(*f.box);
    const int w = img.width();
    const int h = img.height();
    for (const QPoint &p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0),
                            QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
        COMPARE_COLOR(at(img, p.x(), p.y()), Border);
    QVERIFY(at(img, w / 2, 2) != Border);
}

void tst_VLMDsgListBox::textFollowsAlignmentAndSelection()
{
    Fixture f({"HHH", "HHH", "&"});
    auto *c = f.box->ListColors();
    for (auto set : {&TListColors::SetBarColor1, &TListColors::SetBarColor2, &TListColors::SetModsColor1,
                     &TListColors::SetModsColor2, &TListColors::SetBarSelected1, &TListColors::SetBarSelected2})
        (c->*set)(clWhite);
    f.box->SetShowLines(false);
    f.box->SetFontColor(0x00000080);
    auto cell = [&](int row) {
        const QRect r = f.itemRect(row);
        return QRect(r.left(), r.top(), r.width(), r.height());
    };
    f.selectOnly(0);
    QImage img = grabImage(*f.box);
    QVERIFY(PixelProbe::inkCount(img, cell(0), clWhite) > PixelProbe::inkCount(img, cell(1), clWhite));
    QVERIFY2(PixelProbe::inkCount(img, cell(2), clWhite) > 0, "an ampersand is printed as itself");
    const QColor ink = PixelProbe::darkest(img, cell(1));
    QVERIFY2(ink.red() > 80 && ink.green() < 30 && ink.blue() < 30, qPrintable(ink.name()));

    f.box->SetSelBold(false);
    img = grabImage(*f.box);
    QCOMPARE(PixelProbe::inkCount(img, cell(0), clWhite), PixelProbe::inkCount(img, cell(1), clWhite));

    QRect ink1 = PixelProbe::inkBox(img, cell(1), clWhite);
    const QRect r1 = cell(1);
    QVERIFY2(ink1.left() >= r1.left() + 2 && ink1.left() <= r1.left() + 4, "left text starts 2 pixels in");
    QVERIFY(ink1.top() >= r1.top() + 1);
    f.box->SetAlignment(daRight);
    img = grabImage(*f.box);
    ink1 = PixelProbe::inkBox(img, cell(1), clWhite);
    QVERIFY2(ink1.right() <= r1.right() - 2 && ink1.right() >= r1.right() - 4, "right text ends 2 pixels before");
    f.box->SetAlignment(daCenter);
    img = grabImage(*f.box);
    ink1 = PixelProbe::inkBox(img, cell(1), clWhite);
    QVERIFY(qAbs((ink1.left() - r1.left()) - (r1.right() - ink1.right())) <= 3);
}

void tst_VLMDsgListBox::propertyWritesRepaintOnlyWhenTheyChangeSomething_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("Alignment unchanged") << QByteArray("Alignment") << QVariant::fromValue(daLeft) << false;
    QTest::newRow("Alignment changed") << QByteArray("Alignment") << QVariant::fromValue(daRight) << true;
    QTest::newRow("BorderColor unchanged") << QByteArray("BorderColor") << QVariant(uint(Border)) << false;
    QTest::newRow("BorderColor changed") << QByteArray("BorderColor") << QVariant(uint(0x00ABCDEF)) << true;
    QTest::newRow("ListStyle unchanged still reloads and repaints")
        << QByteArray("ListStyle") << QVariant::fromValue(dsStandard) << true;
    QTest::newRow("ShowLines waits for the next repaint") << QByteArray("ShowLines") << QVariant(false) << false;
    QTest::newRow("SelBold waits for the next repaint") << QByteArray("SelBold") << QVariant(false) << false;
}

void tst_VLMDsgListBox::propertyWritesRepaintOnlyWhenTheyChangeSomething()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, repaints);
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    settle();
    PaintCounter paints;
    f.box->viewport()->installEventFilter(&paints);
    QVERIFY(f.box->setProperty(property.constData(), value));
    settle();
    QCOMPARE(paints.count > 0, repaints);
}

void tst_VLMDsgListBox::aStyleOverwritesSingleColours()
{
    TVLMDsgListBox box;
    box.ListColors()->SetLineFocused(0x00ABCDEF);
    box.SetListStyle(dsModern);
    QCOMPARE(box.ListColors()->LineFocused(), TColor(0x00B0AEAD));
    QCOMPARE(box.ListColors()->Style(), dsModern);
    QCOMPARE(box.ListStyle(), dsModern);
}

QTEST_MAIN(tst_VLMDsgListBox)
#include "tst_vlmdsglistbox.moc"
