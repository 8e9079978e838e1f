/*
 * Paints list view rows, the list view header and list box items from plain values, with the
 * colour set, state and options passed in by the caller. Rows and items get their background from
 * BarColorsFor, while the header and a fixed first column use the four header colours. Each
 * painter works back to front: gradients first, then lines or text on top, so a background drawn
 * later would wipe them out. Nothing is kept between calls. Edges named right or bottom are mostly
 * exclusive, and since QRect built from two points includes both, the code subtracts 1 there.
 */
#include "VLMDsgPainters.h"

#include <QPainter>

// The tests run in order of priority: selection beats banding, and focus matters only for a
// selected row. With drawMods set, unselected rows 1, 3 and 5 take the ModsColor pair and rows 0,
// 2 and 4 the BarColor pair; a selected row 3 still gets a selection pair.
std::pair<TColor, TColor> BarColorsFor(const TListColorsBase &colors, bool selected,
                                       bool windowFocused, bool drawMods, int index)
{
    if (selected && windowFocused)
        return {colors.BarFocused1(), colors.BarFocused2()};
    if (selected)
        return {colors.BarSelected1(), colors.BarSelected2()};
    if (drawMods && index % 2 == 1)
        return {colors.ModsColor1(), colors.ModsColor2()};
    return {colors.BarColor1(), colors.BarColor2()};
}

TColor RowTextColor(bool enabled, bool checkedOn, bool checked)
{
    // A check mark changes the colour only while checkedOn is set. The literals are in 0x00BBGGRR
    // order, so 0x0000008B is a red of 139 without green or blue.
    const bool red = checkedOn && checked;
    if (enabled)
        return red ? 0x0000008B : clBlack;
    return red ? 0x003A3A8B : clGray;
}

// Draws the bar across the whole row, then the fixed cell over its first column, then the texts.
// An empty column list leaves just the bar.
void PaintListViewRow(QPainter &painter, const QRect &rowRect, const TListViewColors &colors,
                      const QList<TDsgColumn> &columns, const QStringList &texts,
                      const TDsgRowState &state, const TDsgListViewOptions &options,
                      const QFont &font)
{
    const int left = rowRect.left();
    const int top = rowRect.top();
    const int bottom = rowRect.top() + rowRect.height(); // exclusive
    const auto [start, end] =
        BarColorsFor(colors, state.Selected, state.WindowFocused, options.DrawMods, state.Index);
    GradientFillV(painter, rowRect, start, end);

    // first() must not be called on an empty list, hence the guard; w0 is then 0 and unused.
    const int w0 = columns.isEmpty() ? 0 : columns.first().Width;
    if (options.FixedCols && !columns.isEmpty()) {
        // A selected row splits its fixed cell at the middle and mirrors the
        // upper gradient below, so the cell looks pressed.
        const int split = top + (bottom - top) / (state.Selected ? 2 : 3);
        GradientFillV(painter, QRect(QPoint(left, top), QPoint(left + w0 - 1, split - 1)),
                      colors.HeaderColor1(), colors.HeaderColor2());
        if (state.Selected)
            GradientFillV(painter, QRect(QPoint(left, split), QPoint(left + w0 - 1, bottom - 1)),
                          colors.HeaderColor2(), colors.HeaderColor1());
        else
            GradientFillV(painter, QRect(QPoint(left, split), QPoint(left + w0 - 1, bottom - 1)),
                          colors.HeaderColor3(), colors.HeaderColor4());
        if (options.HeaderFrame) {
            // Bottom - 2: the last pixel row belongs to the grid line.
            DrawLineExcl(painter, left, bottom - 2, left + w0, bottom - 2, colors.LineColor());
            // Stops above bottom - 2, because the horizontal line already fills the corner pixel.
            DrawLineExcl(painter, left + w0 - 1, top, left + w0 - 1, bottom - 2,
                         colors.LineColor());
        }
    }

    QFont cellFont = font;
    const bool bold = options.SelBold && state.Selected;
    cellFont.setBold(bold);
    cellFont.setItalic(false);
    cellFont.setUnderline(false);
    cellFont.setStrikeOut(false);
    const QColor textColor =
        ColorToRGB(RowTextColor(state.Enabled, options.CheckedOn, state.Checked));

    // Texts start 6 pixels inside their column. With left 0 and a width of 100, a left-aligned or
    // centred cell spans x 6 to 99, and a right-aligned one 6 to 93, which keeps the same gap at
    // its right edge. A column too narrow for the margins gives an empty rectangle, for which
    // DrawClippedText paints nothing.
    int textLeft = left + 6;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TDsgColumn &col = columns[i];
        const bool right = col.Alignment & Qt::AlignRight;
        const int textRight = textLeft + col.Width - (right ? 12 : 6);
        Qt::Alignment align =
            right ? Qt::AlignRight
                  : (col.Alignment & Qt::AlignHCenter ? Qt::AlignHCenter : Qt::AlignLeft);
        if (i == 0 && options.CenterCaption)
            align = Qt::AlignHCenter;
        // The row number replaces the caption, so texts[0] is not shown and CenterCaption has no
        // effect on the rows. Index 0 prints as 1, right-aligned and ending 6 pixels before the
        // column edge.
        if (i == 0 && options.IndexDraw) {
            DrawClippedText(painter,
                            QRect(QPoint(left, top + 1), QPoint(left + w0 - 6 - 1, bottom - 1)),
                            QString::number(state.Index + 1), Qt::AlignRight, cellFont, textColor);
        } else {
            const QString text = i < texts.size() ? texts[i] : QString();
            DrawClippedText(painter,
                            QRect(QPoint(textLeft, top + 1), QPoint(textRight - 1, bottom - 1)),
                            text, align, cellFont, textColor);
        }
        textLeft += col.Width;
    }
}

// Uses the same one-third split as the fixed cell of an unselected row: a header 24 pixels high
// changes gradient at row 8. Column positions are summed from firstColumnX, so scrolling shifts
// the columns but not the background.
void PaintListViewHeader(QPainter &painter, const QRect &headerRect, int firstColumnX,
                         const TListViewColors &colors, const QList<TDsgColumn> &columns,
                         const TDsgListViewOptions &options, const QFont &font,
                         const QColor &captionColor)
{
    const int top = headerRect.top();
    const int bottom = headerRect.top() + headerRect.height();
    const int split = top + (bottom - top) / 3;
    auto fillTwoParts = [&](int l, int r) {
        GradientFillV(painter, QRect(QPoint(l, top), QPoint(r - 1, split - 1)),
                      colors.HeaderColor1(), colors.HeaderColor2());
        GradientFillV(painter, QRect(QPoint(l, split), QPoint(r - 1, bottom - 1)),
                      colors.HeaderColor3(), colors.HeaderColor4());
    };
    // Covers the full header first, so that the area right of the last column is filled too.
    fillTwoParts(headerRect.left(), headerRect.left() + headerRect.width());

    const TColor line = colors.LineColor();
    int x = firstColumnX;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TDsgColumn &col = columns[i];
        const int l = x;
        const int r = x + col.Width;
        x = r;
        fillTwoParts(l, r);
        const bool last = i == columns.size() - 1;
        if (options.HeaderFrame) {
            DrawLineExcl(painter, l, top, r, top, line);
            DrawLineExcl(painter, l, bottom - 1, r, bottom - 1, line);
            // Column 1 starts its line one pixel early so that it meets the
            // right line the row painter draws for a fixed first column.
            const int lx = (options.FixedCols && i == 1) ? l - 1 : l;
            DrawLineExcl(painter, lx, top, lx, bottom - 1, line);
        } else {
            // Without the frame there is no top line and no line left of the first column; what
            // remains are the separators between columns and the bottom line.
            if (i > 0)
                DrawLineExcl(painter, l, top, l, bottom - 1, line);
            DrawLineExcl(painter, l, bottom - 1, r, bottom - 1, line);
        }
        // Each column draws just its left line, so the last one has to close the right side, with
        // or without the frame.
        if (last)
            DrawLineExcl(painter, r - 1, top, r - 1, bottom - 1, line);

        Qt::Alignment align = (col.Alignment & Qt::AlignRight)     ? Qt::AlignRight
                              : (col.Alignment & Qt::AlignHCenter) ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
        if (i == 0 && options.CenterCaption)
            align = Qt::AlignHCenter;
        // Insets of 5 pixels at the sides and 3 above and below keep the caption off the lines. A
        // column of 10 pixels or less shows no caption.
        DrawClippedText(painter, QRect(QPoint(l + 5, top + 3), QPoint(r - 5 - 1, bottom - 3 - 1)),
                        col.Caption, align, font, captionColor);
    }
}

// windowFocused picks the bar colours and ownFocus the line colour, so the two can differ in one
// call.
void PaintListBoxItem(QPainter &painter, const QRect &itemRect, const TListColors &colors,
                      int index, bool selected, bool windowFocused, bool ownFocus,
                      const QString &text, const TDsgListBoxOptions &options, const QFont &font,
                      const QColor &textColor)
{
    const int left = itemRect.left();
    const int top = itemRect.top();
    const int right = itemRect.left() + itemRect.width();
    const int bottom = itemRect.top() + itemRect.height();
    const auto [start, end] =
        BarColorsFor(colors, selected, windowFocused, options.DrawMods, index);
    GradientFillV(painter, itemRect, start, end);

    QFont itemFont = font;
    itemFont.setBold(options.SelBold && selected);
    itemFont.setItalic(false);
    itemFont.setUnderline(false);
    itemFont.setStrikeOut(false);
    const Qt::Alignment align = options.Alignment == daRight    ? Qt::AlignRight
                                : options.Alignment == daCenter ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    DrawClippedText(painter, QRect(QPoint(left + 2, top + 1), QPoint(right - 2 - 1, bottom - 1)),
                    text, align, itemFont, textColor);

    if (options.ShowLines) {
        const TColor line = (selected && ownFocus) ? colors.LineFocused() : colors.LineColor();
        // Repainting the line above lets a selected item with focus show LineFocused on both
        // sides. With adjacent items that pixel row is also the bottom line of the item above, so
        // whichever is painted last sets its colour. Item 0 has nothing above it.
        if (index > 0)
            DrawLineExcl(painter, left, top - 1, right, top - 1, line);
        DrawLineExcl(painter, left, bottom - 1, right, bottom - 1, line);
    }
}

void PaintFocusRect(QPainter &painter, const QRect &rect, const QColor &color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // r and b are the last pixels inside the rectangle, unlike the exclusive edges in the other
    // painters. Opposite sides use the same steps: with l = 0 and a width of 6, the top and bottom
    // edges both get dots at x 0, 2 and 4.
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.left() + rect.width() - 1;
    const int b = rect.top() + rect.height() - 1;
    for (int x = l; x <= r; x += 2) {
        painter.fillRect(QRect(x, t, 1, 1), color);
        painter.fillRect(QRect(x, b, 1, 1), color);
    }
    for (int y = t; y <= b; y += 2) {
        painter.fillRect(QRect(l, y, 1, 1), color);
        painter.fillRect(QRect(r, y, 1, 1), color);
    }
}
