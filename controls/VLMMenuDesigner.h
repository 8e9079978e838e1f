#pragma once

// The menu designer: one colour scheme for menus and toolbars, seven built-in
// designs, and holders through which controls hear of scheme changes.

#include "VLMGraphics.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>

namespace VLMMenuDesigner {
Q_NAMESPACE
enum TMenuDesign : quint8
{
    mdBLUE,
    mdSILVER,
    mdSAND,
    mdFLAT,
    mdMODERN,
    mdOFFICE,
    mdWINDOWS10
};
Q_ENUM_NS(TMenuDesign)
} // namespace VLMMenuDesigner

using VLMMenuDesigner::TMenuDesign;
using enum VLMMenuDesigner::TMenuDesign;

// 28 colours of a scheme. Writing one stores it and tells nobody: subscribers
// see it at the designer's next notification.
class TMenuColors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TColor GutterColor READ GutterColor WRITE SetGutterColor)
    Q_PROPERTY(TColor LineColor READ LineColor WRITE SetLineColor)
    Q_PROPERTY(TColor ItemBackColor READ ItemBackColor WRITE SetItemBackColor)
    Q_PROPERTY(TColor ItemFontColor READ ItemFontColor WRITE SetItemFontColor)
    Q_PROPERTY(TColor ItemHintColor READ ItemHintColor WRITE SetItemHintColor)
    Q_PROPERTY(TColor ItemFontDisabled READ ItemFontDisabled WRITE SetItemFontDisabled)
    Q_PROPERTY(TColor ItemHoverColor1 READ ItemHoverColor1 WRITE SetItemHoverColor1)
    Q_PROPERTY(TColor ItemHoverColor2 READ ItemHoverColor2 WRITE SetItemHoverColor2)
    Q_PROPERTY(TColor ItemHoverColor3 READ ItemHoverColor3 WRITE SetItemHoverColor3)
    Q_PROPERTY(TColor ItemHoverColor4 READ ItemHoverColor4 WRITE SetItemHoverColor4)
    Q_PROPERTY(TColor ItemHoverFrame READ ItemHoverFrame WRITE SetItemHoverFrame)
    Q_PROPERTY(TColor ItemDownColor1 READ ItemDownColor1 WRITE SetItemDownColor1)
    Q_PROPERTY(TColor ItemDownColor2 READ ItemDownColor2 WRITE SetItemDownColor2)
    Q_PROPERTY(TColor ItemDownColor3 READ ItemDownColor3 WRITE SetItemDownColor3)
    Q_PROPERTY(TColor ItemDownColor4 READ ItemDownColor4 WRITE SetItemDownColor4)
    Q_PROPERTY(TColor ItemDownFrame READ ItemDownFrame WRITE SetItemDownFrame)
    Q_PROPERTY(TColor MenuBackColor READ MenuBackColor WRITE SetMenuBackColor)
    Q_PROPERTY(TColor MenuFontColor READ MenuFontColor WRITE SetMenuFontColor)
    Q_PROPERTY(TColor MenuHoverFontColor READ MenuHoverFontColor WRITE SetMenuHoverFontColor)
    Q_PROPERTY(TColor MenuFrameColor READ MenuFrameColor WRITE SetMenuFrameColor)
    Q_PROPERTY(TColor MenuHoverColor1 READ MenuHoverColor1 WRITE SetMenuHoverColor1)
    Q_PROPERTY(TColor MenuHoverColor2 READ MenuHoverColor2 WRITE SetMenuHoverColor2)
    Q_PROPERTY(TColor MenuHoverFrame READ MenuHoverFrame WRITE SetMenuHoverFrame)
    Q_PROPERTY(TColor ToolBarBackColor READ ToolBarBackColor WRITE SetToolBarBackColor)
    Q_PROPERTY(TColor ToolBarFrame READ ToolBarFrame WRITE SetToolBarFrame)
    Q_PROPERTY(TColor CheckedFrame READ CheckedFrame WRITE SetCheckedFrame)
    Q_PROPERTY(TColor CheckedColor READ CheckedColor WRITE SetCheckedColor)
    Q_PROPERTY(TColor CheckedArrow READ CheckedArrow WRITE SetCheckedArrow)

public:
    // Index of each colour in declaration order.
    enum Index : int
    {
        mcGutterColor,
        mcLineColor,
        mcItemBackColor,
        mcItemFontColor,
        mcItemHintColor,
        mcItemFontDisabled,
        mcItemHoverColor1,
        mcItemHoverColor2,
        mcItemHoverColor3,
        mcItemHoverColor4,
        mcItemHoverFrame,
        mcItemDownColor1,
        mcItemDownColor2,
        mcItemDownColor3,
        mcItemDownColor4,
        mcItemDownFrame,
        mcMenuBackColor,
        mcMenuFontColor,
        mcMenuHoverFontColor,
        mcMenuFrameColor,
        mcMenuHoverColor1,
        mcMenuHoverColor2,
        mcMenuHoverFrame,
        mcToolBarBackColor,
        mcToolBarFrame,
        mcCheckedFrame,
        mcCheckedColor,
        mcCheckedArrow,
        mcCount
    };

    explicit TMenuColors(QObject *parent = nullptr);

    TColor GutterColor() const { return FColors[mcGutterColor]; }
    TColor LineColor() const { return FColors[mcLineColor]; }
    TColor ItemBackColor() const { return FColors[mcItemBackColor]; }
    TColor ItemFontColor() const { return FColors[mcItemFontColor]; }
    TColor ItemHintColor() const { return FColors[mcItemHintColor]; }
    TColor ItemFontDisabled() const { return FColors[mcItemFontDisabled]; }
    TColor ItemHoverColor1() const { return FColors[mcItemHoverColor1]; }
    TColor ItemHoverColor2() const { return FColors[mcItemHoverColor2]; }
    TColor ItemHoverColor3() const { return FColors[mcItemHoverColor3]; }
    TColor ItemHoverColor4() const { return FColors[mcItemHoverColor4]; }
    TColor ItemHoverFrame() const { return FColors[mcItemHoverFrame]; }
    TColor ItemDownColor1() const { return FColors[mcItemDownColor1]; }
    TColor ItemDownColor2() const { return FColors[mcItemDownColor2]; }
    TColor ItemDownColor3() const { return FColors[mcItemDownColor3]; }
    TColor ItemDownColor4() const { return FColors[mcItemDownColor4]; }
    TColor ItemDownFrame() const { return FColors[mcItemDownFrame]; }
    TColor MenuBackColor() const { return FColors[mcMenuBackColor]; }
    TColor MenuFontColor() const { return FColors[mcMenuFontColor]; }
    TColor MenuHoverFontColor() const { return FColors[mcMenuHoverFontColor]; }
    TColor MenuFrameColor() const { return FColors[mcMenuFrameColor]; }
    TColor MenuHoverColor1() const { return FColors[mcMenuHoverColor1]; }
    TColor MenuHoverColor2() const { return FColors[mcMenuHoverColor2]; }
    TColor MenuHoverFrame() const { return FColors[mcMenuHoverFrame]; }
    TColor ToolBarBackColor() const { return FColors[mcToolBarBackColor]; }
    TColor ToolBarFrame() const { return FColors[mcToolBarFrame]; }
    TColor CheckedFrame() const { return FColors[mcCheckedFrame]; }
    TColor CheckedColor() const { return FColors[mcCheckedColor]; }
    TColor CheckedArrow() const { return FColors[mcCheckedArrow]; }

    void SetGutterColor(TColor value) { FColors[mcGutterColor] = value; }
    void SetLineColor(TColor value) { FColors[mcLineColor] = value; }
    void SetItemBackColor(TColor value) { FColors[mcItemBackColor] = value; }
    void SetItemFontColor(TColor value) { FColors[mcItemFontColor] = value; }
    void SetItemHintColor(TColor value) { FColors[mcItemHintColor] = value; }
    void SetItemFontDisabled(TColor value) { FColors[mcItemFontDisabled] = value; }
    void SetItemHoverColor1(TColor value) { FColors[mcItemHoverColor1] = value; }
    void SetItemHoverColor2(TColor value) { FColors[mcItemHoverColor2] = value; }
    void SetItemHoverColor3(TColor value) { FColors[mcItemHoverColor3] = value; }
    void SetItemHoverColor4(TColor value) { FColors[mcItemHoverColor4] = value; }
    void SetItemHoverFrame(TColor value) { FColors[mcItemHoverFrame] = value; }
    void SetItemDownColor1(TColor value) { FColors[mcItemDownColor1] = value; }
    void SetItemDownColor2(TColor value) { FColors[mcItemDownColor2] = value; }
    void SetItemDownColor3(TColor value) { FColors[mcItemDownColor3] = value; }
    void SetItemDownColor4(TColor value) { FColors[mcItemDownColor4] = value; }
    void SetItemDownFrame(TColor value) { FColors[mcItemDownFrame] = value; }
    void SetMenuBackColor(TColor value) { FColors[mcMenuBackColor] = value; }
    void SetMenuFontColor(TColor value) { FColors[mcMenuFontColor] = value; }
    void SetMenuHoverFontColor(TColor value) { FColors[mcMenuHoverFontColor] = value; }
    void SetMenuFrameColor(TColor value) { FColors[mcMenuFrameColor] = value; }
    void SetMenuHoverColor1(TColor value) { FColors[mcMenuHoverColor1] = value; }
    void SetMenuHoverColor2(TColor value) { FColors[mcMenuHoverColor2] = value; }
    void SetMenuHoverFrame(TColor value) { FColors[mcMenuHoverFrame] = value; }
    void SetToolBarBackColor(TColor value) { FColors[mcToolBarBackColor] = value; }
    void SetToolBarFrame(TColor value) { FColors[mcToolBarFrame] = value; }
    void SetCheckedFrame(TColor value) { FColors[mcCheckedFrame] = value; }
    void SetCheckedColor(TColor value) { FColors[mcCheckedColor] = value; }
    void SetCheckedArrow(TColor value) { FColors[mcCheckedArrow] = value; }

    TColor Color(Index i) const { return FColors[std::size_t(i)]; }
    void SetColor(Index i, TColor value) { FColors[std::size_t(i)] = value; }
    // All 28 values, value by value; the set has no copy operation of its own.
    void AssignValues(const TMenuColors &source) { FColors = source.FColors; }

private:
    std::array<TColor, mcCount> FColors{};
};

class TVLMMenuDesigner;

// A subscription. The designer owns a registered holder and frees it when it is
// removed or when the designer goes. Binding the handler to a receiver object
// makes the holder fall silent once that receiver is destroyed, so a subscriber
// that forgets to unregister is never called after its death.
class TEventChange : public QObject
{
    Q_OBJECT
public:
    TEventChange() = default;

    TNotifyEvent OnChange;

    // Sets OnChange and the object whose lifetime it depends on.
    void SetOnChange(QObject *receiver, TNotifyEvent handler);
    // True while the handler may be called.
    bool CanCall() const;
    // The designer this holder is registered with, or null.
    TVLMMenuDesigner *Designer() const { return FDesigner; }

private:
    friend class TVLMMenuDesigner;
    QPointer<QObject> FReceiver;
    bool FHasReceiver = false;
    QPointer<TVLMMenuDesigner> FDesigner;
};

class TVLMMenuDesigner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(VLMMenuDesigner::TMenuDesign MenuDesign READ MenuDesign WRITE SetMenuDesign)
    Q_PROPERTY(TMenuColors *MenuColors READ MenuColors WRITE SetMenuColors)

public:
    explicit TVLMMenuDesigner(QObject *parent = nullptr);
    ~TVLMMenuDesigner() override;

    TMenuDesign MenuDesign() const { return FMenuDesign; }
    // Stores the design, loads its colours and notifies once.
    void SetMenuDesign(TMenuDesign value);

    TMenuColors *MenuColors() const { return FMenuColors; }
    // Copies all 28 values of source, then notifies. A null source is ignored.
    void SetMenuColors(const TMenuColors *source);

    const TNotifyEvent &OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    void SetBlueColors();
    void SetSilverColors();
    void SetSandColors();
    void SetFlatColors();
    void SetModernColors();
    void SetOfficeColors();
    void SetWindows10Colors();

    // Registers a holder; the designer owns it from now on. A null holder, one
    // already registered here or one registered with another designer is
    // ignored, so no holder can ever be freed twice.
    void AddChangeEvent(TEventChange *AEventChange);
    // Removes and frees a registered holder; anything else is left untouched.
    void DeleteChangeEvent(TEventChange *AEventChange);
    qsizetype ChangeEventCount() const;
    bool HasChangeEvent(const TEventChange *AEventChange) const;

    // The 28 colours of a design, as its loader assigns them.
    static std::array<TColor, TMenuColors::mcCount> DesignColors(TMenuDesign design);

protected:
    void NotifyChange();

private:
    void loadDesign(TMenuDesign design);

    TMenuDesign FMenuDesign = mdBLUE;
    TMenuColors *FMenuColors = nullptr;
    TNotifyEvent FOnChange;
    // Guarded pointers: a holder deleted behind the designer's back drops out
    // instead of dangling.
    QList<QPointer<TEventChange>> FChangeEventList;
};
