/*
 * Holds the built-in colour tables of the designed list controls and copies one style's row from
 * them into a colour set. SetStyle in the base class calls the subclass's loadStyleColors, which
 * finds its row through styleIndex and passes the ten shared colours to loadBarColors; the list
 * view's set fills its four header colours as well. The change then goes out through notify to the
 * handler the owner has set. Two free functions give both widgets the same background, font and
 * frame.
 */
#include "VLMDsgCtrls.h"

#include <QAbstractItemView>
#include <QPalette>

#include <array>

namespace {

using BarRow = std::array<TColor, 10>;

// Columns in TDSGStyle order; rows in the declaration order of the colours.
// The list box and the list view have a look each: their tables part in the
// dsWindows7 selection and dsFlat's LineFocused, so they stay two tables.
constexpr std::array<BarRow, 5> ListBoxTable{{
    // dsStandard
    {0x00FFFFFF, 0x00FFFFFF, 0x00F0E8DF, 0x00E4D6C5, 0x00F4E3CF, 0x00ECD1AF, 0x00918B7B, 0x00605B4F,
     0x00F0F0F0, 0x00F0F0F0},
    // dsWindows7
    {0x00FFFFFF, 0x00FFFFFF, 0x00EBEBEB, 0x00DDDDDD, 0x00FDE8D5, 0x00FCD8BA, 0x00918B7B, 0x00CEA27E,
     0x00FCF5EC, 0x00FCF5EC},
    // dsFlat
    {0x00FFFFFF, 0x00FFFFFF, 0x00EADACC, 0x00EADACC, 0x00FFCB9B, 0x00FFCB9B, 0x00918B7B, 0x00CEA27E,
     0x00FCF5EC, 0x00FCF5EC},
    // dsWindows10
    {0x00FFFFFF, 0x00FFFFFF, 0x00E1E1E1, 0x00E1E1E1, 0x00F7E6CC, 0x00F7E6CC, 0x00D4D4D4, 0x00B0AEAD,
     0x00FCF5EC, 0x00FCF5EC},
    // dsModern
    {0x00FFFFFF, 0x00FFFFFF, 0x00DADADA, 0x00DADADA, 0x00F7E6CD, 0x00F7E6CD, 0x00D4D4D4, 0x00B0AEAD,
     0x00FCF5EC, 0x00FCF5EC},
}};

constexpr std::array<BarRow, 5> ListViewBarTable{{
    // dsStandard
    {0x00FFFFFF, 0x00FFFFFF, 0x00F0E8DF, 0x00E4D6C5, 0x00F4E3CF, 0x00ECD1AF, 0x00918B7B, 0x00605B4F,
     0x00F0F0F0, 0x00F0F0F0},
    // dsWindows7
    {0x00FFFFFF, 0x00FFFFFF, 0x00F0E8DF, 0x00E4D6C5, 0x00F4E3CF, 0x00ECD1AF, 0x00918B7B, 0x00605B4F,
     0x00FCF5EC, 0x00FCF5EC},
    // dsFlat
    {0x00FFFFFF, 0x00FFFFFF, 0x00EADACC, 0x00EADACC, 0x00FFCB9B, 0x00FFCB9B, 0x00918B7B, 0x00605B4F,
     0x00FCF5EC, 0x00FCF5EC},
    // dsWindows10
    {0x00FFFFFF, 0x00FFFFFF, 0x00E1E1E1, 0x00E1E1E1, 0x00F7E6CC, 0x00F7E6CC, 0x00D4D4D4, 0x00B0AEAD,
     0x00FCF5EC, 0x00FCF5EC},
    // dsModern
    {0x00FFFFFF, 0x00FFFFFF, 0x00DADADA, 0x00DADADA, 0x00F7E6CD, 0x00F7E6CD, 0x00D4D4D4, 0x00B0AEAD,
     0x00FCF5EC, 0x00FCF5EC},
}};

// HeaderColor1..4 per style. dsFlat's third has green 210 where the others
// have 211; it is the chosen colour, not a slip.
constexpr std::array<std::array<TColor, 4>, 5> ListViewHeaderTable{{
    {0x00ECEBE8, 0x00E2DFDA, 0x00DCD7D2, 0x00D4CDC6},
    {0x00F8EEE7, 0x00F1DECF, 0x00F1DECF, 0x00F8EEE7},
    {0x00ECD3BD, 0x00ECD3BD, 0x00ECD2BD, 0x00ECD3BD},
    {0x00F0F0F0, 0x00F0F0F0, 0x00F0F0F0, 0x00F0F0F0},
    {0x00F1F1F1, 0x00F1F1F1, 0x00F1F1F1, 0x00F1F1F1},
}};

// Turns a style into a row number for all three tables, so their rows must stay in enum order:
// dsWindows10 is 3 and picks the fourth row. A value cast from outside the enum, say 7, falls back
// to row 0 instead of reading past the table. A sixth style needs a new row in each table and a
// higher limit here.
std::size_t styleIndex(TDSGStyle style)
{
    const auto i = std::size_t(style);
    return i < 5 ? i : 0;
}

} // namespace

TListColorsBase::TListColorsBase(QObject *parent) : QObject(parent) {}

void TListColorsBase::SetStyle(TDSGStyle value)
{
    FStyle = value;
    // The loaders write the fields directly rather than through the setters, so the handler runs
    // once, after the whole set is in place, and does not see a mix of two styles.
    loadStyleColors(value);
    notify();
}

void TListColorsBase::loadBarColors(const BarColors &c)
{
    FBarColor1 = c.BarColor1;
    FBarColor2 = c.BarColor2;
    FBarSelected1 = c.BarSelected1;
    FBarSelected2 = c.BarSelected2;
    FBarFocused1 = c.BarFocused1;
    FBarFocused2 = c.BarFocused2;
    FLineColor = c.LineColor;
    FLineFocused = c.LineFocused;
    FModsColor1 = c.ModsColor1;
    FModsColor2 = c.ModsColor2;
}

void TListColorsBase::notify()
{
    // The handler is optional; a set without an owner changes its colours silently.
    if (FOnChangeColors)
        FOnChangeColors(this);
}

TListColors::TListColors(QObject *parent) : TListColorsBase(parent) {}

void TListColors::loadStyleColors(TDSGStyle style)
{
    const BarRow &a = ListBoxTable[styleIndex(style)];
    // The values go in by position, so table columns and BarColors members must keep the same
    // order: a[2] of dsStandard, 0x00F0E8DF, becomes BarSelected1.
    loadBarColors({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]});
}

TListViewColors::TListViewColors(QObject *parent) : TListColorsBase(parent) {}

void TListViewColors::SetHeaderColor1(TColor value)
{
    FHeaderColor1 = value;
    notify();
}

void TListViewColors::SetHeaderColor2(TColor value)
{
    FHeaderColor2 = value;
    notify();
}

void TListViewColors::SetHeaderColor3(TColor value)
{
    FHeaderColor3 = value;
    notify();
}

void TListViewColors::SetHeaderColor4(TColor value)
{
    FHeaderColor4 = value;
    notify();
}

void TListViewColors::loadStyleColors(TDSGStyle style)
{
    // Stored without SetHeaderColor1 to SetHeaderColor4, each of which would notify while the bar
    // colours still belong to the old style.
    const auto &h = ListViewHeaderTable[styleIndex(style)];
    FHeaderColor1 = h[0];
    FHeaderColor2 = h[1];
    FHeaderColor3 = h[2];
    FHeaderColor4 = h[3];
    const BarRow &a = ListViewBarTable[styleIndex(style)];
    loadBarColors({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]});
}

void InitDesignedList(QAbstractItemView &view)
{
    QPalette pal = view.palette();
    // Without a colour group, setColor changes active, inactive and disabled alike, so the
    // background stays white in a disabled list too.
    pal.setColor(QPalette::Base, Qt::white);
    view.setPalette(pal);
    view.setFont(VLMArialFont(10));
}

void SetDesignedFrame(QAbstractItemView &view, bool ctl3D)
{
    if (ctl3D) {
        view.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    } else {
        view.setFrameStyle(QFrame::Box | QFrame::Plain);
        // A plain box is as thick as the line width, so this fixes the frame at one pixel.
        view.setLineWidth(1);
    }
}
