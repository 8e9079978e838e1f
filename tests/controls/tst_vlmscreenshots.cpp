// Renders every control in every style into PNG files under the build tree,
// for a person to look at, and checks that each picture carries its style's
// colours where they belong.

#include "PixelProbe.h"
#include "VLMDsgListBox.h"
#include "VLMDsgListView.h"
#include "VLMLinkLabel.h"
#include "VLMMailLabel.h"
#include "VLMToolBar.h"
#include "VLMUrlLabel.h"

#include <QDir>
#include <QMetaEnum>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using PixelProbe::at;

namespace {

// The macro comes from the build and has to be a string literal, since QStringLiteral is applied
// to it.
QString outDir()
{
    return QStringLiteral(RPX_SCREENSHOT_DIR);
}

// Grabs the widget, writes the PNG and returns the picture read back from disk, so the colour
// checks look at the very file a person will see. The folder is created when needed. A failed save
// or load gives a null image, which the callers test before reading pixels.
QImage saveShot(QWidget &w, const QString &name)
{
    QDir().mkpath(outDir());
    const QImage img = PixelProbe::grabImage(w);
    const QString path = outDir() + u'/' + name + QStringLiteral(".png");
    if (!img.save(path))
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Draws a 24 by 24 icon on a transparent ground: shape 0 is a rounded rectangle, 1 a circle, and
// any other value a triangle. The outline is a darker tone of the fill.
QIcon makeIcon(const QColor &color, int shape)
{
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(150));
    if (shape == 0)
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    else if (shape == 1)
        p.drawEllipse(QRectF(3, 3, 18, 18));
    else
        p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(22, 21), QPointF(2, 21)}));
    return QIcon(QPixmap::fromImage(img));
}

// Works only for enums known to the meta-object system. The names go into file names as well as
// row names, so a value without a key would leave that part of the file name empty.
template <typename E> QString enumName(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

} // namespace

class tst_VLMScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listViewInEachStyle_data();
    void listViewInEachStyle();
    void listBoxInEachStyle_data();
    void listBoxInEachStyle();
    void toolBarInEachDesign_data();
    void toolBarInEachDesign();
    void linkLabels();
};

// Runs once before the other tests. Widgets created later take up this default, so the pictures do
// not depend on the locale of the machine.
void tst_VLMScreenshots::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_VLMScreenshots::listViewInEachStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("fixed");
    // Relies on the styles being numbered without gaps. Each style gives two rows, with and
    // without the fixed column, and the file name differs by "-fixed".
    for (int s = dsStandard; s <= dsModern; ++s) {
        QTest::addRow("%s", qPrintable(enumName(TDSGStyle(s)))) << s << false;
        QTest::addRow("%s with fixed column", qPrintable(enumName(TDSGStyle(s)))) << s << true;
    }
}

void tst_VLMScreenshots::listViewInEachStyle()
{
    QFETCH(int, style);
    QFETCH(bool, fixed);
    QWidget window;
    window.resize(600, 230);
    auto *view = new TVLMDsgListView(&window);
    view->setGeometry(0, 0, 580, 210);
    view->setFont(VLMSegoeUIFont(13));
    view->SetFontColor(0x00222222);
    view->setColumnCount(8);
    view->setHeaderLabels(
        {"Nr.", "Datum", "Schicht", "Dienstzeit", "Pause", "Tätigkeit", "Stunden", "Bemerkung"});
    view->headerItem()->setTextAlignment(6, Qt::AlignRight);
    // The widths add up to 530 of the view's 580 pixels, which leaves a free strip at the right of
    // the header for the colour check below.
    const int widths[] = {40, 80, 60, 90, 50, 70, 60, 80};
    for (int i = 0; i < 8; ++i)
        view->setColumnWidth(i, widths[i]);
    view->SetIndexDraw(true);
    view->SetFixedCols(fixed);
    view->SetBorderColor(0x00DADADA);
    view->SetListViewStyle(TDSGStyle(style));
    const QStringList shifts{"Früh", "Spät", "Nacht", "Frei", "Früh", "Spät"};
    // Pads the day to two digits, so d = 0 gives 2024-03-04 and d = 5 gives 2024-03-09. Row 3 is
    // the day off, with no activity and zero hours.
    for (int d = 0; d < 6; ++d)
        view->addTopLevelItem(new QTreeWidgetItem(
            QStringList{"", QString("2024-03-%1").arg(d + 4, 2, 10, QChar(u'0')), shifts[d],
                        "06:00-14:00", "0:30", d == 3 ? "" : "Station 3 & 4",
                        d == 3 ? "0,00" : "7,50", d == 1 ? "Übergabe" : ""}));
    view->topLevelItem(2)->setSelected(true);
    QVERIFY(PixelProbe::showActive(window));
    // The selected row is compared with the focused bar colour, so the window has to be active and
    // the view has to hold the focus before the picture is taken.
    view->setFocus();
    const QImage shot = saveShot(
        *view, QString("listview-%1%2").arg(enumName(TDSGStyle(style)), fixed ? "-fixed" : ""));
    QVERIFY(!shot.isNull());
    const TListViewColors *c = view->ListViewColors();
    // Right of the last column the header background runs on without lines.
    const QPoint h = view->header()->mapTo(view, QPoint(view->header()->width() - 10, 0));
    COMPARE_COLOR(at(shot, h.x(), h.y()), c->HeaderColor1());
    COMPARE_COLOR(at(shot, 0, 0), TColor(0x00DADADA));
    const QRect sel = view->visualItemRect(view->topLevelItem(2));
    // The item rectangle is in viewport coordinates while the picture covers the whole view, hence
    // the mapping. Column 200 falls into the fourth column, which spans 180 to 270.
    const QPoint s = view->viewport()->mapTo(view, QPoint(200, sel.top()));
    COMPARE_COLOR(at(shot, s.x(), s.y()), c->BarFocused1());
}

void tst_VLMScreenshots::listBoxInEachStyle_data()
{
    QTest::addColumn<int>("style");
    for (int s = dsStandard; s <= dsModern; ++s)
        QTest::addRow("%s", qPrintable(enumName(TDSGStyle(s)))) << s;
}

void tst_VLMScreenshots::listBoxInEachStyle()
{
    QFETCH(int, style);
    QWidget window;
    window.resize(240, 160);
    auto *box = new TVLMDsgListBox(&window);
    box->setGeometry(0, 0, 220, 140);
    box->SetListStyle(TDSGStyle(style));
    box->addItems(
        {"Anna Berger", "Jonas Müller", "Lea & Tim Schulz", "Omar Yilmaz", "Sophie Wagner"});
    // Row 1 is the current one, so the checks below look at row 0 in its unselected state.
    box->setCurrentRow(1);
    QVERIFY(PixelProbe::showActive(window));
    box->setFocus();
    const QImage shot = saveShot(*box, QString("listbox-%1").arg(enumName(TDSGStyle(style))));
    QVERIFY(!shot.isNull());
    const TListColors *c = box->ListColors();
    const QRect r0 = box->visualItemRect(box->item(0));
    const QPoint p = box->viewport()->mapTo(box, QPoint(150, r0.top()));
    COMPARE_COLOR(at(shot, p.x(), p.y()), c->BarColor1());
    // The last pixel line of a row lies at top plus height minus one; one further down would
    // already belong to the next row.
    COMPARE_COLOR(at(shot, p.x() + 1, p.y() + r0.height() - 1), c->LineFocused());
}

void tst_VLMScreenshots::toolBarInEachDesign_data()
{
    QTest::addColumn<int>("design");
    // The value -1 stands for no designer at all, so the bar shows its own default colours.
    QTest::newRow("default colours without a designer") << -1;
    for (int d = mdBLUE; d <= mdWINDOWS10; ++d)
        QTest::addRow("%s", qPrintable(enumName(TMenuDesign(d)))) << d;
}

void tst_VLMScreenshots::toolBarInEachDesign()
{
    QFETCH(int, design);
    QWidget window;
    window.resize(320, 40);
    auto *bar = new TVLMToolBar(&window);
    // Declared after the window and so destroyed before it, which means the bar outlives the
    // designer it was given.
    TVLMMenuDesigner designer;
    if (design >= 0) {
        designer.SetMenuDesign(TMenuDesign(design));
        bar->SetMenuDesigner(&designer);
    }
    bar->SetButtonWidth(39);
    bar->SetButtonHeight(32);
    bar->setIconSize(QSize(24, 24));
    QAction *folder = bar->addAction(makeIcon(QColor(230, 170, 40), 0), "Verzeichnis");
    QAction *db = bar->addAction(makeIcon(QColor(40, 120, 200), 1), "Datenbank");
    bar->addSeparator();
    QAction *help = bar->addAction(makeIcon(QColor(60, 160, 80), 2), "Hilfe");
    QAction *off = bar->addAction(makeIcon(QColor(200, 60, 60), 1), "Beenden");
    off->setEnabled(false);
    Q_UNUSED(help);
    // The height is taken from the size hint only after button size, icon size and actions are
    // set, because they all influence it.
    bar->setGeometry(0, 0, 320, bar->sizeHint().height());
    QVERIFY(PixelProbe::showActive(window));
    // Shows the pressed look without a click, so the action is not triggered and the pointer stays
    // free for the hovered button.
    qobject_cast<QToolButton *>(bar->widgetForAction(db))->setDown(true);
    // The button's geometry is relative to the bar. It serves as a window position because the bar
    // sits at 0,0 in the window. The move arrives through the event loop, so the next line waits
    // for it.
    QTest::mouseMove(window.windowHandle(), bar->widgetForAction(folder)->geometry().center());
    QTRY_VERIFY(bar->widgetForAction(folder)->underMouse());
    const QString name =
        design < 0 ? QString("toolbar-default") : "toolbar-" + enumName(TMenuDesign(design));
    const QImage shot = saveShot(*bar, name);
    QVERIFY(!shot.isNull());
    // The bar is small; a magnified copy shows its one-pixel lines.
    QVERIFY(shot.scaled(shot.size() * 4).save(outDir() + u'/' + name + QStringLiteral("@4x.png")));
    // Four buttons of 39 pixels take 156 of the 320, so five pixels from the right edge there is
    // only background, with the frame in the bottom line.
    COMPARE_COLOR(at(shot, shot.width() - 5, 5), bar->MenuColors()->ToolBarBackColor());
    COMPARE_COLOR(at(shot, shot.width() - 5, shot.height() - 1), bar->MenuColors()->ToolBarFrame());
    // Pixel 19 is the middle of a 39 pixel wide button, clear of its corners, and the frame is
    // expected in the line at y = 1.
    const QPoint pressed = bar->widgetForAction(db)->mapTo(bar, QPoint(19, 1));
    COMPARE_COLOR(at(shot, pressed.x(), pressed.y()), bar->MenuColors()->ItemDownFrame());
    const QPoint hovered = bar->widgetForAction(folder)->mapTo(bar, QPoint(19, 1));
    COMPARE_COLOR(at(shot, hovered.x(), hovered.y()), bar->MenuColors()->ItemHoverFrame());
}

void tst_VLMScreenshots::linkLabels()
{
    QWidget window;
    window.resize(240, 90);
    auto *layout = new QVBoxLayout(&window);
    auto *url = new TVLMUrlLabel;
    auto *mail = new TVLMMailLabel;
    auto *link = new TVLMLinkLabel;
    link->setText("Hilfe öffnen");
    // The casts give the list one element type. The labels were made without a parent; adding them
    // to the layout hands them to the window, which deletes them.
    for (QLabel *l :
         {static_cast<QLabel *>(url), static_cast<QLabel *>(mail), static_cast<QLabel *>(link)})
        layout->addWidget(l);
    QPalette pal = window.palette();
    // A plain white ground lets the ink search below tell text from background.
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Sent straight to the label, so the hover underline can be checked at once and does not
    // depend on where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(mail->mapToGlobal(QPoint(3, 3))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mail, &move);
    QVERIFY(mail->font().underline());
    const QImage shot = saveShot(window, "linklabels");
    QVERIFY(!shot.isNull());
    const QRect ink = PixelProbe::inkBox(shot, url->geometry(), clWhite);
    QVERIFY(!ink.isEmpty());
    // Smoothed glyph edges blend into the white, so the darkest pixel comes closest to the real
    // text colour. Pure blue (0, 0, 255) passes the limits, while black fails on its blue part.
    const QColor c = PixelProbe::darkest(shot, ink);
    QVERIFY2(c.blue() > 150 && c.red() < 80 && c.green() < 80, qPrintable(c.name()));
}

QTEST_MAIN(tst_VLMScreenshots)
#include "tst_vlmscreenshots.moc"
