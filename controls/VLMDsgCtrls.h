#pragma once

// The designed list controls: their styles and colour sets. The two widgets
// live in VLMDsgListView.h and VLMDsgListBox.h, their painters in
// VLMDsgPainters.h, the column comparison in VLMColumnSort.h.

#include "VLMGraphics.h"

#include <QObject>

class QAbstractItemView;

namespace VLMDsgCtrls {
Q_NAMESPACE

enum TDSGStyle : quint8
{
    dsStandard,
    dsWindows7,
    dsFlat,
    dsWindows10,
    dsModern
};
Q_ENUM_NS(TDSGStyle)

enum TSortStyle : quint8
{
    sAlphaNum,
    sNumeric,
    sDateTime
};
Q_ENUM_NS(TSortStyle)

enum TDsgAlign : quint8
{
    daLeft,
    daCenter,
    daRight
};
Q_ENUM_NS(TDsgAlign)

// A border style the list controls store and repaint on, but no painter reads
// it: their frame is the BorderColor ring or, with Ctl3D, the sunken panel.
// It is our own type, not Qt's frame shapes, kept so that a layout setting it
// still loads.
enum TBorderStyle : quint8
{
    bsNone,
    bsSingle,
    bsDouble
};
Q_ENUM_NS(TBorderStyle)

} // namespace VLMDsgCtrls

using VLMDsgCtrls::TBorderStyle;
using VLMDsgCtrls::TDsgAlign;
using VLMDsgCtrls::TDSGStyle;
using VLMDsgCtrls::TSortStyle;
using enum VLMDsgCtrls::TDSGStyle;
using enum VLMDsgCtrls::TSortStyle;
using enum VLMDsgCtrls::TDsgAlign;
using enum VLMDsgCtrls::TBorderStyle;

// The ten colours both list controls share. Every write stores and then
// notifies, even when the value does not change: owners rely on one repaint
// per write, not on a comparison.
class TListColorsBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TColor BarColor1 READ BarColor1 WRITE SetBarColor1)
    Q_PROPERTY(TColor BarColor2 READ BarColor2 WRITE SetBarColor2)
    Q_PROPERTY(TColor BarSelected1 READ BarSelected1 WRITE SetBarSelected1)
    Q_PROPERTY(TColor BarSelected2 READ BarSelected2 WRITE SetBarSelected2)
    Q_PROPERTY(TColor BarFocused1 READ BarFocused1 WRITE SetBarFocused1)
    Q_PROPERTY(TColor BarFocused2 READ BarFocused2 WRITE SetBarFocused2)
    Q_PROPERTY(TColor LineColor READ LineColor WRITE SetLineColor)
    Q_PROPERTY(TColor LineFocused READ LineFocused WRITE SetLineFocused)
    Q_PROPERTY(TColor ModsColor1 READ ModsColor1 WRITE SetModsColor1)
    Q_PROPERTY(TColor ModsColor2 READ ModsColor2 WRITE SetModsColor2)
    Q_PROPERTY(VLMDsgCtrls::TDSGStyle Style READ Style WRITE SetStyle STORED false)

public:
    TColor BarColor1() const { return FBarColor1; }
    TColor BarColor2() const { return FBarColor2; }
    TColor BarSelected1() const { return FBarSelected1; }
    TColor BarSelected2() const { return FBarSelected2; }
    TColor BarFocused1() const { return FBarFocused1; }
    TColor BarFocused2() const { return FBarFocused2; }
    TColor LineColor() const { return FLineColor; }
    TColor LineFocused() const { return FLineFocused; }
    TColor ModsColor1() const { return FModsColor1; }
    TColor ModsColor2() const { return FModsColor2; }
    TDSGStyle Style() const { return FStyle; }
    const TNotifyEvent &OnChangeColors() const { return FOnChangeColors; }

    void SetBarColor1(TColor value) { store(FBarColor1, value); }
    void SetBarColor2(TColor value) { store(FBarColor2, value); }
    void SetBarSelected1(TColor value) { store(FBarSelected1, value); }
    void SetBarSelected2(TColor value) { store(FBarSelected2, value); }
    void SetBarFocused1(TColor value) { store(FBarFocused1, value); }
    void SetBarFocused2(TColor value) { store(FBarFocused2, value); }
    void SetLineColor(TColor value) { store(FLineColor, value); }
    void SetLineFocused(TColor value) { store(FLineFocused, value); }
    void SetModsColor1(TColor value) { store(FModsColor1, value); }
    void SetModsColor2(TColor value) { store(FModsColor2, value); }
    // Loads the style's whole table, then notifies once.
    void SetStyle(TDSGStyle value);
    // A plain store: assigning the handler notifies nobody.
    void SetOnChangeColors(TNotifyEvent handler) { FOnChangeColors = std::move(handler); }

protected:
    explicit TListColorsBase(QObject *parent);
    // The ten shared colours of one style in declaration order.
    struct BarColors
    {
        TColor BarColor1, BarColor2, BarSelected1, BarSelected2, BarFocused1, BarFocused2,
            LineColor, LineFocused, ModsColor1, ModsColor2;
    };
    void loadBarColors(const BarColors &colors);
    virtual void loadStyleColors(TDSGStyle style) = 0;
    void notify();

private:
    void store(TColor &field, TColor value)
    {
        field = value;
        notify();
    }

    TColor FBarColor1 = 0;
    TColor FBarColor2 = 0;
    TColor FBarSelected1 = 0;
    TColor FBarSelected2 = 0;
    TColor FBarFocused1 = 0;
    TColor FBarFocused2 = 0;
    TColor FLineColor = 0;
    TColor FLineFocused = 0;
    TColor FModsColor1 = 0;
    TColor FModsColor2 = 0;
    TDSGStyle FStyle = dsStandard;
    TNotifyEvent FOnChangeColors;
};

// Colours of the designed list box. A new set is all black and reads
// dsStandard without having loaded it.
class TListColors : public TListColorsBase
{
    Q_OBJECT
public:
    explicit TListColors(QObject *parent = nullptr);

protected:
    void loadStyleColors(TDSGStyle style) override;
};

// Colours of the designed list view: the list box's ten plus four header colours.
class TListViewColors : public TListColorsBase
{
    Q_OBJECT
    Q_PROPERTY(TColor HeaderColor1 READ HeaderColor1 WRITE SetHeaderColor1)
    Q_PROPERTY(TColor HeaderColor2 READ HeaderColor2 WRITE SetHeaderColor2)
    Q_PROPERTY(TColor HeaderColor3 READ HeaderColor3 WRITE SetHeaderColor3)
    Q_PROPERTY(TColor HeaderColor4 READ HeaderColor4 WRITE SetHeaderColor4)

public:
    explicit TListViewColors(QObject *parent = nullptr);

    TColor HeaderColor1() const { return FHeaderColor1; }
    TColor HeaderColor2() const { return FHeaderColor2; }
    TColor HeaderColor3() const { return FHeaderColor3; }
    TColor HeaderColor4() const { return FHeaderColor4; }
    void SetHeaderColor1(TColor value);
    void SetHeaderColor2(TColor value);
    void SetHeaderColor3(TColor value);
    void SetHeaderColor4(TColor value);

protected:
    void loadStyleColors(TDSGStyle style) override;

private:
    TColor FHeaderColor1 = 0;
    TColor FHeaderColor2 = 0;
    TColor FHeaderColor3 = 0;
    TColor FHeaderColor4 = 0;
};

// What the designed list view and list box share: a white background, the
// Arial stand-in at 10 points, and the frame: a flat one-pixel box (the
// painters draw the ring in BorderColor) or, with Ctl3D, the sunken panel.
void InitDesignedList(QAbstractItemView &view);
void SetDesignedFrame(QAbstractItemView &view, bool ctl3D);
