/*
 * Turns TColor values into Qt colours and paints gradients, lines, frames and text with them. The
 * gradient and line helpers resolve their colours through ColorToRGB, so they accept system colour
 * constants as well as plain values. Shapes are built from filled rectangles instead of pen
 * strokes, which keeps the covered pixels exact.
 */
#include "VLMGraphics.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

// Reads the application palette on every call, so a palette change shows at the next paint. An
// index without a case falls back to the Window role.
QColor systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 4:  // menu
    case 5:  // window
    case 24: // info background
        return index == 24 ? pal.color(QPalette::ToolTipBase) : pal.color(QPalette::Base);
    case 7:  // menu text
    case 8:  // window text
    case 18: // button text
        return pal.color(QPalette::Text);
    case 23: // info text
        return pal.color(QPalette::ToolTipText);
    case 13:
        return pal.color(QPalette::Highlight);
    case 14:
        return pal.color(QPalette::HighlightedText);
    case 15:
        return pal.color(QPalette::Button);
    case 16:
        return pal.color(QPalette::Mid);
    case 17:
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 20:
        return pal.color(QPalette::Light);
    case 21:
        return pal.color(QPalette::Shadow);
    case 22:
        return pal.color(QPalette::Midlight);
    case 26:
        return pal.color(QPalette::Link);
    default:
        return pal.color(QPalette::Window);
    }
}

// Returns a at num 0 and b at num == den; den must be positive. Integer division truncates towards
// zero, so falling spans are rounded on their magnitude: halfway from 0 to 5 gives 3, and from 5
// to 0 gives 2, three steps from the start each time.
int mix(int a, int b, int num, int den)
{
    // Rounded to nearest so that the middle of an odd span is symmetric.
    const int d = (b - a) * num;
    return a + (d >= 0 ? (d + den / 2) / den : -((-d + den / 2) / den));
}

} // namespace

QColor ColorToRGB(TColor color)
{
    // Only a high byte of 0xFF marks a system colour: 0xFF000005 becomes index 5, the palette's
    // Base.
    if ((color & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(color & 0xFFu));
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor RGBToColor(const QColor &color)
{
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

void GradientFillV(QPainter &painter, const QRect &rect, TColor start, TColor end)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QColor a = ColorToRGB(start);
    const QColor b = ColorToRGB(end);
    const int h = rect.height();
    // Dividing by h - 1 puts the end colour exactly on the last row: black to white over 3 rows
    // gives 0, 128 and 255. A single row uses 1 to avoid dividing by zero and shows the start
    // colour.
    const int den = h > 1 ? h - 1 : 1;
    for (int row = 0; row < h; ++row) {
        const QColor c(mix(a.red(), b.red(), row, den), mix(a.green(), b.green(), row, den),
                       mix(a.blue(), b.blue(), row, den));
        painter.fillRect(QRect(rect.left(), rect.top() + row, rect.width(), 1), c);
    }
}

// The start point is painted in either direction: from x 5 to x 2 fills 3, 4 and 5. Equal points
// paint nothing.
void DrawLineExcl(QPainter &painter, int x1, int y1, int x2, int y2, TColor color)
{
    const QColor c = ColorToRGB(color);
    if (y1 == y2) {
        if (x2 > x1)
            painter.fillRect(QRect(x1, y1, x2 - x1, 1), c);
        else if (x2 < x1)
            painter.fillRect(QRect(x2 + 1, y1, x1 - x2, 1), c);
    } else if (x1 == x2) {
        if (y2 > y1)
            painter.fillRect(QRect(x1, y1, 1, y2 - y1), c);
        else
            painter.fillRect(QRect(x1, y2 + 1, 1, y1 - y2), c);
    }
}

void DrawFrameRing(QPainter &painter, int width, int height, TColor color)
{
    // The path (0,H) (0,0) (W-1,0) (W-1,H-1) (0,H-1), each leg without its end.
    DrawLineExcl(painter, 0, height, 0, 0, color);
    DrawLineExcl(painter, 0, 0, width - 1, 0, color);
    DrawLineExcl(painter, width - 1, 0, width - 1, height - 1, color);
    DrawLineExcl(painter, width - 1, height - 1, 0, height - 1, color);
}

void DrawClippedText(QPainter &painter, const QRect &rect, const QString &text,
                     Qt::Alignment hAlign, const QFont &font, const QColor &color)
{
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return;
    painter.save();
    // Intersecting keeps a clip the caller has set; replacing it could let text spill outside that
    // area.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(color);
    painter.setBackgroundMode(Qt::TransparentMode);
    // A rectangle wider than the text keeps the alignment meaningful even when
    // the text overflows: left text is cut on the right, right text on the left.
    painter.drawText(rect, int(hAlign | Qt::AlignTop), text);
    painter.restore();
}

QFont VLMArialFont(qreal pointSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(pointSize);
    return f;
}

QFont VLMSegoeUIFont(int pixelSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Carlito")});
    f.setPixelSize(pixelSize);
    return f;
}

// Qt's substitution table is application-wide, so this also affects fonts created without the two
// helpers above.
void VLMInstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("Carlito"));
}
