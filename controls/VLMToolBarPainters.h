#pragma once

// The painters of the designed toolbar: the bar's background, one button and
// one separator. They read only the toolbar's copy of the designer colours.

#include "VLMMenuDesigner.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

struct TToolButtonState
{
    bool Hot = false;     // the mouse is over the button
    bool Pressed = false; // the button is held down
    bool Disabled = false;
};

// Fills rect in ToolBarBackColor; the optional top and bottom lines leave the
// last pixel column in the background colour.
void PaintToolBarBackground(QPainter &painter, const QRect &rect, int width, int height,
                            const TMenuColors *colors, bool showTopLine, bool showBottomLine);

// A separator: background, then an etched line (ToolBarFrame, then white) three
// pixels in from the left edge. buttonRect is (Left, Top, Width, Height).
void PaintToolSeparator(QPainter &painter, const QRect &buttonRect, const TMenuColors *colors);

// A button composed off-screen and drawn one pixel below its top, so its first
// and last pixel rows keep what lies beneath. image may be null.
void PaintToolButton(QPainter &painter, const QRect &buttonRect, const TMenuColors *colors,
                     const TToolButtonState &state, const QImage &image, const QString &caption,
                     bool showCaptions, const QFont &font);

// Y = (77 R + 151 G + 28 B) >> 8 in all three channels; alpha is kept.
QImage GrayscaleBitmap(const QImage &image);

// The caption font: the toolbar's font without style, at most 10 points.
QFont ToolCaptionFont(const QFont &font);
