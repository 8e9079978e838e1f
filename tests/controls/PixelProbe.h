#pragma once

// Small helpers the pixel tests share: reading a grabbed pixel as a TColor and
// finding where text ink lies inside an area of one known background colour.

#include "VLMGraphics.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTest>
#include <QWidget>

namespace PixelProbe {

inline QImage grabImage(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline TColor at(const QImage &image, int x, int y)
{
    return RGBToColor(QColor(image.pixel(x, y)));
}

inline QString hex(TColor c)
{
    return QStringLiteral("0x%1")
        .arg(c, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

// The bounding box of every pixel in area that differs from background.
inline QRect inkBox(const QImage &image, const QRect &area, TColor background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

inline int inkCount(const QImage &image, const QRect &area, TColor background)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += at(image, x, y) != background;
    return n;
}

// The darkest pixel of an area, which for text is its own colour.
inline QColor darkest(const QImage &image, const QRect &area)
{
    QColor best(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.lightness() < best.lightness())
                best = c;
        }
    return best;
}

// `text` drawn alone as the painters' rule says (top-aligned, the given
// horizontal alignment, clipped) into a picture of `size` over `background`.
inline QImage textAlone(QSize size, const QString &text, Qt::Alignment hAlign, const QFont &font,
                        TColor ink, TColor background)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColorToRGB(background));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ColorToRGB(ink));
    painter.drawText(QRect(QPoint(0, 0), size), int(hAlign | Qt::AlignTop), text);
    painter.end();
    return image;
}

// Where the ink of `text` must land when a control draws it into `rect`. A
// control that draws its text one pixel off leaves its ink elsewhere.
inline QRect expectedInk(const QRect &rect, const QString &text, Qt::Alignment hAlign,
                         const QFont &font, TColor ink, TColor background)
{
    const QImage alone = textAlone(rect.size(), text, hAlign, font, ink, background);
    return inkBox(alone, alone.rect(), background).translated(rect.topLeft());
}

// Shows a top-level window and makes it the active one so that focus works
// under the offscreen platform.
inline bool showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace PixelProbe

#define COMPARE_COLOR(actual, expected) QCOMPARE(PixelProbe::hex(actual), PixelProbe::hex(expected))
