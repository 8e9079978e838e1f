#pragma once

// Colour values and the few drawing primitives every painter of the control
// library shares. All of them paint whole pixels: no antialiasing, lines
// without their end point, gradients exact on their first and last row.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class QObject;
class QPainter;

// A colour as 0x00BBGGRR (red in the low byte), or a system colour constant
// (high byte 0xFF, low byte the system colour index).
using TColor = quint32;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clBlue = 0x00FF0000;

// System colour constants; painters resolve them through the application palette.
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnText = 0xFF000012;

// A change notification: the handler is called with the object that changed.
using TNotifyEvent = std::function<void(QObject *Sender)>;

// Resolves system colour constants; any other value is read as 0x00BBGGRR.
QColor ColorToRGB(TColor color);
// The 0x00BBGGRR value of an RGB colour (alpha dropped).
TColor RGBToColor(const QColor &color);

// Fills rect with a vertical gradient: start colour on the top row, end colour
// on the bottom row, every row in between interpolated linearly.
void GradientFillV(QPainter &painter, const QRect &rect, TColor start, TColor end);

// A horizontal or vertical one-pixel line from (x1, y1) up to but not
// including (x2, y2). Diagonal lines never occur in these painters.
void DrawLineExcl(QPainter &painter, int x1, int y1, int x2, int y2, TColor color);

// The outermost pixel ring of a widths x height area in one colour.
void DrawFrameRing(QPainter &painter, int width, int height, TColor color);

// Text in rect, top-aligned, clipped to rect, "&" printed as itself, a line
// feed starting a new line, no word wrapping. hAlign is one of
// Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight.
void DrawClippedText(QPainter &painter, const QRect &rect, const QString &text,
                     Qt::Alignment hAlign, const QFont &font, const QColor &color);

// The designs are drawn in Arial and Segoe UI; where those Windows fonts are
// missing, these families stand in: Liberation Sans
// is metric-compatible with Arial; Carlito is a humanist sans like Segoe UI and
// slightly narrower, so a text that fits in Segoe UI fits in it too.
QFont VLMArialFont(qreal pointSize);
QFont VLMSegoeUIFont(int pixelSize);
// Makes plain QFont("Arial") and QFont("Segoe UI") pick the same stand-ins.
void VLMInstallFontSubstitutes();
