#pragma once

// The designed list box: one column of gradient bars in the colours of a
// TListColors set, separator lines and an outer frame in its own colour.

#include "VLMDsgCtrls.h"
#include "VLMDsgPainters.h"

#include <QListWidget>

#include <functional>

class TVLMDsgListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool SelBold READ SelBold WRITE SetSelBold)
    Q_PROPERTY(bool DrawMods READ DrawMods WRITE SetDrawMods)
    Q_PROPERTY(bool ShowLines READ ShowLines WRITE SetShowLines)
    Q_PROPERTY(VLMDsgCtrls::TDsgAlign Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TListColors *ListColors READ ListColors CONSTANT)
    Q_PROPERTY(VLMDsgCtrls::TDSGStyle ListStyle READ ListStyle WRITE SetListStyle)
    Q_PROPERTY(VLMDsgCtrls::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(TColor FontColor READ FontColor WRITE SetFontColor)

public:
    // Replaces the item painter when set: (control, index, painter, item
    // rectangle, selected, has focus rectangle).
    using TDrawItemEvent =
        std::function<void(TVLMDsgListBox *, int, QPainter &, const QRect &, bool, bool)>;

    explicit TVLMDsgListBox(QWidget *parent = nullptr);
    ~TVLMDsgListBox() override;

    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    bool SelBold() const { return FSelBold; }
    void SetSelBold(bool value) { FSelBold = value; }
    bool DrawMods() const { return FDrawMods; }
    void SetDrawMods(bool value) { FDrawMods = value; }
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value) { FShowLines = value; }
    TDsgAlign Alignment() const { return FAlign; }
    void SetAlignment(TDsgAlign value);
    TListColors *ListColors() const { return FListColors; }
    TDSGStyle ListStyle() const { return FListStyle; }
    // Loads the style into the colour set every time, also when unchanged.
    void SetListStyle(TDSGStyle value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TBorderStyle value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    bool Focused() const { return FFocused; }

    void SetOnDrawItem(TDrawItemEvent handler) { FOnDrawItem = std::move(handler); }

    // The item painter; public so that a replacing handler can fall back on it.
    void DrawListItem(int index, QPainter &painter, const QRect &rect, bool selected,
                      bool focusRect);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

    void SetFocused(bool value);
    void Invalidate();

private:
    TBorderStyle FBorderStyle = bsNone;
    TColor FBorderColor = 12758687;
    bool FSelBold = true;
    bool FDrawMods = true;
    bool FShowLines = true;
    TDsgAlign FAlign = daLeft;
    bool FFocused = false;
    TListColors *FListColors = nullptr;
    TDSGStyle FListStyle = dsStandard;
    int FItemHeight = 20;
    bool FCtl3D = false;
    TColor FFontColor = clBlack;
    TDrawItemEvent FOnDrawItem;
};
