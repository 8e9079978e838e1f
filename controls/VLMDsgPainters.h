#pragma once

// The painters of the designed list view and list box. They take a painter, a
// rectangle, a colour set and the state to draw, and know no widget, so that
// they can be tested and reused without a window.

#include "VLMDsgCtrls.h"

#include <QFont>
#include <QList>
#include <QStringList>

class QPainter;

// One column of the list view as the painters need it.
struct TDsgColumn
{
    int Width = 0;
    Qt::Alignment Alignment = Qt::AlignLeft; // AlignLeft, AlignHCenter or AlignRight
    QString Caption;
};

struct TDsgListViewOptions
{
    bool SelBold = true;
    bool DrawMods = true;
    bool IndexDraw = false;
    bool FixedCols = false;
    bool CheckedOn = false;
    bool HeaderFrame = true;
    bool CenterCaption = false;
};

struct TDsgRowState
{
    int Index = 0; // position from the top, 0-based
    bool Selected = false;
    bool WindowFocused = false; // the control has the input focus now
    bool Checked = false;
    bool Enabled = true;
};

// The bar colours (start, end) of a row or item in a given state.
std::pair<TColor, TColor> BarColorsFor(const TListColorsBase &colors, bool selected,
                                       bool windowFocused, bool drawMods, int index);

// Row texts are never in the control's font colour: black, dark red for
// checked rows, greyed when the control is disabled.
TColor RowTextColor(bool enabled, bool checkedOn, bool checked);

// One row of the list view. rowRect covers all columns (right and bottom
// exclusive); texts[0] is the caption, texts[i] the sub-item of column i. A
// missing text is painted as an empty cell.
void PaintListViewRow(QPainter &painter, const QRect &rowRect, const TListViewColors &colors,
                      const QList<TDsgColumn> &columns, const QStringList &texts,
                      const TDsgRowState &state, const TDsgListViewOptions &options,
                      const QFont &font);

// The column header: headerRect is the header's client area, firstColumnX the
// x of the first column (negative while scrolled to the right).
void PaintListViewHeader(QPainter &painter, const QRect &headerRect, int firstColumnX,
                         const TListViewColors &colors, const QList<TDsgColumn> &columns,
                         const TDsgListViewOptions &options, const QFont &font,
                         const QColor &captionColor);

struct TDsgListBoxOptions
{
    bool SelBold = true;
    bool DrawMods = true;
    bool ShowLines = true;
    TDsgAlign Alignment = daLeft;
};

// One item of the list box. The separator above an item is drawn on the last
// pixel row of the item above it, outside itemRect. ownFocus is the control's
// own focus bookkeeping, which decides only the separator colour.
void PaintListBoxItem(QPainter &painter, const QRect &itemRect, const TListColors &colors,
                      int index, bool selected, bool windowFocused, bool ownFocus,
                      const QString &text, const TDsgListBoxOptions &options, const QFont &font,
                      const QColor &textColor);

// The dotted focus rectangle drawn over the focused item: every second pixel
// of the item's outline, starting at its top left corner.
void PaintFocusRect(QPainter &painter, const QRect &rect, const QColor &color);
