/*
 * Checks a TVLMDsgListView by its pixels and its items, and tests the number and date readers
 * ValInteger() and StrToDateTime(). Fixture builds a view of three columns with known widths and
 * forced colours; the painting tests set properties, grab an image and find their pixels through
 * rowRect() or headerRect() plus the widths W0 to W2. Tooltip tests send mouse moves straight to
 * the viewport, and sort tests read the row order back through column(). Changes must come before
 * the grab, and SetSortStyle() before SetColumnSort(), which sorts at once.
 */
#include "DsgListFixture.h"
#include "PixelProbe.h"
#include "ShortDate.h"
#include "VLMColumnSort.h"
#include "VLMDsgListView.h"

#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>

using PixelProbe::at;
using PixelProbe::grabImage;
using namespace DsgList;

namespace {

// TColor holds blue in bits 16 to 23 and green in bits 8 to 15. HC1 and HC2 are two blues for the
// upper part of a header cell, HC3 and HC4 two greens for the lower, so a pixel tells which part
// it belongs to. headerBackgroundSplitsAtAThird relies on HC1 and HC2 differing in blue alone.
constexpr TColor HC1 = 0x00C00000, HC2 = 0x00A00000, HC3 = 0x00008000, HC4 = 0x00006000;

// Together 230, which leaves free header to the right of the last column; some tests read pixels
// there, up to offset 240. The three widths differ, so a mix-up of columns would shift the edges.
constexpr int W0 = 60, W1 = 90, W2 = 80;

void forceColours(TListViewColors &c)
{
    c.SetHeaderColor1(HC1);
    c.SetHeaderColor2(HC2);
    c.SetHeaderColor3(HC3);
    c.SetHeaderColor4(HC4);
    ForceBarColours(c);
}

// Three columns of known widths and colours.
struct Fixture : TListWindow<TVLMDsgListView>
{
    TVLMDsgListView *const view = Control;

    explicit Fixture(const QList<QStringList> &rows = {{"", "", ""}, {"", "", ""}, {"", "", ""}})
        : TListWindow(QSize(300, 200), 20)
    {
        view->setColumnCount(3);
        view->setHeaderLabels({"Nr.", "Datum", "Stunden"});
        // The row items get no alignment of their own, yet textsKeepTheirInsets expects the cells
        // of column 2 at the right: the header item's alignment stands for the whole column.
        view->headerItem()->setTextAlignment(2, Qt::AlignRight);
        view->setColumnWidth(0, W0);
        view->setColumnWidth(1, W1);
        view->setColumnWidth(2, W2);
        // GridLines starts as true and would cover the last pixel row and column of the cells,
        // which several tests read for the bar. Tests about the lines turn them back on.
        view->SetGridLines(false);
        forceColours(*view->ListViewColors());
        for (const QStringList &r : rows)
            view->addTopLevelItem(new QTreeWidgetItem(r));
    }

    // The row's rectangle in the list view's own coordinates.
    QRect rowRect(int row) const
    {
        // visualItemRect() of a QTreeWidget spans the visible columns, so left() is the edge of
        // column 0 and left() + W0 that of column 1. That holds as long as the first column is not
        // indented.
        const QRect r = view->visualItemRect(view->topLevelItem(row));
        return QRect(view->viewport()->mapTo(view, r.topLeft()), r.size());
    }

    QRect headerRect() const
    {
        QHeaderView *h = view->header();
        return QRect(h->mapTo(view, QPoint(0, 0)), h->size());
    }

    void moveMouse(const QPoint &viewportPos)
    {
        // sendEvent() delivers the move at once, so the tooltip can be read right after this call.
        // The position has to be in viewport coordinates; the real mouse pointer stays where it
        // is.
        QMouseEvent e(QEvent::MouseMove, QPointF(viewportPos),
                      QPointF(view->viewport()->mapToGlobal(viewportPos)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
};

QStringList column(const TVLMDsgListView &view, int c)
{
    QStringList texts;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        texts << view.topLevelItem(i)->text(c);
    return texts;
}

} // namespace

class tst_VLMDsgListView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void propertiesStartAtTheirDefaults_data();
    void propertiesStartAtTheirDefaults();
    void textIsArialAtTenPointsOnWhite();
    void writingTheStyleByNameLoadsItsColours();
    void rowBarFollowsState_data();
    void rowBarFollowsState();
    void gridLinesTakeTheLastPixelRowAndColumn();
    void focusMarkShowsWhereTheFocusIs_data();
    void focusMarkShowsWhereTheFocusIs();
    void fixedColumnSplitsLikeAHeaderCell_data();
    void fixedColumnSplitsLikeAHeaderCell();
    void headerLinesFollowHeaderFrame_data();
    void headerLinesFollowHeaderFrame();
    void headerBackgroundSplitsAtAThird();
    void outerRingIsBorderColor_data();
    void outerRingIsBorderColor();
    void textsKeepTheirInsets_data();
    void textsKeepTheirInsets();
    void headerCaptionsKeepTheirInsets();
    void textStyleAndColourFollowTheRow();
    void indexDrawNumbersRowsFromTheTop();
    void anUnstyledViewPaintsBlack();
    void propertyWritesRepaintOnlyWhenTheyChangeSomething_data();
    void propertyWritesRepaintOnlyWhenTheyChangeSomething();
    void focusChangesRepaint();
    void tooltipIsBuiltFromTheRow_data();
    void tooltipIsBuiltFromTheRow();
    void tooltipIsAssignedOnlyWhenItChanges();
    void findSubItemSearchesOneColumn_data();
    void findSubItemSearchesOneColumn();
    void valReadsWholeNumbers_data();
    void valReadsWholeNumbers();
    void strToDateTimeReadsRegionalDates_data();
    void strToDateTimeReadsRegionalDates();
    void twoDigitYearsReadAsInTheMonthFiles_data();
    void twoDigitYearsReadAsInTheMonthFiles();
    void columnSortOrdersRows_data();
    void columnSortOrdersRows();
    void columnSortSurvivesAnInconsistentComparison();
    void columnSortKeepsTheSelection();
    void customSortOrdersStablyByTheCallersComparison();
    void leftAndRightMoveAlongTheRow_data();
    void leftAndRightMoveAlongTheRow();
};

void tst_VLMDsgListView::initTestCase()
{
    // A QLocale built without arguments takes this default, so the sort tests, which name no
    // locale, do not depend on the machine's settings. The date reader tests further down pass
    // their locale themselves.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_VLMDsgListView::propertiesStartAtTheirDefaults_data()
{
    DefaultsBothListsShare();
    QTest::newRow("IndexDraw") << QByteArray("IndexDraw") << QVariant(false);
    QTest::newRow("FixedCols") << QByteArray("FixedCols") << QVariant(false);
    QTest::newRow("CheckedOn") << QByteArray("CheckedOn") << QVariant(false);
    QTest::newRow("HeaderFrame") << QByteArray("HeaderFrame") << QVariant(true);
    QTest::newRow("CenterCaption") << QByteArray("CenterCaption") << QVariant(false);
    QTest::newRow("SortStyle") << QByteArray("SortStyle") << QVariant::fromValue(sAlphaNum);
    QTest::newRow("ColumnSort") << QByteArray("ColumnSort") << QVariant(-1);
    QTest::newRow("ListViewStyle")
        << QByteArray("ListViewStyle") << QVariant::fromValue(dsStandard);
    QTest::newRow("GridLines") << QByteArray("GridLines") << QVariant(true);
    // A property of QWidget itself, where Qt's default is -1; 10000 shows that the view sets its
    // own.
    QTest::newRow("a tooltip shows for 10 s") << QByteArray("toolTipDuration") << QVariant(10000);
}

void tst_VLMDsgListView::propertiesStartAtTheirDefaults()
{
    CheckDefault<TVLMDsgListView>();
}

void tst_VLMDsgListView::textIsArialAtTenPointsOnWhite()
{
    TVLMDsgListView view;
    QCOMPARE(view.palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(QFontInfo(view.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(view.font().pointSize(), 10);
}

void tst_VLMDsgListView::writingTheStyleByNameLoadsItsColours()
{
    TVLMDsgListView view;
    // setProperty() returns true for a declared property that accepts the value; under an unknown
    // name it would store a dynamic property and return false. So this also catches a renamed
    // property.
    QVERIFY(view.setProperty("ListViewStyle", QVariant::fromValue(dsModern)));
    QCOMPARE(view.ListViewStyle(), dsModern);
    QCOMPARE(view.ListViewColors()->LineColor(), TColor(0x00D4D4D4));
}

void tst_VLMDsgListView::rowBarFollowsState_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("drawMods");
    QTest::addColumn<TColor>("top");
    QTest::addColumn<TColor>("bottom");
    QTest::newRow("a normal first row shows the bar colours")
        << 0 << false << false << true << Bar1 << Bar2;
    QTest::newRow("the second row is alternate while DrawMods is on")
        << 1 << false << false << true << Mods1 << Mods2;
    QTest::newRow("the second row is normal while DrawMods is off")
        << 1 << false << false << false << Bar1 << Bar2;
    QTest::newRow("the third row is normal with DrawMods on")
        << 2 << false << false << true << Bar1 << Bar2;
    QTest::newRow("a selected row without focus shows the selected colours")
        << 0 << true << false << true << Sel1 << Sel2;
    QTest::newRow("a selected row with focus shows the focused colours")
        << 0 << true << true << true << Foc1 << Foc2;
    QTest::newRow("a selected alternate row without focus ignores DrawMods")
        << 1 << true << false << true << Sel1 << Sel2;
    QTest::newRow("a selected alternate row with focus ignores DrawMods")
        << 1 << true << true << true << Foc1 << Foc2;
}

void tst_VLMDsgListView::rowBarFollowsState()
{
    QFETCH(int, row);
    QFETCH(bool, selected);
    QFETCH(bool, focused);
    QFETCH(bool, drawMods);
    QFETCH(TColor, top);
    QFETCH(TColor, bottom);
    Fixture f;
    f.view->SetDrawMods(drawMods);
    // setSelected() does not make the row current. The focus makes row 0 current, so the focus
    // mark stays there even when row 1 is the selected one.
    if (selected)
        f.view->topLevelItem(row)->setSelected(true);
    QVERIFY(f.ShowWithFocus(focused));
    const QImage img = grabImage(*f.view);
    const QRect r = f.rowRect(row);
    // Odd x: clear of the dotted focus mark on the current row.
    for (int x : {r.left() + 1, r.left() + W0 + 3, r.left() + W0 + W1 + 41}) {
        // The offsets 1, 63 and 191 lie in columns 0, 1 and 2, whose edges are at 0, 60 and 150,
        // so the bar has to run through the whole row.
        COMPARE_COLOR(at(img, x, r.top()), top);
        COMPARE_COLOR(at(img, x, r.bottom()), bottom);
    }
}

void tst_VLMDsgListView::focusMarkShowsWhereTheFocusIs_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("gridLines");
    QTest::newRow("the current row of a focused list") << true << true << false;
    // The grid line takes the row's last pixel row, where the mark's lower edge runs too. The mark
    // has to be painted after it to stay visible.
    QTest::newRow("over the grid lines") << true << true << true;
    QTest::newRow("the current row, the focus elsewhere") << true << false << false;
    // The test looks for the start of this name, so a change of wording has to be made in both
    // places.
    QTest::newRow("rows put in after the focus came: the first row") << true << true << false;
    QTest::newRow("an empty focused list: round the rows' area") << false << true << false;
    QTest::newRow("an empty list, the focus elsewhere") << false << false << false;
}

void tst_VLMDsgListView::focusMarkShowsWhereTheFocusIs()
{
    QFETCH(bool, rows);
    QFETCH(bool, focused);
    QFETCH(bool, gridLines);
    constexpr TColor Mark = 0x00102030;
    const bool later = QByteArray(QTest::currentDataTag()).startsWith("rows put in after");
    const QList<QStringList> two{{"", "", ""}, {"", "", ""}};
    // In the later case the list is still empty when it gets the focus, so there is no row that
    // could become current.
    Fixture f(rows && !later ? two : QList<QStringList>{});
    f.view->SetFontColor(Mark);
    f.view->SetGridLines(gridLines);
    QVERIFY(f.ShowWithFocus(focused));
    if (later) {
        // As the main window fills its list: cleared, then filled anew.
        f.view->clear();
        for (const QStringList &r : two)
            f.view->addTopLevelItem(new QTreeWidgetItem(r));
        // No row is current after the refill, yet the mark is expected on row 0 below: the view
        // has to fall back to the first row by itself.
        QCOMPARE(f.view->currentIndex().row(), -1);
        Settle();
    }
    // Taking the focus makes the first row current; the focus mark is on it.
    if (focused && !later)
        QCOMPARE(f.view->currentIndex().row(), rows ? 0 : -1);
    const QImage img = grabImage(*f.view);
    const QRect viewport(f.view->viewport()->mapTo(f.view, QPoint(0, 0)),
                         f.view->viewport()->size());
    // In an empty list the mark runs one pixel inside the viewport: a viewport from x 1 to 298
    // gives a mark from 2 to 297.
    const QRect area = rows ? f.rowRect(0) : viewport.adjusted(1, 1, -1, -1);
    // A dotted line: every second pixel of the outline from the top left,
    // the ones between keep the bar.
    for (const QPoint &p : {area.topLeft(), area.topLeft() + QPoint(2, 0),
                            area.topLeft() + QPoint(0, 2), area.bottomLeft() + QPoint(2, 0)}) {
        if (focused)
            COMPARE_COLOR(at(img, p.x(), p.y()), Mark);
        else
            QVERIFY(at(img, p.x(), p.y()) != Mark);
    }
    // Offset 1 lies between two dots. Offset 2 is used for the other row because a mark there
    // would put a dot on it.
    QVERIFY(at(img, area.left() + 1, area.top()) != Mark);
    if (rows) // the other row carries no mark
        QVERIFY(at(img, f.rowRect(1).left() + 2, f.rowRect(1).top()) != Mark);
}

void tst_VLMDsgListView::gridLinesTakeTheLastPixelRowAndColumn()
{
    Fixture f;
    f.view->SetDrawMods(false);
    f.view->SetGridLines(true);
    const QImage img = grabImage(*f.view);
    const QRect r = f.rowRect(0);
    COMPARE_COLOR(at(img, r.left() + W0 + 3, r.top()), Bar1);
    COMPARE_COLOR(at(img, r.left() + W0 + 3, r.bottom()), TVLMDsgListView::GridLineColor);
    // Column 0 covers offsets 0 to 59, so its vertical line is at W0 - 1. The next check finds the
    // plain bar at offset 60: the line belongs to the column on its left and does not reach into
    // column 1.
    COMPARE_COLOR(at(img, r.left() + W0 - 1, r.top() + 3), TVLMDsgListView::GridLineColor);
    COMPARE_COLOR(at(img, r.left() + W0, r.top() + 3), at(img, r.left() + W0 + 3, r.top() + 3));
}

void tst_VLMDsgListView::fixedColumnSplitsLikeAHeaderCell_data()
{
    QTest::addColumn<bool>("selected");
    // The row's height divided by this gives the first pixel row of the lower part. In a row 20
    // pixels high, 3 gives offset 6 and 2 gives offset 10.
    QTest::addColumn<int>("divisor");
    QTest::addColumn<TColor>("lowerStart");
    QTest::addColumn<TColor>("lowerEnd");
    QTest::newRow("an unselected row splits at a third into HeaderColor3 to 4")
        << false << 3 << HC3 << HC4;
    // The upper part runs from HeaderColor1 to 2 and the lower one from 2 back to 1, so the colour
    // does not jump at the split as it does from HC2 to HC3 in an unselected row.
    QTest::newRow("a selected row splits at half and runs back to HeaderColor1")
        << true << 2 << HC2 << HC1;
}

void tst_VLMDsgListView::fixedColumnSplitsLikeAHeaderCell()
{
    QFETCH(bool, selected);
    QFETCH(int, divisor);
    QFETCH(TColor, lowerStart);
    QFETCH(TColor, lowerEnd);
    Fixture f;
    f.view->SetFixedCols(true);
    f.view->topLevelItem(0)->setSelected(selected);
    const QImage img = grabImage(*f.view);
    const QRect r = f.rowRect(0);
    const int split = r.top() + r.height() / divisor;
    const int x = r.left() + 2;
    COMPARE_COLOR(at(img, x, r.top()), HC1);
    COMPARE_COLOR(at(img, x, split - 1), HC2);
    COMPARE_COLOR(at(img, x, split), lowerStart);
    // The last pixel row above the frame line, and the frame itself.
    const int bottom = r.bottom();
    // The frame's lower line sits at bottom - 1, so the last pixel row is free and shows the end
    // of the gradient. The right line at W0 - 1 leaves that pixel row free as well.
    COMPARE_COLOR(at(img, x, bottom), lowerEnd);
    COMPARE_COLOR(at(img, x, bottom - 1), Line);
    COMPARE_COLOR(at(img, r.left() + W0 - 1, r.top()), Line);
    COMPARE_COLOR(at(img, r.left() + W0 - 1, bottom - 2), Line);
    // The frame line stops above Bottom - 2 and the cell ends at W(0).
    COMPARE_COLOR(at(img, r.left() + W0 - 1, bottom), lowerEnd);
    QVERIFY(at(img, r.left() + W0, r.top()) != HC1);

    f.view->SetHeaderFrame(false);
    const QImage plain = grabImage(*f.view);
    COMPARE_COLOR(at(plain, x, bottom - 1), at(plain, x + 1, bottom - 1));
    QVERIFY(at(plain, r.left() + W0 - 1, r.top()) != Line);
}

void tst_VLMDsgListView::headerLinesFollowHeaderFrame_data()
{
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("fixed");
    // An edge, an optional offset in pixels and a height, as in "L1+5,top". The test takes the
    // string apart.
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("isLine");
    // x positions are named after the columns: L0 = 0, L1 = W0, L2 = W0 + W1, R = the last right
    // edge.
    for (bool fixed : {false, true}) {
        const char *fx = fixed ? " (fixed columns)" : "";
        QTest::addRow("framed: first column has a left line%s", fx)
            << true << fixed << "L0,mid" << true;
        QTest::addRow("framed: every column has a top line%s", fx)
            << true << fixed << "L1+5,top" << true;
        QTest::addRow("framed: every column has a bottom line%s", fx)
            << true << fixed << "L2+5,bottom" << true;
        QTest::addRow("framed: the last column has a right line%s", fx)
            << true << fixed << "R-1,mid" << true;
        QTest::addRow("unframed: no top line%s", fx) << false << fixed << "L1+5,top" << false;
        QTest::addRow("unframed: first column has no left line%s", fx)
            << false << fixed << "L0,mid" << false;
        // Without the frame the columns are still parted from each other; what goes is the outer
        // left line and the top line.
        QTest::addRow("unframed: second column has a left line%s", fx)
            << false << fixed << "L1,mid" << true;
        QTest::addRow("unframed: bottom line stays%s", fx)
            << false << fixed << "L0+5,bottom" << true;
        QTest::addRow("unframed: the last column has a right line%s", fx)
            << false << fixed << "R-1,mid" << true;
        QTest::addRow("no lines right of the last column%s", fx)
            << true << fixed << "R+5,bottom" << false;
    }
    // Fixed cells draw their right line at W0 - 1, see fixedColumnSplitsLikeAHeaderCell. The
    // header moves its line from 60 to 59 to stand right above it, and must not leave a second
    // line at 60.
    QTest::newRow("framed with fixed columns: column 1 starts its line a pixel early")
        << true << true << "L1-1,mid" << true;
    QTest::newRow("framed with fixed columns: column 1 has no line at its own left edge")
        << true << true << "L1,mid" << false;
    QTest::newRow("framed without fixed columns: column 1 line at its left edge")
        << true << false << "L1,mid" << true;
    QTest::newRow("framed without fixed columns: nothing a pixel before column 1")
        << true << false << "L1-1,mid" << false;
}

void tst_VLMDsgListView::headerLinesFollowHeaderFrame()
{
    QFETCH(bool, frame);
    QFETCH(bool, fixed);
    QFETCH(QString, where);
    QFETCH(bool, isLine);
    Fixture f;
    f.view->setHeaderLabels({"", "", ""});
    f.view->SetHeaderFrame(frame);
    f.view->SetFixedCols(fixed);
    // Solid parts, so that a missing line shows a known colour.
    f.view->ListViewColors()->SetHeaderColor2(HC1);
    // With both ends of a part equal, the upper third is plain HC1 and the rest plain HC3.
    f.view->ListViewColors()->SetHeaderColor4(HC3);
    const QImage img = grabImage(*f.view);
    const QRect h = f.headerRect();
    const QStringList parts = where.split(u',');
    QString xs = parts[0];
    int dx = 0;
    // For "L1-1" the sign is at 2, so dx becomes -1 and xs "L1". Without a sign indexOf() gives -1
    // and dx stays 0.
    const qsizetype op = xs.indexOf(QRegularExpression("[+-]"));
    if (op > 0) {
        dx = xs.mid(op).toInt();
        xs = xs.left(op);
    }
    // An xs other than L0, L1 or L2 counts as R, 60 + 90 + 80 = 230, the first pixel beyond the
    // last column.
    const int base = xs == "L0" ? 0 : xs == "L1" ? W0 : xs == "L2" ? W0 + W1 : W0 + W1 + W2;
    const int x = h.left() + base + dx;
    // "mid" is two pixels above the bottom, clear of the bottom line and still in the lower part,
    // which is why the background expected for it is HC3.
    const int y = parts[1] == "top" ? h.top() : parts[1] == "bottom" ? h.bottom() : h.bottom() - 2;
    const TColor expectedBackground = parts[1] == "top" ? HC1 : HC3;
    COMPARE_COLOR(at(img, x, y), isLine ? Line : expectedBackground);
}

void tst_VLMDsgListView::headerBackgroundSplitsAtAThird()
{
    Fixture f;
    f.view->setHeaderLabels({"", "", ""});
    const QImage img = grabImage(*f.view);
    const QRect h = f.headerRect();
    const int split = h.top() + h.height() / 3;
    const int x = h.left() + W0 + 10;
    const int beyond = h.left() + W0 + W1 + W2 + 10;
    // Below its top line a cell runs the background's gradient: a step from
    // HeaderColor1 towards HeaderColor2, which differ only in blue.
    const TColor below = at(img, x, h.top() + 1);
    COMPARE_COLOR(below, at(img, beyond, h.top() + 1));
    // HC1 is 0x00C00000 and HC2 0x00A00000, so no red or green may show and the value must lie
    // strictly between them. A gradient that began below the top line would still give HC1 here.
    QVERIFY2((below & 0xFFFF) == 0 && below < HC1 && below > HC2,
             qPrintable(PixelProbe::hex(below)));
    COMPARE_COLOR(at(img, x, split - 1), HC2);
    COMPARE_COLOR(at(img, x, split), HC3);
    // Beyond the last column the same background runs on, without lines.
    COMPARE_COLOR(at(img, beyond, h.top()), HC1);
    COMPARE_COLOR(at(img, beyond, split - 1), HC2);
    COMPARE_COLOR(at(img, beyond, split), HC3);
    // With no bottom line here, the gradient can be seen to reach HC4 in the last pixel row.
    // Within the columns that pixel row is covered by their line.
    COMPARE_COLOR(at(img, beyond, h.bottom()), HC4);
}

void tst_VLMDsgListView::outerRingIsBorderColor_data()
{
    QTest::addColumn<bool>("ctl3d");
    QTest::newRow("flat frame is painted in BorderColor") << false;
    QTest::newRow("three-dimensional frame still gets the BorderColor ring") << true;
}

void tst_VLMDsgListView::outerRingIsBorderColor()
{
    QFETCH(bool, ctl3d);
    Fixture f;
    f.view->SetCtl3D(ctl3d);
    CheckOuterRing(*f.view, 1);
}

void tst_VLMDsgListView::textsKeepTheirInsets_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("rightAligned");
    QTest::newRow("a left-aligned text starts 6 pixels into its column") << 1 << false;
    QTest::newRow("a right-aligned text ends 6 pixels before its column's edge") << 2 << true;
}

void tst_VLMDsgListView::textsKeepTheirInsets()
{
    QFETCH(int, column);
    QFETCH(bool, rightAligned);
    Fixture f({{"", "HH", "HH"}});
    f.view->ListViewColors()->SetBarColor2(Bar1);
    const QImage img = grabImage(*f.view);
    const QRect r = f.rowRect(0);
    const int colLeft = r.left() + (column == 1 ? W0 : W0 + W1);
    // Counted from the row's left edge, column 1 covers 60 to 149 and its text area 66 to 149.
    // Column 2 covers 150 to 229 and its right-aligned text area 156 to 223, which leaves six
    // pixels free at the end.
    const int colWidth = column == 1 ? W1 : W2;
    // The text rectangle starts 6 pixels into the column and a pixel below the
    // row's top; it ends 12 pixels further left when the text is right-aligned.
    const QRect text(QPoint(colLeft + 6, r.top() + 1),
                     QPoint(colLeft + 6 + colWidth - (rightAligned ? 12 : 6) - 1, r.bottom()));
    // The ink is looked for in the whole cell and not just in the text area, so letters outside
    // that area would change the box found.
    const QRect cell(colLeft, r.top(), colWidth, r.height());
    const QRect expected = PixelProbe::expectedInk(
        text, "HH", rightAligned ? Qt::AlignRight : Qt::AlignLeft, f.view->font(), clBlack, Bar1);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(PixelProbe::inkBox(img, cell, Bar1), expected);
}

void tst_VLMDsgListView::headerCaptionsKeepTheirInsets()
{
    Fixture f;
    f.view->setHeaderLabels({"", "HH", "HH"});
    for (auto set : {&TListViewColors::SetHeaderColor1, &TListViewColors::SetHeaderColor2,
                     &TListViewColors::SetHeaderColor3, &TListViewColors::SetHeaderColor4})
        (f.view->ListViewColors()->*set)(clWhite);
    constexpr TColor FontColor = 0x000000C0;
    f.view->SetFontColor(FontColor);
    const QImage img = grabImage(*f.view);
    const QRect h = f.headerRect();
    // Inside the lines: between the frame lines of column 1 and of column 2.
    const QRect c1(h.left() + W0 + 1, h.top() + 1, W1 - 1, h.height() - 2);
    // The last column's right line lies inside its width, at 229, so c2 runs from 151 to 228.
    // Column 1 is closed by column 2's left line at 150, so c1 loses one pixel fewer and runs from
    // 61 to 149.
    const QRect c2(h.left() + W0 + W1 + 1, h.top() + 1, W2 - 2, h.height() - 2);
    // A caption keeps 5 pixels to both sides and 3 to the top and bottom.
    const auto caption = [&](int left, int width) {
        // For column 1, left 60 and width 90, the caption area runs from 65 to 144 and leaves 145
        // to 149 free.
        return QRect(QPoint(h.left() + left + 5, h.top() + 3),
                     QPoint(h.left() + left + width - 5 - 1, h.bottom() - 3));
    };
    const QFont font = f.view->font();
    const QRect left =
        PixelProbe::expectedInk(caption(W0, W1), "HH", Qt::AlignLeft, font, FontColor, clWhite);
    const QRect right = PixelProbe::expectedInk(caption(W0 + W1, W2), "HH", Qt::AlignRight, font,
                                                FontColor, clWhite);
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    QCOMPARE(PixelProbe::inkBox(img, c1, clWhite), left);
    QCOMPARE(PixelProbe::inkBox(img, c2, clWhite), right);
    // The captions are drawn in the control's font colour.
    const QImage alone =
        PixelProbe::textAlone(QSize(W1, h.height()), "HH", Qt::AlignLeft, font, FontColor, clWhite);
    QCOMPARE(PixelProbe::darkest(img, c1), PixelProbe::darkest(alone, alone.rect()));
}

void tst_VLMDsgListView::textStyleAndColourFollowTheRow()
{
    Fixture f({{"", "HHH", ""}, {"", "HHH", ""}, {"", "&", ""}});
    forceColours(*f.view->ListViewColors());
    auto *lv = f.view->ListViewColors();
    lv->SetBarColor2(Bar1);
    lv->SetBarSelected1(Bar1);
    lv->SetBarSelected2(Bar1);
    lv->SetModsColor1(Bar1);
    lv->SetModsColor2(Bar1);
    auto cell = [&](int row) {
        const QRect r = f.rowRect(row);
        return QRect(r.left() + W0, r.top(), W1, r.height() - 1);
    };
    f.view->topLevelItem(0)->setSelected(true);
    QImage img = grabImage(*f.view);
    const int boldInk = PixelProbe::inkCount(img, cell(0), Bar1);
    const int plainInk = PixelProbe::inkCount(img, cell(1), Bar1);
    QVERIFY2(boldInk > plainInk, "a selected row is bold while SelBold is on");
    QVERIFY2(PixelProbe::inkCount(img, cell(2), Bar1) > 0, "an ampersand is printed as itself");
    QCOMPARE(PixelProbe::darkest(img, cell(1)), QColor(Qt::black));

    f.view->SetSelBold(false);
    img = grabImage(*f.view);
    QCOMPARE(PixelProbe::inkCount(img, cell(0), Bar1), PixelProbe::inkCount(img, cell(1), Bar1));

    // Checked rows turn dark red only while CheckedOn is set; disabled rows grey.
    f.view->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // The check state alone must leave the text black. The check box itself is drawn in column 0,
    // outside the cells compared here.
    img = grabImage(*f.view);
    QCOMPARE(PixelProbe::darkest(img, cell(1)), QColor(Qt::black));
    f.view->SetCheckedOn(true);
    img = grabImage(*f.view);
    QCOMPARE(PixelProbe::darkest(img, cell(1)), QColor(0x8B, 0, 0));
    // Disabling the view disables its rows too. A checked row then gets a paler red of its own
    // instead of the grey, so the two kinds of row can still be told apart.
    f.view->setEnabled(false);
    img = grabImage(*f.view);
    QCOMPARE(PixelProbe::darkest(img, cell(1)), QColor(0x8B, 0x3A, 0x3A));
    QCOMPARE(PixelProbe::darkest(img, cell(0)), QColor(0x80, 0x80, 0x80));
}

void tst_VLMDsgListView::indexDrawNumbersRowsFromTheTop()
{
    // The wide caption WWWW would fill more than the 12 pixels allowed below, so a caption drawn
    // in place of the number is noticed.
    Fixture f({{"WWWW", "3", ""}, {"WWWW", "1", ""}, {"WWWW", "2", ""}});
    auto *lv = f.view->ListViewColors();
    lv->SetBarColor2(Bar1);
    lv->SetModsColor1(Bar1);
    lv->SetModsColor2(Bar1);
    f.view->SetIndexDraw(true);
    auto numberCell = [&](const QImage &img, int row) {
        const QRect r = f.rowRect(row);
        return img.copy(QRect(r.left(), r.top(), W0, r.height()));
    };
    const QImage before = grabImage(*f.view);
    const QRect r0 = f.rowRect(0);
    const QRect ink = PixelProbe::inkBox(before, QRect(r0.left(), r0.top(), W0, r0.height()), Bar1);
    // A short number at the right, not the wide caption from the left.
    QVERIFY(!ink.isEmpty());
    // Column 0 covers offsets 0 to 59; ink ending at W0 - 7 = 53 or before leaves at least six
    // pixels free at the right.
    QVERIFY2(ink.right() <= r0.left() + W0 - 7 && ink.width() < 12,
             "row number right-aligned, caption not drawn");
    QVERIFY(numberCell(before, 0) != numberCell(before, 1));

    // The style has to come first, because SetColumnSort() sorts right away with the style set at
    // that moment.
    f.view->SetSortStyle(sNumeric);
    f.view->SetColumnSort(1);
    QCOMPARE(column(*f.view, 1), (QStringList{"1", "2", "3"}));
    // The items have moved, the former rows 1, 2 and 0 now standing in this order, yet the number
    // cells must look as before: the number comes from the position and not from the item.
    const QImage after = grabImage(*f.view);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(numberCell(after, row), numberCell(before, row));
}

void tst_VLMDsgListView::anUnstyledViewPaintsBlack()
{
    // No Fixture here, since that sets the colours. ListViewStyle reads dsStandard from the start,
    // but a view whose style and colours were not written still paints black.
    TVLMDsgListView view;
    view.resize(200, 120);
    view.setColumnCount(2);
    view.addTopLevelItem(new QTreeWidgetItem(QStringList{"", ""}));
    view.SetGridLines(false);
    const QImage img = grabImage(view);
    const QRect r = view.visualItemRect(view.topLevelItem(0));
    const QPoint p = view.viewport()->mapTo(&view, r.topLeft() + QPoint(2, 2));
    COMPARE_COLOR(at(img, p.x(), p.y()), clBlack);
    const QPoint hp = view.header()->mapTo(&view, QPoint(20, view.header()->height() / 2));
    COMPARE_COLOR(at(img, hp.x(), hp.y()), clBlack);
}

void tst_VLMDsgListView::propertyWritesRepaintOnlyWhenTheyChangeSomething_data()
{
    RepaintsBothListsShare("ListViewStyle", 0x00654321);
    QTest::newRow("IndexDraw unchanged") << QByteArray("IndexDraw") << QVariant(false) << false;
    QTest::newRow("IndexDraw changed") << QByteArray("IndexDraw") << QVariant(true) << true;
    QTest::newRow("FixedCols unchanged") << QByteArray("FixedCols") << QVariant(false) << false;
    QTest::newRow("FixedCols changed") << QByteArray("FixedCols") << QVariant(true) << true;
    QTest::newRow("CheckedOn unchanged") << QByteArray("CheckedOn") << QVariant(false) << false;
    QTest::newRow("CheckedOn changed") << QByteArray("CheckedOn") << QVariant(true) << true;
    QTest::newRow("HeaderFrame unchanged") << QByteArray("HeaderFrame") << QVariant(true) << false;
    QTest::newRow("HeaderFrame changed") << QByteArray("HeaderFrame") << QVariant(false) << true;
    // The setter stores the value and leaves the repaint to the caller, who has to call update()
    // on the viewport to see the change at once.
    QTest::newRow("DrawMods waits for the next repaint")
        << QByteArray("DrawMods") << QVariant(false) << false;
}

void tst_VLMDsgListView::propertyWritesRepaintOnlyWhenTheyChangeSomething()
{
    CheckRepaints<Fixture>();
}

void tst_VLMDsgListView::focusChangesRepaint()
{
    Fixture f;
    f.view->topLevelItem(0)->setSelected(true);
    QVERIFY(PixelProbe::showActive(f.Window));
    // Start with the focus elsewhere, or the setFocus() below would change nothing. Paints still
    // pending have to go by before the counter is in place, or they would be counted too.
    f.Other->setFocus();
    Settle();
    TEventCounter paints(QEvent::Paint);
    f.view->viewport()->installEventFilter(&paints);
    f.view->setFocus();
    Settle();
    QVERIFY(f.view->Focused());
    QVERIFY(paints.Count > 0);
    paints.Count = 0;
    f.Other->setFocus();
    Settle();
    QVERIFY(!f.view->Focused());
    QVERIFY(paints.Count > 0);
}

void tst_VLMDsgListView::tooltipIsBuiltFromTheRow_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("indexDraw");
    QTest::addColumn<QString>("hint");
    QTest::newRow("without row numbers the caption line comes first")
        << QStringList{"Nr.", "Datum", "Stunden"} << false << "Nr.: k\nDatum: d\nStunden: s";
    // With row numbers, column 0 shows a number in place of its caption, so the hint leaves the
    // caption out as well.
    QTest::newRow("with row numbers the caption is left out")
        << QStringList{"Nr.", "Datum", "Stunden"} << true << "Datum: d\nStunden: s";
    QTest::newRow("a sub-item under an empty caption stands alone")
        << QStringList{"Nr.", "", "Stunden"} << true << "d\nStunden: s";
}

void tst_VLMDsgListView::tooltipIsBuiltFromTheRow()
{
    QFETCH(QStringList, captions);
    QFETCH(bool, indexDraw);
    QFETCH(QString, hint);
    Fixture f({{"k", "d", "s"}, {"k2", "d2", "s2"}});
    f.view->setHeaderLabels(captions);
    f.view->SetIndexDraw(indexDraw);
    f.Window.show();
    f.moveMouse(f.view->visualItemRect(f.view->topLevelItem(0)).center());
    QCOMPARE(f.view->toolTip(), hint);
}

void tst_VLMDsgListView::tooltipIsAssignedOnlyWhenItChanges()
{
    Fixture f({{"k", "d", "s"}, {"k2", "d2", "s2"}});
    f.Window.show();
    // QWidget::setToolTip() sends ToolTipChange even when the text is the same, so the count is
    // the number of assignments.
    TEventCounter changes(QEvent::ToolTipChange);
    f.view->installEventFilter(&changes);
    QStringList hintAtSignal;
    connect(f.view, &TVLMDsgListView::OnMouseMove, f.view,
            [&](Qt::KeyboardModifiers, int, int) { hintAtSignal << f.view->toolTip(); });
    const QRect r0 = f.view->visualItemRect(f.view->topLevelItem(0));
    const QRect r1 = f.view->visualItemRect(f.view->topLevelItem(1));
    const QPoint empty(r0.left() + 10, r1.bottom() + 40);

    // The hint is empty from the start, so moves over the empty area assign nothing.
    f.moveMouse(empty);
    QCOMPARE(changes.Count, 0);
    f.moveMouse(empty + QPoint(5, 5));
    QCOMPARE(changes.Count, 0);

    f.moveMouse(r0.center());
    QCOMPARE(changes.Count, 1);
    QCOMPARE(f.view->toolTip(), QString("Nr.: k\nDatum: d\nStunden: s"));
    // From the row's centre, at about 115 in column 1, 60 pixels on into column 2. The hint is one
    // for the whole row, so it must not be set again.
    f.moveMouse(r0.center() + QPoint(60, 0));
    QCOMPARE(changes.Count, 1);

    f.moveMouse(r1.center());
    QCOMPARE(changes.Count, 2);
    QCOMPARE(f.view->toolTip(), QString("Nr.: k2\nDatum: d2\nStunden: s2"));

    f.moveMouse(empty);
    QCOMPARE(changes.Count, 3);
    QCOMPARE(f.view->toolTip(), QString());
    // OnMouseMove runs before the tooltip is rebuilt.
    QCOMPARE(hintAtSignal.size(), 6);
    // Index 2 is the first move onto row 0 and index 5 the last move off row 1: a handler of
    // OnMouseMove still sees the hint from before the move.
    QCOMPARE(hintAtSignal[2], QString());
    QCOMPARE(hintAtSignal[5], QString("Nr.: k2\nDatum: d2\nStunden: s2"));
}

void tst_VLMDsgListView::findSubItemSearchesOneColumn_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("subIndex");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("a lower-case letter finds an upper-case text and selects its row")
        << QStringList{"abc", "XYZ"} << 0 << "x" << true << 0 << 1 << 1;
    QTest::newRow("the search is for a substring anywhere in the text")
        << QStringList{"abc", "früh dienst"} << 0 << "DIEN" << true << -1 << 1 << 1;
    QTest::newRow("a matching first row is returned and selected")
        << QStringList{"abc", "abd"} << 0 << "ab" << true << -1 << 0 << 0;
    // Case is ignored for the letters a to z but not for umlauts. The failed search also clears
    // the row that was selected before.
    QTest::newRow("a lower-case umlaut does not find an upper-case one")
        << QStringList{"ÄPFEL", "BIRNE"} << 0 << "ä" << true << 1 << -1 << -1;
    QTest::newRow("no match leaves the selection empty")
        << QStringList{"abc", "def"} << 0 << "q" << true << 0 << -1 << -1;
    // The old selection on row 0 is cleared even so: AutoSelect decides just about the found row.
    QTest::newRow("without AutoSelect the found row is not selected")
        << QStringList{"abc", "XYZ"} << 0 << "y" << false << 0 << 1 << -1;
    // An empty text has to be sorted out before the selection is cleared, which sets this case
    // apart from a search without a match.
    QTest::newRow("an empty search text finds nothing and keeps the selection")
        << QStringList{"abc", "XYZ"} << 0 << "" << true << 0 << -1 << 0;
    QTest::newRow("the search reads only the given column")
        << QStringList{"abc", "XYZ"} << 1 << "x" << true << -1 << -1 << -1;
    QTest::newRow("a sub-item beyond the row finds nothing")
        << QStringList{"abc", "XYZ"} << 7 << "x" << true << -1 << -1 << -1;
}

void tst_VLMDsgListView::findSubItemSearchesOneColumn()
{
    QFETCH(QStringList, cells);
    QFETCH(int, subIndex);
    QFETCH(QString, find);
    QFETCH(bool, autoSelect);
    QFETCH(int, preselected);
    QFETCH(int, found);
    QFETCH(int, selectedAfter);
    QList<QStringList> rows;
    // Sub-items count from the second column, so the searched text goes into column 1 as subIndex
    // 0. Column 2 holds "other", which has no x for subIndex 1 to find.
    for (const QString &c : cells)
        rows << QStringList{"", c, "other"};
    Fixture f(rows);
    if (preselected >= 0)
        f.view->topLevelItem(preselected)->setSelected(true);
    QTreeWidgetItem *result = f.view->FindSubItem(subIndex, find, autoSelect);
    QCOMPARE(result ? f.view->indexOfTopLevelItem(result) : -1, found);
    const QList<QTreeWidgetItem *> sel = f.view->selectedItems();
    QCOMPARE(sel.isEmpty() ? -1 : f.view->indexOfTopLevelItem(sel.first()), selectedAfter);
    QVERIFY(sel.size() <= 1);
    // A search that puts up a wait cursor has to take it back on every way out, the early ones
    // included.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_VLMDsgListView::valReadsWholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("plain decimal") << "42" << qint64(42) << true;
    QTest::newRow("leading blanks are skipped") << "   42" << qint64(42) << true;
    QTest::newRow("minus sign") << "-17" << qint64(-17) << true;
    QTest::newRow("plus sign") << "+5" << qint64(5) << true;
    QTest::newRow("dollar hexadecimal") << "$1F" << qint64(31) << true;
    QTest::newRow("0x hexadecimal") << "0x10" << qint64(16) << true;
    QTest::newRow("0X hexadecimal") << "0X1a" << qint64(26) << true;
    QTest::newRow("x hexadecimal") << "x10" << qint64(16) << true;
    QTest::newRow("X hexadecimal") << "X10" << qint64(16) << true;
    QTest::newRow("negative hexadecimal") << "-$1" << qint64(-1) << true;
    QTest::newRow("hexadecimal fills all 32 bits") << "$FFFFFFFF" << qint64(-1) << true;
    // Reading stops before the digit that no longer fits: of the nine digits given, the first
    // eight, $10000000, remain.
    QTest::newRow("hexadecimal beyond 32 bits is no number")
        << "$100000000" << qint64(0x10000000) << false;
    QTest::newRow("largest decimal") << "2147483647" << qint64(2147483647) << true;
    // The limit depends on the sign: 2147483648 is accepted with a minus and refused without, see
    // the next case.
    QTest::newRow("smallest decimal") << "-2147483648" << qint64(-2147483648LL) << true;
    QTest::newRow("decimal beyond 32 bits keeps the digits before")
        << "2147483648" << qint64(214748364) << false;
    // Blanks are skipped at the front alone; here 12 is kept as the value while IsNumber turns
    // false.
    QTest::newRow("a trailing blank makes it no number") << "12 " << qint64(12) << false;
    QTest::newRow("digits before a letter count without being a number")
        << "5x" << qint64(5) << false;
    // The minus takes effect once the whole text has proved to be a number, so the value here is 5
    // and not -5.
    QTest::newRow("the sign of a non-number is dropped") << "-5x" << qint64(5) << false;
    QTest::newRow("a decimal point ends the number") << "1.5" << qint64(1) << false;
    QTest::newRow("letters only read as zero") << "abc" << qint64(0) << false;
    QTest::newRow("empty text is no number") << "" << qint64(0) << false;
    QTest::newRow("a sign alone is no number") << "-" << qint64(0) << false;
    QTest::newRow("a hexadecimal prefix alone is no number") << "$" << qint64(0) << false;
}

void tst_VLMDsgListView::valReadsWholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(bool, isNumber);
    const TValResult r = ValInteger(text);
    QCOMPARE(r.Value, value);
    QCOMPARE(r.IsNumber, isNumber);
}

void tst_VLMDsgListView::strToDateTimeReadsRegionalDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Values count days from 30.12.1899, with the time of day as a fraction: 12:00 is 0.5, so noon
    // on 01.01.1900, two days later, gives 2.5.
    QTest::newRow("the epoch is day zero") << "de_DE"
                                           << "30.12.1899" << true << 0.0;
    QTest::newRow("the day after the epoch") << "de_DE"
                                             << "31.12.1899" << true << 1.0;
    QTest::newRow("a date with a time adds the fraction") << "de_DE"
                                                          << "01.01.1900 12:00" << true << 2.5;
    QTest::newRow("seconds count") << "de_DE"
                                   << "01.01.1900 06:00:30" << true << 2.25 + 30.0 / 86400.0;
    QTest::newRow("a time alone lies on the epoch day") << "de_DE"
                                                        << "18:00" << true << 0.75;
    QTest::newRow("single-digit day and month") << "de_DE"
                                                << "1.2.2024" << true << 45323.0;
    QTest::newRow("blanks around the text are ignored") << "de_DE"
                                                        << "  01.02.2024  " << true << 45323.0;
    QTest::newRow("an impossible day is no date") << "de_DE"
                                                  << "29.02.2023" << false << 0.0;
    QTest::newRow("hour 24 is no time") << "de_DE"
                                        << "24:00" << false << 0.0;
    // A text that cannot be read gives 0.0, the same value as the epoch, so callers need the flag
    // to tell the two apart.
    QTest::newRow("text is no date") << "de_DE"
                                     << "kein Datum" << false << 0.0;
    QTest::newRow("trailing text spoils a date") << "de_DE"
                                                 << "01.02.2024 x" << false << 0.0;
    QTest::newRow("the other separator is no date here") << "de_DE"
                                                         << "01/02/2024" << false << 0.0;
    QTest::newRow("an American date reads month first") << "en_US"
                                                        << "2/1/2024" << true << 45323.0;
    QTest::newRow("an American afternoon") << "en_US"
                                           << "2/1/2024 1:30 PM" << true << 45323.0 + 13.5 / 24.0;
    QTest::newRow("the C locale reads German dates") << "C"
                                                     << "01.02.2024" << true << 45323.0;
}

void tst_VLMDsgListView::strToDateTimeReadsRegionalDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starts as the opposite of what is expected, so a reader that does not write the flag fails.
    bool converted = !ok;
    const double v = StrToDateTime(text, DateTimeFormatFromLocale(QLocale(locale)), &converted);
    QCOMPARE(converted, ok);
    // 1e-9 of a day is less than a tenth of a millisecond. The value is checked for refused texts
    // as well, where it must be 0.
    QVERIFY2(qAbs(v - value) < 1e-9, qPrintable(QString::number(v, 'f', 9)));
}

void tst_VLMDsgListView::twoDigitYearsReadAsInTheMonthFiles_data()
{
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // The window starts 50 years before the current year and covers 100 years: for 2026 it runs
    // from 1976 to 2075, so 76 becomes 1976 and 75 becomes 2075.
    QTest::newRow("2026: 80 lies in the window's past") << 2026 << "01.01.80" << QDate(1980, 1, 1);
    QTest::newRow("2026: 76 is the window's first year") << 2026 << "01.01.76" << QDate(1976, 1, 1);
    QTest::newRow("2026: 75 lies in the future") << 2026 << "01.01.75" << QDate(2075, 1, 1);
    QTest::newRow("2026: 26 is this year") << 2026 << "01.01.26" << QDate(2026, 1, 1);
    QTest::newRow("2000: 50 is the window's first year") << 2000 << "01.01.50" << QDate(1950, 1, 1);
    QTest::newRow("2000: 49 lies in the future") << 2000 << "01.01.49" << QDate(2049, 1, 1);
    QTest::newRow("2049: 99 lies in the past") << 2049 << "31.12.99" << QDate(1999, 12, 31);
    QTest::newRow("2049: 98 is before the window") << 2049 << "31.12.98" << QDate(2098, 12, 31);
    QTest::newRow("2080: 29 is before the window") << 2080 << "01.01.29" << QDate(2129, 1, 1);
    QTest::newRow("2080: 30 is the window's first year") << 2080 << "01.01.30" << QDate(2030, 1, 1);
    QTest::newRow("one digit") << 2026 << "01.01.5" << QDate(2005, 1, 1);
    QTest::newRow("with a time") << 2026 << "01.01.80 12:00" << QDate(1980, 1, 1);
}

// The date column sort and the month files read the same short date as the
// same day: one reader serves both.
void tst_VLMDsgListView::twoDigitYearsReadAsInTheMonthFiles()
{
    QFETCH(int, currentYear);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    TDateTimeFormat format = DateTimeFormatFromLocale(QLocale(QStringLiteral("de_DE")));
    // A fixed current year keeps the results the same whatever year the test runs in.
    format.Date.CurrentYear = currentYear;
    bool ok = false;
    const double value = StrToDateTime(text, format, &ok);
    QVERIFY(ok);
    // The whole part of the value is the day: 29221.5 for noon on 01.01.1980 becomes 29221 days
    // after 30.12.1899.
    QCOMPARE(QDate(1899, 12, 30).addDays(qint64(std::floor(value))), date);
    if (!text.contains(u':'))
        QCOMPARE(ParseShortDate(text, format.Date), date);
}

void tst_VLMDsgListView::columnSortOrdersRows_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");
    // abc reads as 0 and so comes before 9. In text order "10" would stand before "9".
    QTest::newRow("numbers sort by value and text counts as zero")
        << int(sNumeric) << 2 << QStringList{"10", "9", "abc"} << QStringList{"abc", "9", "10"};
    QTest::newRow("negative and hexadecimal numbers")
        << int(sNumeric) << 2 << QStringList{"$10", "-3", "7"} << QStringList{"-3", "7", "$10"};
    QTest::newRow("texts sort by the locale's order")
        << int(sAlphaNum) << 2 << QStringList{"Zug", "Äpfel", "apfel", "Birne"}
        << QStringList{"apfel", "Äpfel", "Birne", "Zug"};
    // A text that is no date counts as 0, the epoch, and later dates are greater than that.
    QTest::newRow("a non-date sorts before every date after the epoch")
        << int(sDateTime) << 2 << QStringList{"01.02.2024", "kein Datum", "31.12.2023 23:59"}
        << QStringList{"kein Datum", "31.12.2023 23:59", "01.02.2024"};
    // Both count as 0, and the sort has to leave equal rows in the order they had.
    QTest::newRow("two non-dates keep their order")
        << int(sDateTime) << 2 << QStringList{"zwei", "eins", "02.01.2000"}
        << QStringList{"zwei", "eins", "02.01.2000"};
    QTest::newRow("column zero sorts by the caption")
        << int(sAlphaNum) << 0 << QStringList{"c", "a", "b"} << QStringList{"a", "b", "c"};
    // The valid range is 0 to 2 here; a column outside it leaves the rows alone, and the property
    // reads -1 as before.
    QTest::newRow("minus one sorts nothing")
        << int(sAlphaNum) << -1 << QStringList{"c", "a", "b"} << QStringList{"c", "a", "b"};
    QTest::newRow("the column count sorts nothing")
        << int(sAlphaNum) << 3 << QStringList{"c", "a", "b"} << QStringList{"c", "a", "b"};
    QTest::newRow("below minus one sorts nothing")
        << int(sAlphaNum) << -5 << QStringList{"c", "a", "b"} << QStringList{"c", "a", "b"};
}

void tst_VLMDsgListView::columnSortOrdersRows()
{
    QFETCH(int, style);
    QFETCH(int, column);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    QList<QStringList> rows;
    // The text goes into columns 0 and 2 alike, so the order can be read from column 2 whichever
    // of the two was sorted.
    for (const QString &c : cells)
        rows << QStringList{c, "", c};
    Fixture f(rows);
    f.view->SetSortStyle(TSortStyle(style));
    f.view->SetColumnSort(column);
    QCOMPARE(::column(*f.view, 2), sorted);
    // The property works like a command: a write sorts once and the value goes back to -1, so it
    // does not tell by which column the rows were last sorted.
    QCOMPARE(f.view->ColumnSort(), -1);
    QCOMPARE(f.view->property("ColumnSort").toInt(), -1);
}

void tst_VLMDsgListView::columnSortSurvivesAnInconsistentComparison()
{
    // "5x" equals "abc" (neither is a number) but their values differ: no
    // strict weak order. The sort must still finish with every row kept.
    QList<QStringList> rows;
    QStringList all;
    for (int i = 0; i < 40; ++i) {
        const QString t = (i % 3 == 0)   ? QString("%1x").arg(i)
                          : (i % 3 == 1) ? QString::number(40 - i)
                                         : "abc";
        rows << QStringList{"", "", t};
        all << t;
    }
    Fixture f(rows);
    f.view->SetSortStyle(sNumeric);
    // std::sort() requires a strict weak order and has undefined behaviour without one, so the
    // view's sort must not be replaced by it.
    f.view->SetColumnSort(2);
    QStringList after = column(*f.view, 2);
    QCOMPARE(after.size(), all.size());
    // The order of such rows is not defined, so both lists are sorted before they are compared; a
    // lost or doubled row would still show.
    after.sort();
    all.sort();
    QCOMPARE(after, all);
}

void tst_VLMDsgListView::columnSortKeepsTheSelection()
{
    Fixture f({{"", "", "b"}, {"", "", "a"}});
    f.view->setCurrentItem(f.view->topLevelItem(0));
    // The pointer has to name the same item after the sort, so rows must be moved and not built
    // anew.
    QTreeWidgetItem *b = f.view->topLevelItem(0);
    f.view->SetColumnSort(2);
    QCOMPARE(f.view->indexOfTopLevelItem(b), 1);
    QVERIFY(b->isSelected());
    QCOMPARE(f.view->currentItem(), b);
}

void tst_VLMDsgListView::customSortOrdersStablyByTheCallersComparison()
{
    Fixture f({{"a", "", "2"}, {"b", "", "1"}, {"c", "", "2"}, {"d", "", "1"}});
    // The comparison returns a negative number, zero or a positive one, as strcmp() does. Here b
    // and d with 1 go before a and c with 2, and both pairs keep their order.
    f.view->CustomSort([](const QTreeWidgetItem *x, const QTreeWidgetItem *y) {
        return x->text(2).toInt() - y->text(2).toInt();
    });
    QCOMPARE(column(*f.view, 0), (QStringList{"b", "d", "a", "c"}));
    // A null comparison is accepted and leaves the rows as they are.
    f.view->CustomSort(nullptr);
    QCOMPARE(column(*f.view, 0), (QStringList{"b", "d", "a", "c"}));
}

void tst_VLMDsgListView::leftAndRightMoveAlongTheRow_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("hideMiddle");
    QTest::addColumn<int>("column");

    QTest::newRow("Right: the next column") << 1 << QList<int>{Qt::Key_Right} << false << 2;
    QTest::newRow("Left: the one before") << 1 << QList<int>{Qt::Key_Left} << false << 0;
    // Starting from column 1, the first press reaches column 2 and the other two have nowhere to
    // go; they must not wrap round or leave the row.
    QTest::newRow("Right at the last column stays")
        << 1 << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << false << 2;
    QTest::newRow("Left at the first column stays")
        << 1 << QList<int>{Qt::Key_Left, Qt::Key_Left} << false << 0;
    QTest::newRow("a hidden column is passed over") << 2 << QList<int>{Qt::Key_Left} << true << 0;
}

// A plain QTreeView uses Left and Right to collapse, expand and scroll; here they move the current
// cell.
void tst_VLMDsgListView::leftAndRightMoveAlongTheRow()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(bool, hideMiddle);
    QFETCH(int, column);
    Fixture f({{"1", "2026-01-01", "7,5"}, {"2", "2026-01-02", "8"}});
    QVERIFY(f.ShowWithFocus(true));
    if (hideMiddle)
        f.view->header()->hideSection(1);
    // Row 1 and not row 0, so a key that sent the current cell back to the first row would be
    // noticed.
    f.view->setCurrentIndex(f.view->model()->index(1, start));
    for (const int key : keys)
        QTest::keyClick(f.view, Qt::Key(key));
    // The row stays the current and selected one; only the cell moves.
    QCOMPARE(f.view->currentIndex().row(), 1);
    QCOMPARE(f.view->currentIndex().column(), column);
    QCOMPARE(f.view->selectedItems(), QList<QTreeWidgetItem *>{f.view->topLevelItem(1)});
}

QTEST_MAIN(tst_VLMDsgListView)
#include "tst_vlmdsglistview.moc"
