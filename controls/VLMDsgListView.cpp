/*
 * Shows a flat, report-like table on top of QTreeWidget, with header, rows, grid and focus mark
 * painted by its own code. Header and rows both take their columns from columnsForPainting and
 * their switches from paintOptions, and both start at the position of the first header section,
 * which keeps them aligned while scrolling sideways. Setters and colour changes go through
 * Invalidate, which also reaches the header's separate viewport. Mouse moves keep a tooltip with
 * the texts of the row under the pointer. Sorting takes the top-level items out, merges them with
 * a caller's comparison and puts them back with selection and current item restored.
 */
#include "VLMDsgListView.h"

#include "VLMAccessible.h"
#include "VLMColumnSort.h"
#include "WaitCursor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Rows are at least 20 pixels high, like report rows next to 20-pixel state
// images, and never lower than the font needs.
class RowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A font 14 pixels high needs 18 and gets the minimum of 20; one 18 pixels high gets 22.
        s.setHeight(qMax(20, QFontMetrics(option.font).height() + 4));
        return s;
    }
};

// The search ignores case for a to z only, so it finds the same rows in every
// locale; an umlaut matches only itself.
QString upperAsciiOnly(const QString &s)
{
    // Works on a copy, one character for one: "größe" becomes "GRößE", with its length unchanged.
    QString r = s;
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// A stable merge sort that tolerates comparisons which are not a strict weak
// order (the numeric mode calls two non-numbers equal whatever their digits),
// where std::sort and std::stable_sort may read past the range.
void mergeSort(QList<QTreeWidgetItem *> &items, const TVLMDsgListView::TCompareItems &cmp)
{
    // Works bottom-up: runs of 1, 2, 4 and so on are merged in pairs until one run covers the
    // list. The qMin calls cut off runs at the end: with 5 items and width 2, the last pair has lo
    // 4, mid 5 and hi 5, so its right run is empty and the fifth item is just copied.
    const qsizetype n = items.size();
    QList<QTreeWidgetItem *> buffer(n);
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype lo = 0; lo < n; lo += 2 * width) {
            const qsizetype mid = qMin(lo + width, n);
            const qsizetype hi = qMin(lo + 2 * width, n);
            qsizetype i = lo, j = mid, k = lo;
            // The right item goes first only when it is strictly smaller. On a tie the left one is
            // taken, and that keeps equal rows in their earlier order.
            while (i < mid && j < hi)
                buffer[k++] = cmp(items[j], items[i]) < 0 ? items[j++] : items[i++];
            while (i < mid)
                buffer[k++] = items[i++];
            while (j < hi)
                buffer[k++] = items[j++];
        }
        // Each pass fills all n places of the buffer, so after the swap items holds the merged
        // runs and the old contents may be overwritten.
        items.swap(buffer);
    }
}

} // namespace

TVLMDsgHeaderView::TVLMDsgHeaderView(TVLMDsgListView *listView)
    : QHeaderView(Qt::Horizontal, listView), FListView(listView)
{
    // Columns keep their places under the user's mouse, though the painting code still goes
    // through visual indexes and would follow a reordering made in code.
    setSectionsMovable(false);
    setSectionsClickable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize TVLMDsgHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Measured with the list's font, because paintEvent draws the captions in that font and not in
    // the header's own.
    s.setHeight(QFontMetrics(FListView->font()).height() + 10);
    return s;
}

void TVLMDsgHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QList<TDsgColumn> columns = FListView->columnsForPainting();
    // The position turns negative when the list is scrolled sideways: 30 pixels to the right give
    // -30, and the captions move along with the rows.
    const int firstX = count() > 0 ? sectionViewportPosition(logicalIndex(0)) : 0;
    PaintListViewHeader(painter, viewport()->rect(), firstX, *FListView->ListViewColors(), columns,
                        FListView->paintOptions(), FListView->font(),
                        ColorToRGB(FListView->FontColor()));
}

TVLMDsgListView::TVLMDsgListView(QWidget *parent) : QTreeWidget(parent)
{
    VLMInstallAccessibility();
    FHeaderHandle = new TVLMDsgHeaderView(this);
    setHeader(FHeaderHandle);
    setItemDelegate(new RowHeightDelegate(this));
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    // The view may then take one row's height for all, which fits RowHeightDelegate: its height
    // depends on the font, not on the row's text.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view must not sort by itself, or it would undo the order CustomSort puts the rows in.
    setSortingEnabled(false);
    // Without tracking, move events arrive only while a button is held, and the row hint could not
    // follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setToolTipDuration(10000);
    // Called although FCtl3D is already false, because the call sets the frame. The header exists
    // by now, and Invalidate does not need the colour set created below.
    SetCtl3D(false);
    InitDesignedList(*this);
    FListViewColors = new TListViewColors(this);
    FListViewColors->SetOnChangeColors([this](QObject *) { Invalidate(); });
}

TVLMDsgListView::~TVLMDsgListView()
{
    // The colour set outlives the widget's children by a moment; keep it from
    // calling back into a half-destroyed view.
    FListViewColors->SetOnChangeColors(nullptr);
}

void TVLMDsgListView::SetIndexDraw(bool value)
{
    if (FIndexDraw == value)
        return;
    FIndexDraw = value;
    Invalidate();
}

void TVLMDsgListView::SetFixedCols(bool value)
{
    if (FFixedCols == value)
        return;
    FFixedCols = value;
    Invalidate();
}

void TVLMDsgListView::SetCheckedOn(bool value)
{
    if (FCheckedOn == value)
        return;
    FCheckedOn = value;
    Invalidate();
}

void TVLMDsgListView::SetHeaderFrame(bool value)
{
    if (FHeaderFrame == value)
        return;
    FHeaderFrame = value;
    Invalidate();
}

void TVLMDsgListView::SetBorderColor(TColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    Invalidate();
}

void TVLMDsgListView::SetListViewStyle(TDSGStyle value)
{
    FListViewStyle = value;
    // The repaint comes from the colour set's handler, also when the style stays the same.
    FListViewColors->SetStyle(value);
}

void TVLMDsgListView::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    Invalidate();
}

void TVLMDsgListView::SetCtl3D(bool value)
{
    FCtl3D = value;
    SetDesignedFrame(*this, value);
    Invalidate();
}

void TVLMDsgListView::SetGridLines(bool value)
{
    if (FGridLines == value)
        return;
    FGridLines = value;
    Invalidate();
}

void TVLMDsgListView::SetFontColor(TColor value)
{
    if (FFontColor == value)
        return;
    FFontColor = value;
    Invalidate();
}

void TVLMDsgListView::SetFocused(bool value)
{
    if (FFocused == value)
        return;
    FFocused = value;
    Invalidate();
}

void TVLMDsgListView::Invalidate()
{
    update();
    viewport()->update();
    // The header has its own viewport, which updating the list's viewport does not cover. The
    // pointer is null until the constructor has created the header.
    if (FHeaderHandle)
        FHeaderHandle->viewport()->update();
}

// Lists the shown columns from left to right in visual order, leaving out hidden ones.
// DrawListViewItem collects its texts by the same walk, so the two lists match entry by entry; a
// change to the order or the filter here must be made there too.
QList<TDsgColumn> TVLMDsgListView::columnsForPainting() const
{
    QList<TDsgColumn> columns;
    const QTreeWidgetItem *head = headerItem();
    for (int v = 0; v < header()->count(); ++v) {
        const int logical = header()->logicalIndex(v);
        if (header()->isSectionHidden(logical))
            continue;
        TDsgColumn c;
        c.Width = header()->sectionSize(logical);
        if (head) {
            c.Caption = head->text(logical);
            const auto align = Qt::Alignment(head->textAlignment(logical));
            // Only the horizontal part of the alignment counts. Right is tested before centre, and
            // a column with neither flag is set left.
            c.Alignment = (align & Qt::AlignRight)     ? Qt::AlignRight
                          : (align & Qt::AlignHCenter) ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
        }
        columns.append(c);
    }
    return columns;
}

TDsgListViewOptions TVLMDsgListView::paintOptions() const
{
    TDsgListViewOptions o;
    o.SelBold = FSelBold;
    o.DrawMods = FDrawMods;
    o.IndexDraw = FIndexDraw;
    o.FixedCols = FFixedCols;
    o.CheckedOn = FCheckedOn;
    o.HeaderFrame = FHeaderFrame;
    o.CenterCaption = FCenterCaption;
    return o;
}

void TVLMDsgListView::DrawListViewItem(QTreeWidgetItem *item, QPainter &painter, const QRect &rect)
{
    if (!item)
        return;
    const QList<TDsgColumn> columns = columnsForPainting();
    QStringList texts;
    // Same order and same filter as columnsForPainting: with the second of three columns hidden,
    // both lists have two entries, and the second belongs to the third column.
    for (int v = 0; v < header()->count(); ++v) {
        const int logical = header()->logicalIndex(v);
        if (!header()->isSectionHidden(logical))
            texts.append(item->text(logical));
    }
    TDsgRowState state;
    // This is the item's place among the top-level rows; an item below another one gets -1.
    state.Index = indexOfTopLevelItem(item);
    state.Selected = item->isSelected();
    state.WindowFocused = hasFocus();
    state.Checked = item->checkState(0) == Qt::Checked;
    state.Enabled = isEnabled();
    PaintListViewRow(painter, rect, *FListViewColors, columns, texts, state, paintOptions(),
                     font());
}

// Replaces the tree's own row drawing, so cells do not pass through the delegate's paint. The
// content comes first, from the handler or DrawListViewItem, then the grid, then the focus mark;
// the order matters because each may cover the one before.
void TVLMDsgListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // Drawing is const in Qt, but the handler and DrawListViewItem take a view that is not.
    auto *self = const_cast<TVLMDsgListView *>(this);
    QTreeWidgetItem *item = itemFromIndex(index);
    const QRect cell = visualRect(index.siblingAtColumn(0));
    // A hidden first column yields an invalid rectangle; the option's rectangle then supplies the
    // row's top and height.
    const int top = cell.isValid() ? cell.top() : option.rect.top();
    const int height = cell.isValid() ? cell.height() : option.rect.height();
    const int left =
        header()->count() > 0 ? header()->sectionViewportPosition(header()->logicalIndex(0)) : 0;
    // As wide as the columns together, so the space to the right of the last column is not part of
    // the row.
    const QRect rowRect(left, top, header()->length(), height);

    painter->save();
    // A handler replaces only the row's content; grid and focus mark are still drawn on top of it.
    if (FOnDrawItem)
        FOnDrawItem(self, item, *painter, rowRect);
    else
        self->DrawListViewItem(item, *painter, rowRect);

    if (FGridLines) {
        // The grid takes each row's last pixel row and each column's last
        // pixel column, except where a framed fixed column draws its own line.
        const int bottom = top + height - 1;
        DrawLineExcl(*painter, left, bottom, left + header()->length(), bottom, GridLineColor);
        int x = left;
        for (int v = 0; v < header()->count(); ++v) {
            const int logical = header()->logicalIndex(v);
            if (header()->isSectionHidden(logical))
                continue;
            // Hidden columns have been passed over, so x is the right edge of the columns shown so
            // far. Widths of 100 and 50 from left 0 put the lines at 99 and 149. The width is
            // added before the fixed column is skipped, or the later lines would move left.
            x += header()->sectionSize(logical);
            if (v == 0 && FFixedCols && FHeaderFrame)
                continue;
            DrawLineExcl(*painter, x - 1, top, x - 1, bottom, GridLineColor);
        }
    }
    // The focus mark: where Tab has put the keyboard, drawn last so that no
    // grid line hides it. Rows put in anew have no current row yet; the first
    // one, where the arrow keys start, carries it then.
    const int markedRow = currentIndex().isValid() ? currentIndex().row() : 0;
    // Row numbers start again under each parent, so the parent test keeps the mark off a nested
    // row that happens to have the same number.
    if (hasFocus() && index.row() == markedRow && !index.parent().isValid())
        PaintFocusRect(*painter, rowRect, ColorToRGB(FFontColor));
    // Undoes the pen, font or clip a handler may have left behind before the next row is drawn.
    painter->restore();
}

// Makes the left and right keys step from cell to cell within the row. Other moves, and a list
// without a current cell, are left to the base class.
QModelIndex TVLMDsgListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (cursorAction != MoveLeft && cursorAction != MoveRight))
        return QTreeWidget::moveCursor(cursorAction, modifiers);
    // The next shown column in the order the header shows them; at either
    // end the cell stays where it is.
    const QHeaderView *columns = header();
    // The comparison flips the direction in right-to-left layouts: MoveRight gives 1 normally and
    // -1 there, MoveLeft the opposite.
    const int step = (cursorAction == MoveRight) != (layoutDirection() == Qt::RightToLeft) ? 1 : -1;
    // Hidden columns are stepped over: from visual column 0 with column 1 hidden, a move to the
    // right lands on 2.
    for (int visual = columns->visualIndex(current.column()) + step;
         visual >= 0 && visual < columns->count(); visual += step) {
        const int logical = columns->logicalIndex(visual);
        if (!columns->isSectionHidden(logical))
            return current.siblingAtColumn(logical);
    }
    return current;
}

void TVLMDsgListView::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    // An empty list has the focus mark round the rows' area, so the focus
    // still shows.
    if (!hasFocus() || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    PaintFocusRect(painter, viewport()->rect().adjusted(1, 1, -1, -1), ColorToRGB(FFontColor));
}

bool TVLMDsgListView::event(QEvent *e)
{
    const bool result = QTreeWidget::event(e);
    if (e->type() == QEvent::Paint) {
        // Every paint of the control ends with the outer ring in BorderColor,
        // whatever frame style lies underneath.
        QPainter painter(this);
        DrawFrameRing(painter, width(), height(), FBorderColor);
    }
    return result;
}

bool TVLMDsgListView::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        // The hint belongs to the whole row and updateHint has already stored it as the widget's
        // tooltip, so the items' own tooltips are not consulted.
        if (toolTip().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), toolTip(), viewport(), QRect(),
                               toolTipDuration());
        return true;
    }
    return QTreeWidget::viewportEvent(e);
}

// Finds the row at a viewport position and returns its item; SubItem, which may be null, receives
// the column, 0 being the caption. Beyond the rows the result is null and SubItem is -1. A column
// of 1 here is the SubIndex 0 of FindSubItem.
QTreeWidgetItem *TVLMDsgListView::GetSubItemAt(int X, int Y, int *SubItem) const
{
    const QModelIndex index = indexAt(QPoint(X, Y));
    if (!index.isValid()) {
        if (SubItem)
            *SubItem = -1;
        return nullptr;
    }
    if (SubItem)
        *SubItem = index.column();
    return itemFromIndex(index.siblingAtColumn(0));
}

// Builds the tooltip text of a row, one line per column. With the headings Name and Size and the
// texts a and 5, the lines are "Name: a" and "Size: 5"; with FIndexDraw on, the first is left out.
// No item gives an empty text, which updateHint uses to clear the tooltip.
QString TVLMDsgListView::RowHint(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    QString hint;
    const QTreeWidgetItem *head = headerItem();
    if (!FIndexDraw)
        hint = head->text(0) + QStringLiteral(": ") + item->text(0) + QChar(10);
    // The row's sub-items are its texts beyond the caption; a sub-item whose
    // column has no caption, or no column at all, stands alone.
    const int subItems = qMax(0, item->columnCount() - 1);
    for (int j = 0; j < subItems; ++j) {
        // Sub-item j is stored in column j + 1, and a row may hold more texts than the list has
        // columns, so the bound is tested before the heading is read.
        const QString caption = j + 1 < columnCount() ? head->text(j + 1) : QString();
        if (!caption.isEmpty())
            hint += caption + QStringLiteral(": ") + item->text(j + 1);
        else
            hint += item->text(j + 1);
        if (j != subItems - 1)
            hint += QChar(10);
    }
    return hint;
}

void TVLMDsgListView::updateHint(const QPoint &pos)
{
    const QString old = toolTip();
    const QString fresh = RowHint(GetSubItemAt(pos.x(), pos.y()));
    // Moving within a row yields the same text, and the early return leaves a visible tooltip
    // alone instead of hiding it at each move.
    if (fresh == old)
        return;
    setToolTip(fresh);
    setToolTipDuration(10000);
    // The new text shows at the next tooltip pause, not over the old one.
    QToolTip::hideText();
}

void TVLMDsgListView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    // The position is relative to the viewport, which is what both the signal's receivers and
    // indexAt work with.
    const QPoint pos = event->position().toPoint();
    emit OnMouseMove(event->modifiers(), pos.x(), pos.y());
    updateHint(pos);
}

void TVLMDsgListView::focusInEvent(QFocusEvent *event)
{
    // The change of the flag repaints everything; the painting code itself asks hasFocus().
    SetFocused(true);
    QTreeWidget::focusInEvent(event);
}

void TVLMDsgListView::focusOutEvent(QFocusEvent *event)
{
    SetFocused(false);
    QTreeWidget::focusOutEvent(event);
}

void TVLMDsgListView::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // The outer ring and the focus mark of an empty list follow the edges, so painting only the
    // newly exposed strip would leave old lines inside.
    Invalidate();
}

void TVLMDsgListView::selectionChanged(const QItemSelection &selected,
                                       const QItemSelection &deselected)
{
    QTreeWidget::selectionChanged(selected, deselected);
    // Bold text and bar colours of a row change together with its neighbours'
    // lines; repaint the rows, not only the changed cells.
    viewport()->update();
}

// Returns the first row from the top whose sub-item contains the text, or null. SubIndex counts
// from the column after the caption, so 0 searches column 1. Both sides pass through
// upperAsciiOnly, which makes "ab" find "xABy".
QTreeWidgetItem *TVLMDsgListView::FindSubItem(int SubIndex, const QString &FindString,
                                              bool AutoSelect)
{
    // An empty text is contained in any string and would match the first row that has the
    // sub-item.
    if (FindString.isEmpty() || topLevelItemCount() == 0)
        return nullptr;
    TWaitCursor wait;
    const QString needle = upperAsciiOnly(FindString);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        const int column = SubIndex + 1;
        // A row without that sub-item cannot match.
        const bool has = SubIndex >= 0 && column < item->columnCount();
        if (has && upperAsciiOnly(item->text(column)).contains(needle)) {
            if (AutoSelect) {
                // Makes the row current and selects all its cells in place of the earlier
                // selection.
                setCurrentItem(item, 0,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                scrollToItem(item, QAbstractItemView::EnsureVisible);
            }
            return item;
        }
        // Passing over a row clears the selection, with or without AutoSelect, so a search that
        // finds nothing ends with no row selected. The current item stays.
        clearSelection();
    }
    return nullptr;
}

void TVLMDsgListView::SetColumnSort(int n)
{
    if (n < 0 || n > columnCount() - 1)
        return;
    // CompareByColumn is handed only the two items and the column, so the sort style has to be set
    // before the sort starts.
    ColumnSortStyle = FSortStyle;
    // Columns are passed on less one, the same shift as in FindSubItem: column 3 becomes 2 and the
    // caption column becomes -1.
    const int p = n - 1;
    CustomSort([p](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return CompareByColumn(a, b, p);
    });
}

// Sorts the top-level rows with the given comparison, which returns a negative number when its
// first item belongs before the second. Items below a row travel with it and keep their own order.
// An empty comparison leaves the list as it is.
void TVLMDsgListView::CustomSort(const TCompareItems &compare)
{
    if (!compare)
        return;
    // Noted before the rows are taken out, since removing them loses selection and current item.
    // The pointers stay valid: takeChildren hands the items over without deleting them, and
    // addTopLevelItems gives them back to the tree.
    const QList<QTreeWidgetItem *> selected = selectedItems();
    QTreeWidgetItem *current = currentItem();
    QList<QTreeWidgetItem *> items = invisibleRootItem()->takeChildren();
    mergeSort(items, compare);
    addTopLevelItems(items);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
    Invalidate();
}
