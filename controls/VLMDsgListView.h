#pragma once

// The designed report list view: gradient rows in the colours of a
// TListViewColors set, a painted column header, an outer frame in its own
// colour, a row tooltip, a search and a one-shot column sort.

#include "VLMDsgCtrls.h"
#include "VLMDsgPainters.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <functional>

class TVLMDsgListView;

// The column header of the designed list view. The list view installs it
// itself; HeaderHandle() hands it out.
class TVLMDsgHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit TVLMDsgHeaderView(TVLMDsgListView *listView);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TVLMDsgListView *FListView;
};

class TVLMDsgListView : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool SelBold READ SelBold WRITE SetSelBold)
    Q_PROPERTY(bool DrawMods READ DrawMods WRITE SetDrawMods)
    Q_PROPERTY(bool IndexDraw READ IndexDraw WRITE SetIndexDraw)
    Q_PROPERTY(bool FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(bool CheckedOn READ CheckedOn WRITE SetCheckedOn)
    Q_PROPERTY(bool HeaderFrame READ HeaderFrame WRITE SetHeaderFrame)
    Q_PROPERTY(bool CenterCaption READ CenterCaption WRITE SetCenterCaption)
    Q_PROPERTY(VLMDsgCtrls::TSortStyle SortStyle READ SortStyle WRITE SetSortStyle)
    Q_PROPERTY(int ColumnSort READ ColumnSort WRITE SetColumnSort)
    Q_PROPERTY(TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TListViewColors *ListViewColors READ ListViewColors CONSTANT)
    Q_PROPERTY(VLMDsgCtrls::TDSGStyle ListViewStyle READ ListViewStyle WRITE SetListViewStyle)
    Q_PROPERTY(VLMDsgCtrls::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    // The platform parts the row painter and the frame depend on.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool GridLines READ GridLines WRITE SetGridLines)
    Q_PROPERTY(TColor FontColor READ FontColor WRITE SetFontColor)

public:
    // Replaces the row painter when set: (control, row, painter, row rectangle).
    using TDrawItemEvent =
        std::function<void(TVLMDsgListView *, QTreeWidgetItem *, QPainter &, const QRect &)>;

    explicit TVLMDsgListView(QWidget *parent = nullptr);
    ~TVLMDsgListView() override;

    bool SelBold() const { return FSelBold; }
    void SetSelBold(bool value) { FSelBold = value; }
    bool DrawMods() const { return FDrawMods; }
    void SetDrawMods(bool value) { FDrawMods = value; }
    bool IndexDraw() const { return FIndexDraw; }
    void SetIndexDraw(bool value);
    bool FixedCols() const { return FFixedCols; }
    void SetFixedCols(bool value);
    bool CheckedOn() const { return FCheckedOn; }
    void SetCheckedOn(bool value);
    bool HeaderFrame() const { return FHeaderFrame; }
    void SetHeaderFrame(bool value);
    bool CenterCaption() const { return FCenterCaption; }
    void SetCenterCaption(bool value) { FCenterCaption = value; }
    TSortStyle SortStyle() const { return FSortStyle; }
    void SetSortStyle(TSortStyle value) { FSortStyle = value; }
    // An action, not a state: reading gives -1 always.
    int ColumnSort() const { return FColumnSort; }
    // Sorts the rows once by column n (0 is the first column), ascending, in
    // SortStyle; -1 and values outside the columns do nothing.
    void SetColumnSort(int n);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TListViewColors *ListViewColors() const { return FListViewColors; }
    TDSGStyle ListViewStyle() const { return FListViewStyle; }
    // Loads the style into the colour set every time, also when unchanged.
    void SetListViewStyle(TDSGStyle value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TBorderStyle value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool value);
    // The font colour: header captions use it, row texts do not.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);

    TVLMDsgHeaderView *HeaderHandle() const { return FHeaderHandle; }
    bool Focused() const { return FFocused; }

    void SetOnDrawItem(TDrawItemEvent handler) { FOnDrawItem = std::move(handler); }

    // The first row from the top whose sub-item SubIndex (0 is the second
    // column) contains FindString, ignoring the case of a to z; with
    // AutoSelect the row is selected and scrolled into view.
    QTreeWidgetItem *FindSubItem(int SubIndex, const QString &FindString, bool AutoSelect);

    // The row under a viewport point and its column, or null.
    QTreeWidgetItem *GetSubItemAt(int X, int Y, int *SubItem = nullptr) const;

    // Orders the rows once with the caller's comparison (negative, zero or
    // positive), stably; selection and current row stay with their rows.
    using TCompareItems = std::function<int(const QTreeWidgetItem *, const QTreeWidgetItem *)>;
    void CustomSort(const TCompareItems &compare);

    // The row painter; public so that a replacing handler can fall back on it.
    void DrawListViewItem(QTreeWidgetItem *item, QPainter &painter, const QRect &rect);
    // The tooltip text of a row, as the mouse shows it.
    QString RowHint(const QTreeWidgetItem *item) const;

    // The colour of the grid lines between rows and columns.
    static constexpr TColor GridLineColor = 0x00F0F0F0;

signals:
    void OnMouseMove(Qt::KeyboardModifiers shift, int X, int Y);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    // Left and Right move the current cell along its row, so that a screen
    // reader speaks one cell with its column header; the row stays selected.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

    void SetFocused(bool value);
    void Invalidate();

private:
    friend class TVLMDsgHeaderView;
    QList<TDsgColumn> columnsForPainting() const;
    TDsgListViewOptions paintOptions() const;
    void updateHint(const QPoint &pos);

    TBorderStyle FBorderStyle = bsNone;
    TColor FBorderColor = 12758687;
    bool FSelBold = true;
    bool FFocused = false;
    bool FDrawMods = true;
    bool FIndexDraw = false;
    bool FFixedCols = false;
    bool FCheckedOn = false;
    bool FHeaderFrame = true;
    bool FCenterCaption = false;
    TSortStyle FSortStyle = sAlphaNum;
    int FColumnSort = -1;
    TVLMDsgHeaderView *FHeaderHandle = nullptr;
    TListViewColors *FListViewColors = nullptr;
    TDSGStyle FListViewStyle = dsStandard;
    bool FCtl3D = false;
    bool FGridLines = true;
    TColor FFontColor = clBlack;
    TDrawItemEvent FOnDrawItem;
};
