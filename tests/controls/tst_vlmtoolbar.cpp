/*
 * Checks a toolbar, its colours and the designer it takes them from, in part by painting into an
 * image and comparing single pixels. The binding tests attach, swap, detach and destroy designer
 * and toolbar in either order and look at the holder that links the two. The painting tests force
 * known colours, then call PaintToolButton directly or grab a real widget. Once a designer is
 * bound, colours are forced on the designer and handed over by a notification, because binding
 * replaces the toolbar's own. Tests with a window wait for exposure, pointer or focus before they
 * sample.
 */
#include "PixelProbe.h"
#include "VLMToolBar.h"
#include "VLMToolBarPainters.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <memory>

using PixelProbe::at;

namespace {

// A TColor holds red in its lowest byte, so 0x000000F0 is a strong red and 0x00800000 a dark blue.
// Hover shades are reds, pressed shades greens and the bar is grey, so one sampled pixel tells
// which state and which part of the face was painted. Values added here must stay distinct.
constexpr TColor Back = 0x00F0F0F0, Frame = 0x00800000;
constexpr TColor Hover1 = 0x000000F0, Hover2 = 0x000000C0, Hover3 = 0x000000A0, Hover4 = 0x00000080,
                 HoverFrame = 0x00000040;
constexpr TColor Down1 = 0x0000F000, Down2 = 0x0000C000, Down3 = 0x0000A000, Down4 = 0x00008000,
                 DownFrame = 0x00004000;
constexpr TColor Font = 0x00400040, FontDisabled = 0x00A0A0A0;

// Writes into the colour set it is given and notifies nobody. For a toolbar with a designer, pass
// the designer's set and call SetMenuColors on the designer afterwards, or the toolbar keeps its
// old colours.
void forceColours(TMenuColors &c)
{
    c.SetToolBarBackColor(Back);
    c.SetToolBarFrame(Frame);
    c.SetItemHoverColor1(Hover1);
    c.SetItemHoverColor2(Hover2);
    c.SetItemHoverColor3(Hover3);
    c.SetItemHoverColor4(Hover4);
    c.SetItemHoverFrame(HoverFrame);
    c.SetItemDownColor1(Down1);
    c.SetItemDownColor2(Down2);
    c.SetItemDownColor3(Down3);
    c.SetItemDownColor4(Down4);
    c.SetItemDownFrame(DownFrame);
    c.SetItemFontColor(Font);
    c.SetItemFontDisabled(FontDisabled);
}

// A 24 x 24 image: magenta background (the keyed colour), a solid block in the middle.
QImage sampleImage(const QColor &block)
{
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    // The block covers pixels 6 to 17 in both directions, which leaves a magenta border six pixels
    // wide. The image tests sample at exactly these edges.
    p.fillRect(QRect(6, 6, 12, 12), block);
    return img;
}

// The RGB32 format has no alpha, so a pixel that painting leaves alone reads back as exactly the
// fill colour.
QImage canvas(int w, int h, TColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ColorToRGB(fill));
    return img;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Every test
// builds its own toolbars and designers, so no binding or colour carries over from one row to the
// next.
class tst_VLMToolBar : public QObject
{
    Q_OBJECT
private slots:
    void defaultColoursBeforeAnyDesigner_data();
    void defaultColoursBeforeAnyDesigner();
    void bindingTakesOverFifteenColours();
    void bindingKeepsExactlyOneHolder_data();
    void bindingKeepsExactlyOneHolder();
    void designerChangesReachTheToolbar();
    void aToolbarDestroyedFirstLeavesTheDesignerClean();
    void aDesignerDestroyedFirstLeavesTheToolbarUsable();
    void backgroundLinesFollowTheSwitches_data();
    void backgroundLinesFollowTheSwitches();
    void buttonFaceFollowsState_data();
    void buttonFaceFollowsState();
    void imageIsCentredKeyedAndGreyWhenDisabled_data();
    void imageIsCentredKeyedAndGreyWhenDisabled();
    void captionsFollowShowCaptionsAndState();
    void captionFontIsCutToTenPointsWithoutStyle_data();
    void captionFontIsCutToTenPointsWithoutStyle();
    void separatorsAreSevenPixelsAndEtched();
    void widgetButtonsPaintTheirState();
    void tabReachesTheButtonsWhichShowTheFocusOnlyWhileTheyHaveIt();
    void enterAndSpacePressAFocusedButton_data();
    void enterAndSpacePressAFocusedButton();
};

void tst_VLMToolBar::defaultColoursBeforeAnyDesigner_data()
{
    // Kept as QByteArray because property() wants a null-terminated char pointer, which
    // constData() supplies.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<TColor>("expected");
    const QList<QPair<const char *, TColor>> rows{
        {"LineColor", 0x00C6C7C6},
        {"ItemFontColor", 0x006E1500},
        {"ItemHintColor", 0x004F4D4C},
        {"ItemFontDisabled", 0x008D8D8D},
        {"ItemHoverColor1", 0x00E8FDFF},
        {"ItemHoverColor2", 0x0095E3FF},
        {"ItemHoverColor3", 0x004CD8FF},
        {"ItemHoverColor4", 0x009DE6FF},
        {"ItemHoverFrame", 0x0089BBCE},
        {"ItemDownColor1", 0x0072B1FB},
        {"ItemDownColor2", 0x004085EC},
        {"ItemDownColor3", 0x000B5AE1},
        {"ItemDownColor4", 0x004C9FFC},
        {"ItemDownFrame", 0x0044657A},
        {"ToolBarBackColor", 0x00FFDBBF},
        {"ToolBarFrame", 0x00DEAE6A},
        {"GutterColor", 0},
        {"MenuBackColor", 0},
        {"CheckedArrow", 0},
    };
    // The name goes through "%s", so it is never read as a format string itself.
    for (const auto &[name, value] : rows)
        QTest::addRow("%s", name) << QByteArray(name) << value;
}

void tst_VLMToolBar::defaultColoursBeforeAnyDesigner()
{
    QFETCH(QByteArray, property);
    QFETCH(TColor, expected);
    TVLMToolBar bar;
    // Reading through the property system also proves that the colour is published under this
    // name; a missing property would give an invalid QVariant.
    QCOMPARE(bar.MenuColors()->property(property.constData()).value<TColor>(), expected);
    QVERIFY(!bar.ShowTopLine());
    QVERIFY(bar.ShowBottomLine());
    QVERIFY(!bar.MenuDesigner());
    QVERIFY(!bar.ShowCaptions());
}

void tst_VLMToolBar::bindingTakesOverFifteenColours()
{
    TVLMMenuDesigner designer;
    designer.SetMenuDesign(mdWINDOWS10);
    TVLMToolBar bar;
    // A value that is neither the default 0 nor likely in a design, set before binding, so that a
    // gutter colour overwritten or reset by the binding would show up below.
    bar.MenuColors()->SetGutterColor(0x00010203);
    bar.SetMenuDesigner(&designer);
    const auto scheme = TVLMMenuDesigner::DesignColors(mdWINDOWS10);
    // The fifteen colours a toolbar takes from its designer. A colour added to the set that is
    // taken over belongs in this list, and one that the toolbar keeps belongs in the checks after
    // the loop.
    const QList<TMenuColors::Index> taken{
        TMenuColors::mcLineColor,        TMenuColors::mcItemFontColor,
        TMenuColors::mcItemFontDisabled, TMenuColors::mcItemHoverColor1,
        TMenuColors::mcItemHoverColor2,  TMenuColors::mcItemHoverColor3,
        TMenuColors::mcItemHoverColor4,  TMenuColors::mcItemHoverFrame,
        TMenuColors::mcItemDownColor1,   TMenuColors::mcItemDownColor2,
        TMenuColors::mcItemDownColor3,   TMenuColors::mcItemDownColor4,
        TMenuColors::mcItemDownFrame,    TMenuColors::mcToolBarBackColor,
        TMenuColors::mcToolBarFrame};
    // Walks the whole index range and compares just the listed entries; the scheme array is
    // addressed by the same index as the colour set.
    for (int i = 0; i < TMenuColors::mcCount; ++i) {
        const auto idx = TMenuColors::Index(i);
        if (taken.contains(idx))
            QCOMPARE(bar.MenuColors()->Color(idx), scheme[std::size_t(i)]);
    }
    // The other 13 keep what they had.
    QCOMPARE(bar.MenuColors()->ItemHintColor(), TColor(0x004F4D4C));
    QCOMPARE(bar.MenuColors()->GutterColor(), TColor(0x00010203));
    QCOMPARE(bar.MenuColors()->MenuBackColor(), TColor(0));
    QCOMPARE(bar.MenuDesigner(), &designer);
}

// The steps are separated by blanks: A and B bind that designer, and any other word, written as
// "-", unbinds. The counts are the change events left on each designer after the last step.
void tst_VLMToolBar::bindingKeepsExactlyOneHolder_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<int>("countA");
    QTest::addColumn<int>("countB");
    QTest::addColumn<bool>("boundToA");
    QTest::newRow("binding registers one holder") << QByteArray("A") << 1 << 0 << true;
    QTest::newRow("binding the same designer again keeps one holder")
        << QByteArray("A A") << 1 << 0 << true;
    QTest::newRow("re-binding moves the holder to the new designer")
        << QByteArray("A B") << 0 << 1 << false;
    QTest::newRow("binding back and forth leaves one holder")
        << QByteArray("A B A") << 1 << 0 << true;
    QTest::newRow("unbinding removes the holder") << QByteArray("A -") << 0 << 0 << false;
    QTest::newRow("unbinding a toolbar that was never bound changes nothing")
        << QByteArray("-") << 0 << 0 << false;
}

void tst_VLMToolBar::bindingKeepsExactlyOneHolder()
{
    QFETCH(QByteArray, steps);
    QFETCH(int, countA);
    QFETCH(int, countB);
    QFETCH(bool, boundToA);
    // The designers are declared before the toolbar, so they are destroyed after it and the
    // binding still has a living designer when the toolbar goes.
    TVLMMenuDesigner a;
    TVLMMenuDesigner b;
    a.SetMenuDesign(mdSAND);
    b.SetMenuDesign(mdOFFICE);
    TVLMToolBar bar;
    const TColor defaultBack = bar.MenuColors()->ToolBarBackColor();
    // Starts with the default because the row "-" never binds, and there the toolbar must still
    // show the colour it was built with.
    TColor lastTaken = defaultBack;
    // For "A B A" the toolbar is bound to a, b and a again; lastTaken ends with the colour of a,
    // and the counts must be 1 and 0. For "A -" the null step leaves lastTaken at the colour of a,
    // though no designer is bound any more.
    for (const QByteArray &s : steps.split(' ')) {
        TVLMMenuDesigner *d = s == "A" ? &a : s == "B" ? &b : nullptr;
        bar.SetMenuDesigner(d);
        if (d)
            lastTaken = d->MenuColors()->ToolBarBackColor();
    }
    QCOMPARE(a.ChangeEventCount(), countA);
    QCOMPARE(b.ChangeEventCount(), countB);
    // False stands for two outcomes, bound to b and bound to nothing; the two counts above tell
    // them apart.
    QCOMPARE(bar.MenuDesigner() == &a, boundToA);
    // Unbinding keeps the colours last taken over.
    QCOMPARE(bar.MenuColors()->ToolBarBackColor(), lastTaken);
    // Without a binding there is no holder and no designer to ask, so the check is made only for
    // rows that end bound.
    if (bar.EventChange())
        QVERIFY(bar.MenuDesigner()->HasChangeEvent(bar.EventChange()));
}

// A toolbar copies colours when it is notified and does not read them live. The test first changes
// the whole design, then one colour, and shows that the single change stays unseen until
// SetMenuColors announces it.
void tst_VLMToolBar::designerChangesReachTheToolbar()
{
    TVLMMenuDesigner designer;
    TVLMToolBar bar;
    bar.SetMenuDesigner(&designer);
    designer.SetMenuDesign(mdMODERN);
    QCOMPARE(bar.MenuColors()->ToolBarBackColor(), TColor(0x00F1F1F1));
    QCOMPARE(bar.MenuColors()->ItemDownFrame(), TColor(0x00CDCDCD));
    // A single colour reaches the toolbar only with the next notification.
    designer.MenuColors()->SetToolBarFrame(0x00ABCDEF);
    // Still the frame of the modern design: the designer already holds 0x00ABCDEF, but nothing has
    // told the toolbar yet.
    QCOMPARE(bar.MenuColors()->ToolBarFrame(), TColor(0x00CDCDCD));
    // The colours travel through a separate set, so the designer receives an object other than its
    // own.
    TMenuColors copy;
    copy.AssignValues(*designer.MenuColors());
    designer.SetMenuColors(&copy);
    QCOMPARE(bar.MenuColors()->ToolBarFrame(), TColor(0x00ABCDEF));
}

void tst_VLMToolBar::aToolbarDestroyedFirstLeavesTheDesignerClean()
{
    TVLMMenuDesigner designer;
    int after = 0;
    // The designer's own handler is independent of the toolbar's holder. That it still runs once
    // at the end shows that losing a holder does not disturb later notifications.
    designer.SetOnChange([&](QObject *) { ++after; });
    // A QPointer turns null when its object is destroyed. It has to be filled inside the block,
    // since the toolbar cannot be asked for its holder once it is gone.
    QPointer<TEventChange> holder;
    {
        TVLMToolBar bar;
        bar.SetMenuDesigner(&designer);
        holder = bar.EventChange();
        QVERIFY(holder);
    }
    QVERIFY(holder.isNull());
    QCOMPARE(designer.ChangeEventCount(), 0);
    // Notifies after the toolbar's death; a holder left in the designer's list would be called
    // here.
    designer.SetMenuDesign(mdFLAT);
    QCOMPARE(after, 1);
}

// The reverse order of destruction. The toolbar must drop both its designer and its holder by
// itself, keep the colours it last took, and accept a new designer later.
void tst_VLMToolBar::aDesignerDestroyedFirstLeavesTheToolbarUsable()
{
    TVLMToolBar bar;
    {
        TVLMMenuDesigner designer;
        designer.SetMenuDesign(mdSAND);
        bar.SetMenuDesigner(&designer);
    }
    QVERIFY(!bar.MenuDesigner());
    QVERIFY(!bar.EventChange());
    QCOMPARE(bar.MenuColors()->ToolBarBackColor(), TColor(0x00E2E9EB));
    // Unbinding when the designer has already vanished must do no harm and must not stand in the
    // way of the next binding.
    bar.SetMenuDesigner(nullptr);
    TVLMMenuDesigner next;
    bar.SetMenuDesigner(&next);
    // Exactly one holder on the new designer: the vanished one left no second registration behind.
    QCOMPARE(next.ChangeEventCount(), 1);
}

void tst_VLMToolBar::backgroundLinesFollowTheSwitches_data()
{
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("neither line: a plain bar") << false << false;
    QTest::newRow("bottom line only, as after construction") << false << true;
    QTest::newRow("top line only") << true << false;
    QTest::newRow("both lines") << true << true;
}

void tst_VLMToolBar::backgroundLinesFollowTheSwitches()
{
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    TVLMToolBar bar;
    forceColours(*bar.MenuColors());
    // Both switches are set in every row, so the result does not depend on the defaults, which are
    // no top line and a bottom line.
    bar.SetShowTopLine(top);
    bar.SetShowBottomLine(bottom);
    bar.resize(120, 30);
    const QImage img = PixelProbe::grabImage(bar);
    // The size is taken from the grabbed image, so the edge positions below follow its real
    // pixels. At 120 x 30 the lines end at column 118 and column 119 shows the bar colour.
    const int w = img.width();
    const int h = img.height();
    COMPARE_COLOR(at(img, 0, 0), top ? Frame : Back);
    COMPARE_COLOR(at(img, w - 2, 0), top ? Frame : Back);
    COMPARE_COLOR(at(img, 0, h - 1), bottom ? Frame : Back);
    COMPARE_COLOR(at(img, w - 2, h - 1), bottom ? Frame : Back);
    // Lines stop short of the last column.
    COMPARE_COLOR(at(img, w - 1, 0), Back);
    COMPARE_COLOR(at(img, w - 1, h - 1), Back);
    COMPARE_COLOR(at(img, w / 2, h / 2), Back);
}

void tst_VLMToolBar::buttonFaceFollowsState_data()
{
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("pressed");
    // The test reads this list by position: entries 0 and 1 are the ends of the upper gradient, 2
    // and 3 those of the lower one, and 4 is the outline.
    QTest::addColumn<QList<TColor>>("face"); // f1 f2 f3 f4 outline
    QTest::newRow("a normal button is invisible against the bar")
        << false << false << QList<TColor>{Back, Back, Back, Back, Back};
    QTest::newRow("a hovered button shows the hover gradient and outline")
        << true << false << QList<TColor>{Hover1, Hover2, Hover3, Hover4, HoverFrame};
    QTest::newRow("a pressed button shows the pressed colours")
        << false << true << QList<TColor>{Down1, Down2, Down3, Down4, DownFrame};
    // With both flags set the pressed colours win, so the order in which the painter asks for the
    // states matters.
    QTest::newRow("a pressed button under the mouse stays pressed")
        << true << true << QList<TColor>{Down1, Down2, Down3, Down4, DownFrame};
}

void tst_VLMToolBar::buttonFaceFollowsState()
{
    QFETCH(bool, hot);
    QFETCH(bool, pressed);
    QFETCH(QList<TColor>, face);
    TMenuColors colors;
    forceColours(colors);
    // Differs from every forced colour, so rows the painter must leave alone can be told from rows
    // painted in the bar colour.
    constexpr TColor Under = 0x00010101;
    QImage img = canvas(39, 32, Under);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&img);
        TToolButtonState state;
        state.Hot = hot;
        state.Pressed = pressed;
        PaintToolButton(p, QRect(0, 0, 39, 32), &colors, state, QImage(), QString(), false,
                        QFont());
    }
    // The button is 32 high and its face covers rows 1 to 30, so a face row r lies at image row 1
    // + r.
    const int h = 30; // the composed face is two rows shorter, drawn one row down
    // A column near the middle, well away from the rounded corners, where the top and bottom rows
    // show the outline.
    const int x = 20;
    // The first and last pixel rows of the button keep what lay beneath.
    COMPARE_COLOR(at(img, x, 0), Under);
    COMPARE_COLOR(at(img, x, 31), Under);
    COMPARE_COLOR(at(img, x, 1), face[4]);
    COMPARE_COLOR(at(img, x, 1 + h - 1), face[4]);
    // Row 16 is halfway down; here the side columns 0 and 38 carry the outline as well.
    COMPARE_COLOR(at(img, 0, 1 + h / 2), face[4]);
    COMPARE_COLOR(at(img, 38, 1 + h / 2), face[4]);
    // Rounded: the corner pixels show the face, not the outline.
    COMPARE_COLOR(at(img, 0, 1), face[0]);
    COMPARE_COLOR(at(img, 38, 1 + h - 1), face[3]);
    // Upper half f1 -> f2, lower half f3 -> f4, split at H div 2.
    COMPARE_COLOR(at(img, x, 1 + h / 2 - 1), face[1]);
    // With h = 30 the upper half ends at image row 15 and the lower one starts at row 16. The two
    // neighbouring rows must show f2 and f3 unmixed, which pins the split to this exact row.
    COMPARE_COLOR(at(img, x, 1 + h / 2), face[2]);
}

void tst_VLMToolBar::imageIsCentredKeyedAndGreyWhenDisabled_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QColor>("block");
    QTest::newRow("an enabled button shows its image in colour") << false << QColor(200, 100, 50);
    // Y = (77 * 200 + 151 * 100 + 28 * 50) >> 8 = 124
    QTest::newRow("a disabled button shows its image in grey") << true << QColor(124, 124, 124);
}

void tst_VLMToolBar::imageIsCentredKeyedAndGreyWhenDisabled()
{
    QFETCH(bool, disabled);
    // The grey row expects 31900 >> 8. The weights 77, 151 and 28 add up to 256, which is why a
    // shift by 8 divides them out; 31900 / 256 is 124.6 and the shift drops the fraction.
    QFETCH(QColor, block);
    TMenuColors colors;
    forceColours(colors);
    // The canvas has the bar colour, and so has the face of a button neither hovered nor pressed.
    // What differs from it afterwards comes from the image.
    QImage img = canvas(39, 32, Back);
    {
        QPainter p(&img);
        TToolButtonState state;
        state.Disabled = disabled;
        PaintToolButton(p, QRect(0, 0, 39, 32), &colors, state, sampleImage(QColor(200, 100, 50)),
                        QString(), false, QFont());
    }
    // x = 39 div 2 - 24 div 2 = 7, y = 1 + 2.
    const int ix = 7;
    const int iy = 3;
    // The first block pixel, at (13, 9); the next check takes the last one, at (24, 20), and the
    // one after it the keyed pixel just beyond. An image shifted by one pixel fails at one of
    // them.
    QCOMPARE(QColor(img.pixel(ix + 6, iy + 6)), block);
    QCOMPARE(QColor(img.pixel(ix + 17, iy + 17)), block);
    QCOMPARE(QColor(img.pixel(ix + 18, iy + 18)), ColorToRGB(Back));
    // The corner colour is keyed out and the face shows through.
    COMPARE_COLOR(at(img, ix, iy), Back);
    // The last keyed pixel before the block, so the transparent area reaches right up to its edge.
    COMPARE_COLOR(at(img, ix + 5, iy + 5), Back);
}

void tst_VLMToolBar::captionsFollowShowCaptionsAndState()
{
    TMenuColors colors;
    forceColours(colors);
    // Strong red for enabled and strong blue for disabled replace the usual font colours, so the
    // colour checks below can tell the two by channel even on smoothed glyphs.
    colors.SetItemFontColor(0x000000C0);
    colors.SetItemFontDisabled(0x00C00000);
    auto paint = [&](bool show, bool disabled) {
        QImage img = canvas(60, 40, Back);
        QPainter p(&img);
        TToolButtonState state;
        state.Disabled = disabled;
        PaintToolButton(p, QRect(0, 0, 60, 40), &colors, state, QImage(), QStringLiteral("HH"),
                        show, VLMArialFont(9));
        return img;
    };
    const QRect area(0, 0, 60, 40);
    // With captions switched off the text must leave no trace, although it is still handed to the
    // painter.
    QCOMPARE(PixelProbe::inkCount(paint(false, false), area, Back), 0);
    const QImage shown = paint(true, false);
    const QRect ink = PixelProbe::inkBox(shown, area, Back);
    // Centred in the face's last h + 2 rows, h the height of a line of the
    // caption font; the face is the button less its first and last row.
    const QFont font = ToolCaptionFont(VLMArialFont(9));
    const int face = 40 - 2;
    const int h = QFontMetrics(font).height();
    // QRect built from two points includes both, so this area is h + 2 rows high. With h = 14, for
    // example, it runs from row 1 + 38 - 14 - 2 = 23 to row 38, which is 16 rows.
    const QRect text(QPoint(0, 1 + face - h - 2), QPoint(59, face));
    const QRect expected =
        PixelProbe::expectedInk(text, "HH", Qt::AlignHCenter, font, 0x000000C0, Back);
    // If the reference drawing were empty, the comparison below could pass with no caption painted
    // at all.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ink, expected);
    // Smoothed glyph edges are mixed with the light background, so the darkest pixel comes closest
    // to the true caption colour. The full red is 192, and the limit of 120 leaves room for the
    // mixing.
    QColor c = PixelProbe::darkest(shown, ink);
    QVERIFY2(c.red() > 120 && c.blue() < 60, qPrintable(c.name()));
    // Searches the box found for the enabled caption, so the disabled one must stand in the same
    // place.
    c = PixelProbe::darkest(paint(true, true), ink);
    QVERIFY2(c.blue() > 120 && c.red() < 60, qPrintable(c.name()));
}

void tst_VLMToolBar::captionFontIsCutToTenPointsWithoutStyle_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("a larger font is cut to 10 points") << qreal(14) << false << qreal(10);
    QTest::newRow("a smaller font keeps its size") << qreal(8) << false << qreal(8);
    QTest::newRow("bold and italic are dropped") << qreal(9) << true << qreal(9);
}

void tst_VLMToolBar::captionFontIsCutToTenPointsWithoutStyle()
{
    QFETCH(qreal, size);
    // One flag drives bold, italic and underline together; the row for the small font leaves them
    // off and checks the size alone.
    QFETCH(bool, bold);
    QFETCH(qreal, expected);
    QFont f = VLMArialFont(size);
    f.setBold(bold);
    f.setItalic(bold);
    f.setUnderline(bold);
    const QFont cut = ToolCaptionFont(f);
    QCOMPARE(cut.pointSizeF(), expected);
    QVERIFY(!cut.bold() && !cut.italic() && !cut.underline() && !cut.strikeOut());
}

// The separator draws a groove of two columns, the frame colour at column 3 and white at column 4.
// Columns 2 and 5 must keep the bar colour, as must the rows just above and below the groove.
void tst_VLMToolBar::separatorsAreSevenPixelsAndEtched()
{
    QWidget window;
    auto *bar = new TVLMToolBar(&window);
    forceColours(*bar->MenuColors());
    bar->SetButtonWidth(39);
    bar->SetButtonHeight(32);
    bar->SetShowBottomLine(false);
    bar->addAction(QStringLiteral("A"));
    QAction *sep = bar->addSeparator();
    bar->addAction(QStringLiteral("B"));
    window.resize(200, 40);
    // The height comes from the size hint, so it must be read after the button size and the
    // actions have been set.
    bar->setGeometry(0, 0, 200, bar->sizeHint().height());
    window.show();
    // The layout places the separator's widget once the window is shown; its width and position
    // are read after that.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *sw = bar->widgetForAction(sep);
    QVERIFY(sw);
    QCOMPARE(sw->width(), TVLMToolBar::SeparatorWidth);
    const QImage img = PixelProbe::grabImage(*bar);
    // The grabbed image shows the whole bar, so positions inside the separator have to be shifted
    // by its origin in the bar.
    const QPoint o = sw->mapTo(bar, QPoint(0, 0));
    const int h = sw->height();
    COMPARE_COLOR(at(img, o.x() + 3, o.y() + 3), Frame);
    COMPARE_COLOR(at(img, o.x() + 4, o.y() + 3), clWhite);
    // For a separator 32 high that starts at the top of the bar, the groove ends at row 28, and
    // row 29 is bar colour again.
    COMPARE_COLOR(at(img, o.x() + 3, h - 4), Frame);
    COMPARE_COLOR(at(img, o.x() + 4, h - 4), clWhite);
    COMPARE_COLOR(at(img, o.x() + 3, h - 3), Back);
    COMPARE_COLOR(at(img, o.x() + 3, o.y() + 2), Back);
    COMPARE_COLOR(at(img, o.x() + 2, o.y() + 8), Back);
    COMPARE_COLOR(at(img, o.x() + 5, o.y() + 8), Back);
}

// Paints through real buttons in a shown window instead of calling the painter. It covers the way
// from the widget's own state, meaning enabled, down and under the mouse, to the colours seen on
// screen.
void tst_VLMToolBar::widgetButtonsPaintTheirState()
{
    QWidget window;
    auto *bar = new TVLMToolBar(&window);
    bar->SetButtonWidth(39);
    bar->SetButtonHeight(32);
    bar->setIconSize(QSize(24, 24));
    TVLMMenuDesigner designer;
    bar->SetMenuDesigner(&designer);
    forceColours(*designer.MenuColors());
    // Handing the designer its own set back changes no value but sends the notification that
    // carries the forced colours to the toolbar.
    designer.SetMenuColors(designer.MenuColors());
    QAction *a = bar->addAction(QIcon(QPixmap::fromImage(sampleImage(QColor(200, 100, 50)))),
                                QStringLiteral("Eins"));
    QAction *b = bar->addAction(QIcon(QPixmap::fromImage(sampleImage(QColor(200, 100, 50)))),
                                QStringLiteral("Zwei"));
    b->setEnabled(false);
    window.resize(200, 40);
    bar->setGeometry(0, 0, 200, bar->sizeHint().height());
    QVERIFY(PixelProbe::showActive(window));
    // The bar is as high as its buttons and adds no margin, so button rows and bar rows agree.
    QCOMPARE(bar->height(), 32);
    auto *ba = qobject_cast<QToolButton *>(bar->widgetForAction(a));
    auto *bb = qobject_cast<QToolButton *>(bar->widgetForAction(b));
    QVERIFY(ba && bb);
    QCOMPARE(ba->size(), QSize(39, 32));
    const QPoint pa = ba->mapTo(bar, QPoint(0, 0));
    const QPoint pb = bb->mapTo(bar, QPoint(0, 0));
    // Park the pointer on the empty part of the bar.
    QTest::mouseMove(window.windowHandle(), bar->mapTo(&window, QPoint(180, 16)));
    // Pointer events arrive through the event loop, so the test waits; grabbing at once could
    // still show the hover colours.
    QTRY_VERIFY(!ba->underMouse());

    QImage img = PixelProbe::grabImage(*bar);
    COMPARE_COLOR(at(img, pa.x() + 20, pa.y() + 1), Back);
    // The image starts at (7, 3) in the button, as in the direct painting test, and ten pixels
    // further lies inside its solid block, which spans 6 to 17.
    QCOMPARE(QColor(img.pixel(pa.x() + 7 + 10, pa.y() + 3 + 10)), QColor(200, 100, 50));
    QCOMPARE(QColor(img.pixel(pb.x() + 7 + 10, pb.y() + 3 + 10)), QColor(124, 124, 124));
    // The bottom line of the bar runs under the buttons' last pixel row.
    COMPARE_COLOR(at(img, pa.x() + 20, 31), Frame);

    // Sets the pressed look without a click, so no action is triggered.
    ba->setDown(true);
    img = PixelProbe::grabImage(*bar);
    COMPARE_COLOR(at(img, pa.x() + 20, pa.y() + 1), DownFrame);
    COMPARE_COLOR(at(img, pa.x(), pa.y() + 1), Down1);
    // Released before the hover check, because a pressed button under the mouse would keep the
    // pressed colours.
    ba->setDown(false);

    QTest::mouseMove(window.windowHandle(), ba->mapTo(&window, QPoint(20, 16)));
    QTRY_VERIFY(ba->underMouse());
    img = PixelProbe::grabImage(*bar);
    COMPARE_COLOR(at(img, pa.x() + 20, pa.y() + 1), HoverFrame);
    COMPARE_COLOR(at(img, pa.x(), pa.y() + 1), Hover1);
}

// Compares grabs of one button before, during and after it has the focus. The first grab is the
// reference, so focus and pointer must both be away from the button when it is taken.
void tst_VLMToolBar::tabReachesTheButtonsWhichShowTheFocusOnlyWhileTheyHaveIt()
{
    QWidget window;
    auto *bar = new TVLMToolBar(&window);
    bar->SetButtonWidth(39);
    bar->SetButtonHeight(32);
    TVLMMenuDesigner designer;
    bar->SetMenuDesigner(&designer);
    forceColours(*designer.MenuColors());
    designer.SetMenuColors(designer.MenuColors());
    QAction *a = bar->addAction(QStringLiteral("Eins"));
    bar->addSeparator();
    QAction *b = bar->addAction(QStringLiteral("Zwei"));
    window.resize(200, 40);
    bar->setGeometry(0, 0, 200, 32);
    QVERIFY(PixelProbe::showActive(window));
    auto *ba = qobject_cast<QToolButton *>(bar->widgetForAction(a));
    auto *bb = qobject_cast<QToolButton *>(bar->widgetForAction(b));
    QVERIFY(ba && bb);
    QTest::mouseMove(window.windowHandle(), bar->mapTo(&window, QPoint(180, 16)));
    // The window gives its first button the focus when it opens.
    ba->clearFocus();
    QTRY_VERIFY(!ba->hasFocus());
    // Grabs the button and not the bar, so the positions below count from the button's own corner.
    const QImage unfocused = PixelProbe::grabImage(*ba);

    // Tab, not a click, takes the focus there.
    QCOMPARE(ba->focusPolicy(), Qt::TabFocus);
    ba->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ba->hasFocus());
    // Tab passes over the separator between the two buttons and lands on the second; Shift+Tab
    // must lead back the same way.
    QTest::keyClick(ba, Qt::Key_Tab);
    QTRY_VERIFY(bb->hasFocus());
    QTest::keyClick(bb, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(ba->hasFocus());

    // The dotted mark two pixels inside the button, in the caption colour;
    // everything else as without the focus.
    const QImage focused = PixelProbe::grabImage(*ba);
    COMPARE_COLOR(at(focused, 2, 2), Font);
    COMPARE_COLOR(at(focused, 3, 2), Back);
    // The opposite corner of the mark: the last pixel of a 39 x 32 button is (38, 31), and two
    // pixels inside it lies (36, 29).
    COMPARE_COLOR(at(focused, 36, 29), Font);
    COMPARE_COLOR(at(focused, 20, 1), at(unfocused, 20, 1));
    QVERIFY(focused != unfocused);

    // Without the focus it looks as before.
    bb->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!ba->hasFocus());
    // Compares the whole image, so a single dot left over from the mark fails the test.
    QCOMPARE(PixelProbe::grabImage(*ba), unfocused);
}

void tst_VLMToolBar::enterAndSpacePressAFocusedButton_data()
{
    QTest::addColumn<int>("key");
    // Key and modifiers travel as plain integers and are turned back into Qt's types where the key
    // is sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    // The keypad key has a code of its own and comes with the keypad modifier, so a check for no
    // modifiers at all would refuse it.
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+Enter is no press") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
}

// Counts what reaches the action, not what the button reports, so the whole way from key to action
// is covered.
void tst_VLMToolBar::enterAndSpacePressAFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QWidget window;
    auto *bar = new TVLMToolBar(&window);
    QAction *a = bar->addAction(QStringLiteral("Eins"));
    int triggered = 0;
    connect(a, &QAction::triggered, this, [&triggered] { ++triggered; });
    bar->setGeometry(0, 0, 200, 32);
    QVERIFY(PixelProbe::showActive(window));
    QWidget *button = bar->widgetForAction(a);
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    // Sends press and release straight to the button; the count can be compared at once, without
    // waiting.
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered, presses);
}

// Creates the application object that widgets need before the tests run.
QTEST_MAIN(tst_VLMToolBar)
#include "tst_vlmtoolbar.moc"
