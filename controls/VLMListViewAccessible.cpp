/*
 * Presents the list view to assistive technology as a numbered run of header and cell interfaces.
 * Requests by position, focus or selection are turned into a child number and end in child(),
 * which makes the interface on demand and registers it with QAccessible. FCells remembers the
 * registered ids, so the same object is returned until its row moves or the model changes shape.
 * Header and cell objects keep no copy of the data: they read model, selection and geometry from
 * the view at each call, and check first that view and index still exist.
 */
#include "VLMListViewAccessible.h"

#include "VLMDsgListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace {

QWindow *WindowOf(const QWidget *widget)
{
    // A top-level widget has no window handle until its native window is created, so null is a
    // normal result here.
    return widget ? widget->window()->windowHandle() : nullptr;
}

// A part of the list view without children of its own (a header or a list
// cell): the view is its parent and gives it its window.
class TViewPart : public QAccessibleInterface
{
public:
    explicit TViewPart(TVLMDsgListView *view) : FView(view) {}

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return WindowOf(FView); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(FView.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

protected:
    // Becomes null by itself when the view is destroyed. The isValid() checks of the derived
    // classes rely on this, as a part can be asked after the view has gone.
    QPointer<TVLMDsgListView> FView;
};

// A column header: its caption, where the header shows it.
class THeaderCell : public TViewPart
{
public:
    THeaderCell(TVLMDsgListView *view, int section) : TViewPart(view), FSection(section) {}

    int Section() const { return FSection; }

    // FView is tested first because the model is reached through it. A header whose column has
    // since been removed becomes invalid.
    bool isValid() const override { return FView && FSection < FView->model()->columnCount(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const QAbstractItemModel *model = FView->model();
        if (t == QAccessible::Name) {
            const QString name =
                model->headerData(FSection, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            // The accessible text takes precedence; the visible caption serves only when the model
            // supplies none.
            return name.isEmpty() ? model->headerData(FSection, Qt::Horizontal).toString() : name;
        }
        if (t == QAccessible::Description)
            return model->headerData(FSection, Qt::Horizontal, Qt::AccessibleDescriptionRole)
                .toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QHeaderView *header = FView->header();
        // An empty rectangle stands for a header that is not shown, and state() reports it as
        // invisible on that basis.
        if (!header->isVisible() || header->isSectionHidden(FSection))
            return QRect();
        // The section position counts from the header's viewport, while mapToGlobal expects header
        // coordinates, hence the added offset. A section at 120 in a viewport placed at x = 1
        // starts at 121 in the header.
        const QPoint topLeft = header->mapToGlobal(
            QPoint(header->sectionViewportPosition(FSection), 0) + header->viewport()->pos());
        return QRect(topLeft, QSize(header->sectionSize(FSection), header->height()));
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || rect().isEmpty())
            state.invisible = true;
        return state;
    }

private:
    int FSection;
};

// One cell of a row: its text, or in the first column the row's number when
// the view draws the numbers there.
class TListCell : public TViewPart,
                  public QAccessibleTableCellInterface,
                  public QAccessibleActionInterface
{
public:
    TListCell(TVLMDsgListView *view, const QModelIndex &index) : TViewPart(view), FIndex(index) {}

    // The persistent index follows its row when the model inserts, removes or sorts, so it can
    // differ from the child number the cell was made for; child() compares the two.
    const QPersistentModelIndex &Index() const { return FIndex; }

    bool isValid() const override { return FView && FIndex.isValid(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name: {
            // The number the view paints in place of the row's own caption.
            if (FIndex.column() == 0 && FView->IndexDraw())
                return QString::number(FIndex.row() + 1);
            const QString name = FIndex.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? FIndex.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return FIndex.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // visualRect answers in viewport coordinates, so the viewport, not the view, does the
        // mapping to the screen. An empty result is passed on as an empty rectangle.
        const QRect cell = FView->visualRect(FIndex);
        if (cell.isEmpty())
            return QRect();
        return QRect(FView->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Both rectangles are in screen coordinates. A cell without a rectangle intersects nothing
        // and so counts as invisible, just like one scrolled out of sight.
        const QRect shown(FView->viewport()->mapToGlobal(QPoint(0, 0)), FView->viewport()->size());
        if (!shown.intersects(rect()))
            state.invisible = true;
        const QItemSelectionModel *selection = FView->selectionModel();
        if (selection && selection->isSelected(FIndex))
            state.selected = true;
        // Focused means being the view's current cell, whether or not the view itself has the
        // keyboard focus.
        if (selection && selection->currentIndex() == FIndex)
            state.focused = true;
        if (FIndex.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return isValid() && FView->selectionModel() && FView->selectionModel()->isSelected(FIndex);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *table = this->table();
        if (!isValid() || !table)
            return {};
        // The header row takes the first child numbers, so the column number is also the child
        // number of its header: child 2 heads column 2.
        if (QAccessibleInterface *header = table->child(FIndex.column()))
            return {header};
        return {};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? FIndex.column() : -1; }
    int rowIndex() const override { return isValid() ? FIndex.row() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface: a cell is pressed as it is clicked, which
    // selects its row; nothing in it toggles, so it offers no toggle.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // The press goes through the table interface rather than straight to the selection, so
        // that selectRow() applies the view's selection mode.
        QAccessibleInterface *table = this->table();
        if (QAccessibleTableInterface *rows = table ? table->tableInterface() : nullptr)
            rows->selectRow(FIndex.row());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPersistentModelIndex FIndex;
};

} // namespace

TVLMListViewAccessible::TVLMListViewAccessible(TVLMDsgListView *view)
    : QAccessibleWidget(view, QAccessible::Tree)
{
}

TVLMListViewAccessible::~TVLMListViewAccessible()
{
    // The cells are registered separately from this object and would stay registered after it if
    // they were not dropped here.
    DropCells();
}

TVLMDsgListView *TVLMListViewAccessible::View() const
{
    return static_cast<TVLMDsgListView *>(widget());
}

void TVLMListViewAccessible::DropCells() const
{
    // A registered interface belongs to QAccessible, so it is released through its id and not with
    // delete.
    for (const QAccessible::Id id : std::as_const(FCells))
        QAccessible::deleteAccessibleInterface(id);
    FCells.clear();
}

int TVLMListViewAccessible::columnCount() const
{
    const QAbstractItemModel *model = View()->model();
    return model ? model->columnCount() : 0;
}

int TVLMListViewAccessible::rowCount() const
{
    const QAbstractItemModel *model = View()->model();
    // Without a parent argument this counts top-level rows only; the list is treated as flat
    // throughout.
    return model ? model->rowCount() : 0;
}

int TVLMListViewAccessible::ChildIndex(int row, int column) const
{
    // The added 1 skips the header row. With three columns, row 0, column 1 is child 4; row -1
    // would give the headers, children 0 to 2.
    return (row + 1) * columnCount() + column;
}

int TVLMListViewAccessible::childCount() const
{
    const int columns = columnCount();
    // The headers count even when there are no rows: three columns and two rows make 9 children,
    // three columns alone make 3.
    return columns > 0 ? (rowCount() + 1) * columns : 0;
}

QAccessibleInterface *TVLMListViewAccessible::child(int index) const
{
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    // Reverses ChildIndex(). With three columns, child 7 gives 7 / 3 - 1 = row 1 and 7 % 3 =
    // column 1; child 2 gives row -1, which marks a header.
    const int row = index / columns - 1;
    const int column = index % columns;

    if (const auto cached = FCells.constFind(index); cached != FCells.cend()) {
        QAccessibleInterface *known = QAccessible::accessibleInterface(cached.value());
        // A header keeps its place; a cell only while its row has not moved.
        const auto *cell = dynamic_cast<const TListCell *>(known);
        if (known &&
            (row < 0 || (cell && cell->Index().row() == row && cell->Index().column() == column)))
            return known;
        // The remembered cell has moved to another place or lost its row. Both the registration
        // and the entry go, so that the new interface can take over this number.
        QAccessible::deleteAccessibleInterface(cached.value());
        FCells.erase(cached);
    }

    QAccessibleInterface *made = nullptr;
    if (row < 0) {
        made = new THeaderCell(View(), column);
    } else {
        const QModelIndex modelIndex = View()->model()->index(row, column);
        // Nothing is remembered for an index the model does not supply, so a later request tries
        // again.
        if (!modelIndex.isValid())
            return nullptr;
        made = new TListCell(View(), modelIndex);
    }
    // Registration hands the object over to QAccessible; only the id is kept here. FCells is
    // mutable because this const method fills it.
    FCells.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int TVLMListViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Interfaces belonging to another parent are refused before their type is looked at.
    if (!child || child->parent() != this)
        return -1;
    if (const auto *header = dynamic_cast<const THeaderCell *>(child))
        return header->Section();
    if (const auto *cell = dynamic_cast<const TListCell *>(child)) {
        // The row was removed while someone still held the cell, so it no longer has a number.
        if (!cell->Index().isValid())
            return -1;
        // Calculated from where the row is now, not from the number the cell was first registered
        // under.
        return ChildIndex(cell->Index().row(), cell->Index().column());
    }
    return -1;
}

QAccessibleInterface *TVLMListViewAccessible::childAt(int x, int y) const
{
    const TVLMDsgListView *view = View();
    // The caller passes screen coordinates, while indexAt expects them relative to the viewport.
    // Only cells are looked up this way; a point over no item gives null.
    const QPoint local = view->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view->indexAt(local);
    if (!index.isValid())
        return nullptr;
    return child(ChildIndex(index.row(), index.column()));
}

QAccessibleInterface *TVLMListViewAccessible::focusChild() const
{
    // The view's current index decides, so selectRow(), which moves it, also moves the focused
    // child.
    const QModelIndex current = View()->currentIndex();
    if (!current.isValid())
        return nullptr;
    return child(ChildIndex(current.row(), current.column()));
}

void *TVLMListViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Clients find the table methods only through this cast; other interface types are left to the
    // base class.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *TVLMListViewAccessible::cellAt(int row, int column) const
{
    // The column limit matters because numbers run on from row to row: with three columns, (0, 3)
    // would give child 6, which is the cell at (1, 0). Row -1 would reach a header.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return child(ChildIndex(row, column));
}

int TVLMListViewAccessible::selectedCellCount() const
{
    const QItemSelectionModel *selection = View()->selectionModel();
    // Counts cells, not rows: one row selected across three columns gives 3.
    return selection ? int(selection->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface *> TVLMListViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    const QItemSelectionModel *selection = View()->selectionModel();
    if (!selection)
        return cells;
    for (const QModelIndex &index : selection->selectedIndexes())
        if (QAccessibleInterface *cell = child(ChildIndex(index.row(), index.column())))
            cells.append(cell);
    return cells;
}

QString TVLMListViewAccessible::columnDescription(int column) const
{
    const QAbstractItemModel *model = View()->model();
    return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
}

int TVLMListViewAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<int> TVLMListViewAccessible::selectedRows() const
{
    QList<int> rows;
    const QItemSelectionModel *selection = View()->selectionModel();
    if (!selection)
        return rows;
    // Qt lists a row here only when all its columns are selected, so single selected cells show up
    // in selectedCells() but not here.
    for (const QModelIndex &index : selection->selectedRows())
        rows.append(index.row());
    return rows;
}

bool TVLMListViewAccessible::isRowSelected(int row) const
{
    const QItemSelectionModel *selection = View()->selectionModel();
    return selection && selection->isRowSelected(row, QModelIndex());
}

bool TVLMListViewAccessible::selectRow(int row)
{
    TVLMDsgListView *view = View();
    QItemSelectionModel *selection = view->selectionModel();
    const QModelIndex index = view->model()->index(row, 0);
    // A row outside the model yields an invalid index and is refused, as is a view that allows no
    // selection.
    if (!selection || !index.isValid() || view->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    // The Select flag below adds to what is already selected, so in single selection the old row
    // must be cleared first. In the other modes the existing selection stays.
    if (view->selectionMode() == QAbstractItemView::SingleSelection)
        view->clearSelection();
    // Setting the current index instead of only selecting also moves the focus to the row; the
    // Rows flag extends the selection over all its columns.
    selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool TVLMListViewAccessible::unselectRow(int row)
{
    TVLMDsgListView *view = View();
    QItemSelectionModel *selection = view->selectionModel();
    const QModelIndex index = view->model()->index(row, 0);
    if (!selection || !index.isValid())
        return false;
    // Takes only the selection away; the current index, and with it focusChild(), stays where it
    // is.
    selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

// Dropping the cells destroys their interfaces, so a pointer obtained from child() must not be
// kept across such a change.
void TVLMListViewAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // Rows put in, taken out or reordered move every cell after them; the
    // cells are made anew when asked for. Changed texts keep their cells.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        DropCells();
}
