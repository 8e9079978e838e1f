#pragma once

// The designed list view as a screen reader gets it: a tree whose children
// are the column headers, then the cells row by row (the numbering Qt's tree
// views use for their own events). Cells are read from the model itself, not
// from the view's laid-out rows, so a list that has just been filled, sorted
// or cleared answers at once and without warnings; and the first column's
// cells carry the row numbers the view paints when IndexDraw is on.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class TVLMDsgListView;

class TVLMListViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TVLMListViewAccessible(TVLMDsgListView *view);
    ~TVLMListViewAccessible() override;

    TVLMDsgListView *View() const;

    // QAccessibleInterface
    QAccessible::Role role() const override { return QAccessible::Tree; }
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // The child number of the cell at (row, column): the header row comes
    // first, whether it shows or not.
    int ChildIndex(int row, int column) const;

private:
    void DropCells() const;

    // The cells made so far, by child number. A cell keeps its model index;
    // one whose index no longer sits at its number is made anew.
    mutable QHash<int, QAccessible::Id> FCells;
};
