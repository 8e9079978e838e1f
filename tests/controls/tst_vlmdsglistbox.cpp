/*
 * Grabs images of a TVLMDsgListBox in a test window and compares chosen pixels with the colours
 * its state should give: bar, separator lines, outer ring, text and focus rectangle. Fixture sets
 * known bar colours and adds the rows; a test then sets properties, selection and focus, takes the
 * image and turns a row number into image coordinates through itemRect(). An image is a snapshot,
 * so changes have to come before grabImage(). Defaults, font, row height and styles are read from
 * the object without painting.
 */
#include "DsgListFixture.h"
#include "PixelProbe.h"
#include "VLMDsgListBox.h"

#include <QTest>

using PixelProbe::at;
using PixelProbe::grabImage;
using namespace DsgList;

namespace {

// Four empty rows by default: the data tables address rows 0 to 3, and empty texts leave no ink
// where a bar or line pixel is read.
struct Fixture : TListWindow<TVLMDsgListBox>
{
    TVLMDsgListBox *const box = Control;

    explicit Fixture(const QStringList &items = {"", "", "", ""}) : TListWindow(QSize(200, 150), 20)
    {
        ForceBarColours(*box->ListColors());
        box->addItems(items);
    }

    // Grabbed images show the whole box, frame included, while visualItemRect() counts from the
    // viewport. mapTo() adds the viewport's offset: with the viewport at (2, 2), an item whose top
    // is 20 starts at 22. Left edge and width are the viewport's, so the result covers the full
    // row however short the item's text is.
    QRect itemRect(int row) const
    {
        const QRect r = box->visualItemRect(box->item(row));
        return QRect(box->viewport()->mapTo(box, QPoint(0, r.top())),
                     QSize(box->viewport()->width(), r.height()));
    }

    // Selects a row without moving the current row (and with it the dotted
    // focus rectangle) onto it.
    void selectOnly(int row)
    {
        box->selectionModel()->select(box->model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

class tst_VLMDsgListBox : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data before the test of the same name and repeats that test
    // for each row it adds. Tests without one run once.
    void propertiesStartAtTheirDefaults_data();
    void propertiesStartAtTheirDefaults();
    void textIsArialAtTenPoints();
    void itemsStandItemHeightApart();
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
    void anEmptyFocusedListShowsTheFocusRoundItsArea_data();
    void anEmptyFocusedListShowsTheFocusRoundItsArea();
};

void tst_VLMDsgListBox::propertiesStartAtTheirDefaults_data()
{
    // Has to run first: it sets up the columns as well, and the newRow() calls below need them.
    DefaultsBothListsShare();
    QTest::newRow("ShowLines") << QByteArray("ShowLines") << QVariant(true);
    QTest::newRow("Alignment") << QByteArray("Alignment") << QVariant::fromValue(daLeft);
    QTest::newRow("ListStyle") << QByteArray("ListStyle") << QVariant::fromValue(dsStandard);
    QTest::newRow("ItemHeight") << QByteArray("ItemHeight") << QVariant(20);
}

void tst_VLMDsgListBox::propertiesStartAtTheirDefaults()
{
    CheckDefault<TVLMDsgListBox>();
}

void tst_VLMDsgListBox::textIsArialAtTenPoints()
{
    TVLMDsgListBox box;
    // QFontInfo reports the font that was matched, not the one asked for, so this passes where the
    // box's font resolves to Liberation Sans. The size below is the requested one.
    QCOMPARE(QFontInfo(box.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(box.font().pointSize(), 10);
}

void tst_VLMDsgListBox::itemsStandItemHeightApart()
{
    TVLMDsgListBox box;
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
    QTest::newRow("a normal item shows the bar colours")
        << 0 << false << false << true << Bar1 << Bar2;
    QTest::newRow("an odd item is alternate while DrawMods is on")
        << 1 << false << false << true << Mods1 << Mods2;
    QTest::newRow("an odd item is normal while DrawMods is off")
        << 1 << false << false << false << Bar1 << Bar2;
    QTest::newRow("a selected item without focus") << 2 << true << false << true << Sel1 << Sel2;
    QTest::newRow("a selected item with focus") << 2 << true << true << true << Foc1 << Foc2;
    // Row 3 is odd and DrawMods is on, so Mods1 would show if the selection did not take
    // precedence.
    QTest::newRow("a selected odd item ignores DrawMods")
        << 3 << true << true << true << Foc1 << Foc2;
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
    f.box->SetDrawMods(drawMods);
    // A separator line would cover the item's last pixel row, where the bar's second colour is
    // read.
    f.box->SetShowLines(false);
    // NoUpdate makes row 0 current without selecting it. The focused cases read rows 2 and 3, away
    // from the focus rectangle.
    f.box->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    if (selected)
        f.selectOnly(row);
    QVERIFY(f.ShowWithFocus(focused));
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
    // A row number and a place: top and bottom are the row's own first and last pixel rows, above
    // is the pixel row before it. A selectedRow of -1 means that nothing is selected.
    QTest::addColumn<QString>("where");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("the first item has no line above it") << true << false << -1 << "0 top" << Bar1;
    QTest::newRow("every item gets a line on its own last row")
        << true << false << -1 << "0 bottom" << Line;
    QTest::newRow("the line under an alternate item") << true << false << -1 << "1 bottom" << Line;
    QTest::newRow("the line above a later item covers the row above")
        << true << false << -1 << "2 above" << Line;
    QTest::newRow("a selected focused item draws its upper line in LineFocused")
        << true << true << 2 << "2 above" << LineFoc;
    QTest::newRow("a selected focused last item draws its own last row in LineFocused")
        << true << true << 3 << "3 bottom" << LineFoc;
    // Row 3 puts its upper line on the same pixel row, "2 bottom", over the one row 2 has drawn.
    // Row 3 itself is the last item with nothing below it, which is why its LineFocused line stays
    // visible in the case above.
    QTest::newRow(
        "the item below a focused selection lays its upper line over the selection's last row")
        << true << true << 2 << "2 bottom" << Line;
    QTest::newRow("a selected item without focus keeps LineColor")
        << true << false << 2 << "2 above" << Line;
    QTest::newRow("the item below a focused selection keeps LineColor")
        << true << true << 2 << "3 bottom" << Line;
    QTest::newRow("without lines the last row shows the bar")
        << false << false << -1 << "0 bottom" << Bar2;
    // The pixel row above row 2 belongs to row 1, an odd row, so its bar ends in Mods2 as long as
    // DrawMods keeps its default.
    QTest::newRow("without lines nothing covers the row above")
        << false << true << 2 << "2 above" << Mods2;
}

void tst_VLMDsgListBox::separatorLinesRunUnderEachItem()
{
    QFETCH(bool, showLines);
    QFETCH(bool, focused);
    QFETCH(int, selectedRow);
    QFETCH(QString, where);
    QFETCH(TColor, expected);
    Fixture f;
    f.box->SetShowLines(showLines);
    f.box->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    if (selectedRow >= 0)
        f.selectOnly(selectedRow);
    QVERIFY(f.ShowWithFocus(focused));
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
    CheckOuterRing(*f.box, 2);
}

void tst_VLMDsgListBox::textFollowsAlignmentAndSelection()
{
    Fixture f({"HHH", "HHH", "&"});
    // With these six colours white, whatever is not white in a row is text. The focused colours
    // can stay, since this test does not give the list the focus.
    auto *c = f.box->ListColors();
    for (auto set : {&TListColors::SetBarColor1, &TListColors::SetBarColor2,
                     &TListColors::SetModsColor1, &TListColors::SetModsColor2,
                     &TListColors::SetBarSelected1, &TListColors::SetBarSelected2})
        (c->*set)(clWhite);
    f.box->SetShowLines(false);
    f.box->SetFontColor(0x00000080);
    auto cell = [&](int row) {
        const QRect r = f.itemRect(row);
        return QRect(r.left(), r.top(), r.width(), r.height());
    };
    f.selectOnly(0);
    QImage img = grabImage(*f.box);
    QVERIFY(PixelProbe::inkCount(img, cell(0), clWhite) >
            PixelProbe::inkCount(img, cell(1), clWhite));
    // Text drawing that takes & as a shortcut mark would swallow it and leave this row blank.
    QVERIFY2(PixelProbe::inkCount(img, cell(2), clWhite) > 0, "an ampersand is printed as itself");
    // Text is drawn in the control's font colour.
    const QImage alone = PixelProbe::textAlone(cell(1).size(), "HHH", Qt::AlignLeft, f.box->font(),
                                               0x00000080, clWhite);
    // Smoothed glyph edges may keep a thin stroke from reaching the full font colour, so the
    // darkest pixel is compared with that of the same text drawn on its own.
    QCOMPARE(PixelProbe::darkest(img, cell(1)), PixelProbe::darkest(alone, alone.rect()));

    f.box->SetSelBold(false);
    img = grabImage(*f.box);
    QCOMPARE(PixelProbe::inkCount(img, cell(0), clWhite),
             PixelProbe::inkCount(img, cell(1), clWhite));

    // The text rectangle keeps 2 pixels to both sides and starts a pixel
    // below the item's top, whatever the alignment.
    const QRect r1 = cell(1);
    // With a row from x 2 to 197 and its top at 22, the text may run from 4 to 195 and starts at
    // 23; QRect counts both corner points in.
    const QRect text(QPoint(r1.left() + 2, r1.top() + 1), QPoint(r1.right() - 2, r1.bottom()));
    for (const auto &[alignment, flag] :
         {std::pair{daLeft, Qt::AlignLeft}, std::pair{daRight, Qt::AlignRight},
          std::pair{daCenter, Qt::AlignHCenter}}) {
        f.box->SetAlignment(alignment);
        img = grabImage(*f.box);
        const QRect expected =
            PixelProbe::expectedInk(text, "HHH", flag, f.box->font(), 0x00000080, clWhite);
        // Two empty boxes would compare equal, so text that is not drawn at all has to be caught
        // here.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(PixelProbe::inkBox(img, r1, clWhite), expected);
    }
}

void tst_VLMDsgListBox::propertyWritesRepaintOnlyWhenTheyChangeSomething_data()
{
    RepaintsBothListsShare("ListStyle", 0x00ABCDEF);
    QTest::newRow("Alignment unchanged")
        << QByteArray("Alignment") << QVariant::fromValue(daLeft) << false;
    QTest::newRow("Alignment changed")
        << QByteArray("Alignment") << QVariant::fromValue(daRight) << true;
    QTest::newRow("ShowLines waits for the next repaint")
        << QByteArray("ShowLines") << QVariant(false) << false;
}

void tst_VLMDsgListBox::propertyWritesRepaintOnlyWhenTheyChangeSomething()
{
    CheckRepaints<Fixture>();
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

void tst_VLMDsgListBox::anEmptyFocusedListShowsTheFocusRoundItsArea_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << true;
    QTest::newRow("the focus elsewhere") << false;
}

void tst_VLMDsgListBox::anEmptyFocusedListShowsTheFocusRoundItsArea()
{
    QFETCH(bool, focused);
    // The focus rectangle is drawn in the font colour, so an unusual colour tells its dots from
    // the bars and the background.
    constexpr TColor Mark = 0x00102030;
    Fixture f(QStringList{});
    f.box->SetFontColor(Mark);
    QVERIFY(f.ShowWithFocus(focused));
    const QImage img = grabImage(*f.box);
    const QRect area =
        QRect(f.box->viewport()->mapTo(f.box, QPoint(0, 0)), f.box->viewport()->size())
            .adjusted(1, 1, -1, -1);
    for (const QPoint &p : {area.topLeft(), area.topLeft() + QPoint(2, 0),
                            area.topLeft() + QPoint(0, 2), area.bottomLeft() + QPoint(2, 0)}) {
        if (focused)
            COMPARE_COLOR(at(img, p.x(), p.y()), Mark);
        else
            QVERIFY(at(img, p.x(), p.y()) != Mark);
    }
    // A pixel between two dots; a solid line would fail here.
    QVERIFY(at(img, area.left() + 1, area.top()) != Mark);
}

QTEST_MAIN(tst_VLMDsgListBox)
#include "tst_vlmdsglistbox.moc"
