#include "VLMToolBarPainters.h"

#include <QFontMetrics>
#include <QPainter>

void PaintToolBarBackground(QPainter &painter, const QRect &rect, int width, int height,
                            const TMenuColors *colors, bool showTopLine, bool showBottomLine)
{
    if (!colors)
        return;
    painter.fillRect(rect, ColorToRGB(colors->ToolBarBackColor()));
    if (showTopLine)
        DrawLineExcl(painter, 0, 0, width - 1, 0, colors->ToolBarFrame());
    if (showBottomLine)
        DrawLineExcl(painter, 0, height - 1, width - 1, height - 1, colors->ToolBarFrame());
}

void PaintToolSeparator(QPainter &painter, const QRect &buttonRect, const TMenuColors *colors)
{
    if (!colors)
        return;
    painter.fillRect(buttonRect, ColorToRGB(colors->ToolBarBackColor()));
    const int left = buttonRect.left();
    const int top = buttonRect.top();
    // The lines end at the button's height, not at its bottom edge: for the
    // single row at Top 0 that is three pixels above the bottom.
    const int end = buttonRect.height() - 3;
    DrawLineExcl(painter, left + 3, top + 3, left + 3, end, colors->ToolBarFrame());
    DrawLineExcl(painter, left + 4, top + 3, left + 4, end, clWhite);
}

QImage GrayscaleBitmap(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int g = (77 * qRed(p) + 151 * qGreen(p) + 28 * qBlue(p)) >> 8;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return out;
}

QFont ToolCaptionFont(const QFont &font)
{
    QFont f = font;
    if (f.pointSizeF() > 10)
        f.setPointSizeF(10);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

namespace {

// The colours of a button's face: four gradient stops (two per half) and the
// outline. A button neither hot nor pressed shows only the bar's background.
struct TButtonFace
{
    TColor Fill[4];
    TColor Outline;
};

TButtonFace ButtonFace(const TMenuColors &colors, const TToolButtonState &state)
{
    if (state.Pressed)
        return {{colors.ItemDownColor1(), colors.ItemDownColor2(), colors.ItemDownColor3(),
                 colors.ItemDownColor4()},
                colors.ItemDownFrame()};
    if (state.Hot)
        return {{colors.ItemHoverColor1(), colors.ItemHoverColor2(), colors.ItemHoverColor3(),
                 colors.ItemHoverColor4()},
                colors.ItemHoverFrame()};
    const TColor back = colors.ToolBarBackColor();
    return {{back, back, back, back}, back};
}

void PaintButtonFace(QPainter &painter, int w, int h, const TButtonFace &face)
{
    GradientFillV(painter, QRect(0, 0, w, h / 2), face.Fill[0], face.Fill[1]);
    GradientFillV(painter, QRect(0, h / 2, w, h - h / 2), face.Fill[2], face.Fill[3]);
    // A rounded one-pixel outline: the ring without its four corner pixels.
    DrawLineExcl(painter, 1, 0, w - 1, 0, face.Outline);
    DrawLineExcl(painter, 1, h - 1, w - 1, h - 1, face.Outline);
    DrawLineExcl(painter, 0, 1, 0, h - 1, face.Outline);
    DrawLineExcl(painter, w - 1, 1, w - 1, h - 1, face.Outline);
}

// The button's picture, grey when disabled. The corner pixel names the
// transparent colour: every opaque pixel of that colour stays out, as in a
// keyed bitmap, so pictures drawn on a plain ground need no alpha channel.
// Pixels that are already transparent stay so.
QImage KeyedPicture(const QImage &image, bool disabled)
{
    QImage i = image.convertToFormat(QImage::Format_ARGB32);
    if (disabled)
        i = GrayscaleBitmap(i);
    const QRgb key = i.pixel(0, 0);
    if (qAlpha(key) != 255)
        return i;
    for (int y = 0; y < i.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(i.scanLine(y));
        for (int x = 0; x < i.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return i;
}

} // namespace

void PaintToolButton(QPainter &painter, const QRect &buttonRect, const TMenuColors *colors,
                     const TToolButtonState &state, const QImage &image, const QString &caption,
                     bool showCaptions, const QFont &font)
{
    if (!colors)
        return;
    const int w = buttonRect.width();
    const int h = buttonRect.height() - 2;
    if (w <= 0 || h <= 0)
        return;

    QImage b(w, h, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    {
        QPainter bp(&b);
        PaintButtonFace(bp, w, h, ButtonFace(*colors, state));
        if (!image.isNull()) {
            const QImage picture = KeyedPicture(image, state.Disabled);
            bp.drawImage(QPoint(w / 2 - picture.width() / 2, 2), picture);
        }
        if (showCaptions && !caption.isEmpty()) {
            const QFont cf = ToolCaptionFont(font);
            const int th = QFontMetrics(cf).height();
            const TColor textColor =
                state.Disabled ? colors->ItemFontDisabled() : colors->ItemFontColor();
            DrawClippedText(bp, QRect(QPoint(0, h - th - 2), QPoint(w - 1, h - 1)), caption,
                            Qt::AlignHCenter, cf, ColorToRGB(textColor));
        }
    }
    painter.drawImage(QPoint(buttonRect.left(), buttonRect.top() + 1), b);
}
