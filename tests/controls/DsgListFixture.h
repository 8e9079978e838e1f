#pragma once

// The set-up the designed list view and list box tests share: known bar
// colours, a window in which the control can lose its focus to a neighbour,
// and the checks both controls must pass alike.

#include "PixelProbe.h"
#include "VLMDsgCtrls.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace DsgList {

// Known colours, each distinct, so that every pixel tells where it came from.
constexpr TColor Bar1 = 0x00FFFFF0, Bar2 = 0x00FFFFE0;
constexpr TColor Sel1 = 0x00E0FFFF, Sel2 = 0x00D0FFFF;
constexpr TColor Foc1 = 0x00FFE0FF, Foc2 = 0x00FFD0FF;
constexpr TColor Mods1 = 0x00F0FFF0, Mods2 = 0x00E0F0E0;
constexpr TColor Line = 0x000000FF, LineFoc = 0x0000FF00;
constexpr TColor Border = 0x00123456;

// The ten colours both lists share, set to the known ones.
inline void ForceBarColours(TListColorsBase &c)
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

// Lets posted events and the repaints they cause run.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Counts the events of one type that reach the objects it watches.
class TEventCounter : public QObject
{
public:
    explicit TEventCounter(QEvent::Type type) : FType(type) {}
    int Count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        Count += e->type() == FType;
        return false;
    }

private:
    QEvent::Type FType;
};

// A window with the control at its top left and, below it, a line edit that
// can take the focus away. The control paints its frame in `Border`.
template <typename TControl> struct TListWindow
{
    QWidget Window;
    TControl *Control;
    QLineEdit *Other;

    TListWindow(QSize controlSize, int gap)
    {
        Window.resize(controlSize.width() + 20, controlSize.height() + gap + 40);
        Control = new TControl(&Window);
        Control->setGeometry(QRect(QPoint(0, 0), controlSize));
        Other = new QLineEdit(&Window);
        Other->setGeometry(0, controlSize.height() + gap, 100, 20);
        Control->SetBorderColor(Border);
    }

    // Shows the window active and puts the focus on the control or on its
    // neighbour; false when the window could not become active.
    bool ShowWithFocus(bool onControl)
    {
        if (!PixelProbe::showActive(Window))
            return false;
        if (onControl)
            Control->setFocus();
        else
            Other->setFocus();
        return Control->hasFocus() == onControl;
    }

    // How many times the viewport repaints after writing one property.
    int PaintsAfterWriting(const char *property, const QVariant &value)
    {
        Window.show();
        if (!QTest::qWaitForWindowExposed(&Window))
            return -1;
        Settle();
        TEventCounter paints(QEvent::Paint);
        Control->viewport()->installEventFilter(&paints);
        if (!Control->setProperty(property, value))
            return -1;
        Settle();
        return paints.Count;
    }
};

// A table of properties and the values a new control holds, begun with the
// defaults both lists share.
inline void DefaultsBothListsShare()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("BorderColor") << QByteArray("BorderColor")
                                 << QVariant::fromValue(TColor(12758687));
    QTest::newRow("SelBold") << QByteArray("SelBold") << QVariant(true);
    QTest::newRow("DrawMods") << QByteArray("DrawMods") << QVariant(true);
    QTest::newRow("Ctl3D") << QByteArray("Ctl3D") << QVariant(false);
}

// One row of that table, read through the property's name as a stored
// window layout addresses it.
template <typename TControl> void CheckDefault()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    TControl control;
    QCOMPARE(control.property(property.constData()), value);
}

// A table of property writes and whether each repaints the control, begun
// with the writes both lists share; `styleProperty` names the control's
// style, and `otherBorder` is a border colour the fixture's is not.
inline void RepaintsBothListsShare(const QByteArray &styleProperty, TColor otherBorder)
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("BorderColor unchanged")
        << QByteArray("BorderColor") << QVariant(uint(Border)) << false;
    QTest::newRow("BorderColor changed")
        << QByteArray("BorderColor") << QVariant(uint(otherBorder)) << true;
    QTest::addRow("%s unchanged still reloads and repaints", styleProperty.constData())
        << styleProperty << QVariant::fromValue(dsStandard) << true;
    QTest::newRow("SelBold waits for the next repaint")
        << QByteArray("SelBold") << QVariant(false) << false;
}

// One row of that table: the write, through the property's name, repaints
// the fixture's control or not.
template <typename TFixture> void CheckRepaints()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, repaints);
    TFixture f;
    const int paints = f.PaintsAfterWriting(property.constData(), value);
    QVERIFY(paints >= 0);
    QCOMPARE(paints > 0, repaints);
}

// The outermost pixel ring is the frame in `Border`, at the corners and in
// the middle of every side; the ring does not reach further in than `inset`.
inline void CheckOuterRing(QWidget &control, int inset)
{
    const QImage img = PixelProbe::grabImage(control);
    const int w = img.width();
    const int h = img.height();
    for (const QPoint &p :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0),
          QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
        COMPARE_COLOR(PixelProbe::at(img, p.x(), p.y()), Border);
    QVERIFY(PixelProbe::at(img, w / 2, inset) != Border);
}

} // namespace DsgList
