/*
 * Draws a one-column list itself, row by row, in the colours of a TListColors set that it owns.
 * Setters and colour changes lead to Invalidate, which schedules a repaint; paintEvent then walks
 * the rows and passes each one near the damaged area to the owner's handler or to DrawListItem.
 * The outer ring belongs to the widget and not to its viewport, so event adds it after the base
 * class has painted. Focus, selection and current-row changes repaint the whole viewport, because
 * what a row shows can reach beyond its own rectangle.
 */
#include "VLMDsgListBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    // The box is also the delegate's QObject parent and deletes it, so the plain pointer needs no
    // ownership of its own.
    explicit FixedHeightDelegate(TVLMDsgListBox *box) : QStyledItemDelegate(box), FBox(box) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; it is read from the box at each call, so a new ItemHeight
        // counts as soon as the view lays out again.
        s.setHeight(FBox->ItemHeight());
        return s;
    }

private:
    TVLMDsgListBox *FBox;
};

} // namespace

TVLMDsgListBox::TVLMDsgListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // FCtl3D is already false, but SetCtl3D does not compare, so this call is what puts the flat
    // frame on. It may run before FListColors exists, since Invalidate does not touch the colours.
    SetCtl3D(false);
    InitDesignedList(*this);
    FListColors = new TListColors(this);
    FListColors->SetOnChangeColors([this](QObject *) { Invalidate(); });
}

TVLMDsgListBox::~TVLMDsgListBox()
{
    // The set is a child object and is deleted only in the QObject destructor, when this class's
    // part is already gone; its handler holds this and must not run by then.
    FListColors->SetOnChangeColors(nullptr);
}

void TVLMDsgListBox::SetBorderColor(TColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    Invalidate();
}

void TVLMDsgListBox::SetAlignment(TDsgAlign value)
{
    if (FAlign == value)
        return;
    FAlign = value;
    Invalidate();
}

void TVLMDsgListBox::SetListStyle(TDSGStyle value)
{
    FListStyle = value;
    // No Invalidate is needed here: SetStyle notifies, and the handler from the constructor
    // repaints.
    FListColors->SetStyle(value);
}

void TVLMDsgListBox::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    Invalidate();
}

void TVLMDsgListBox::SetItemHeight(int value)
{
    // Heights below one pixel are ignored and the old one stays.
    if (value < 1 || FItemHeight == value)
        return;
    FItemHeight = value;
    // Uniform sizes are cached; make the view ask the delegate again.
    doItemsLayout();
    Invalidate();
}

void TVLMDsgListBox::SetCtl3D(bool value)
{
    FCtl3D = value;
    SetDesignedFrame(*this, value);
    Invalidate();
}

void TVLMDsgListBox::SetFontColor(TColor value)
{
    if (FFontColor == value)
        return;
    FFontColor = value;
    Invalidate();
}

void TVLMDsgListBox::SetFocused(bool value)
{
    if (FFocused == value)
        return;
    FFocused = value;
    Invalidate();
}

void TVLMDsgListBox::Invalidate()
{
    // The viewport is a widget of its own: the first call repaints the frame and ring, the second
    // the rows.
    update();
    viewport()->update();
}

void TVLMDsgListBox::DrawListItem(int index, QPainter &painter, const QRect &rect, bool selected,
                                  bool focusRect)
{
    const QListWidgetItem *it = item(index);
    if (!it)
        return;
    TDsgListBoxOptions options;
    options.SelBold = FSelBold;
    options.DrawMods = FDrawMods;
    options.ShowLines = FShowLines;
    options.Alignment = FAlign;
    PaintListBoxItem(painter, rect, *FListColors, index, selected, hasFocus(), FFocused, it->text(),
                     options, font(), ColorToRGB(FFontColor));
    if (focusRect)
        PaintFocusRect(painter, rect, ColorToRGB(FFontColor));
}

void TVLMDsgListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    const int w = viewport()->width();
    const QModelIndex current = currentIndex();
    // Items paint from the top so that the separator an item draws over the
    // last pixel row of the item above lands on top of that item.
    for (int row = 0; row < count(); ++row) {
        const QRect r = visualItemRect(item(row));
        // The margin of one pixel brings in the neighbours that share a separator. With rows 20
        // high and damage from 0 to 19, the row starting at 20 is still painted, as its line lies
        // on pixel 19; the row starting at 40 is skipped.
        if (r.bottom() < event->rect().top() - 1 || r.top() > event->rect().bottom() + 1)
            continue;
        const QRect full(0, r.top(), w, r.height());
        const bool selected = item(row)->isSelected();
        const bool focusRect = hasFocus() && current.isValid() && current.row() == row;
        // The handler takes over the whole item, focus mark included, which is why it is told
        // about focusRect.
        if (FOnDrawItem) {
            FOnDrawItem(this, row, painter, full, selected, focusRect);
        } else {
            DrawListItem(row, painter, full, selected, focusRect);
        }
    }
    // Without a current item (an empty list) the focus mark runs round the
    // items' area, so the focus still shows.
    if (hasFocus() && !current.isValid())
        PaintFocusRect(painter, viewport()->rect().adjusted(1, 1, -1, -1), ColorToRGB(FFontColor));
}

bool TVLMDsgListBox::event(QEvent *e)
{
    const bool result = QListWidget::event(e);
    if (e->type() == QEvent::Paint) {
        QPainter painter(this);
        // A second painter on the widget itself, opened after the base class has drawn its frame,
        // so that the ring ends up on top.
        DrawFrameRing(painter, width(), height(), FBorderColor);
    }
    return result;
}

void TVLMDsgListBox::focusInEvent(QFocusEvent *event)
{
    SetFocused(true);
    QListWidget::focusInEvent(event);
}

void TVLMDsgListBox::focusOutEvent(QFocusEvent *event)
{
    SetFocused(false);
    QListWidget::focusOutEvent(event);
}

void TVLMDsgListBox::selectionChanged(const QItemSelection &selected,
                                      const QItemSelection &deselected)
{
    QListWidget::selectionChanged(selected, deselected);
    // A selected item also recolours the separator on the item above it,
    // outside its own rectangle.
    viewport()->update();
}

void TVLMDsgListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListWidget::currentChanged(current, previous);
    // The focus mark leaves one row and appears on another, so both need painting.
    viewport()->update();
}
