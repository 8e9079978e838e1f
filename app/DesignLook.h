#pragma once

#include "VLMGraphics.h"

#include <QFont>
#include <QString>

class QRect;

class QWidget;

// The windows' shared look: background 0x00F1F1F1, header areas in dark blue
// 0x009A582C, Segoe UI 13 pixels (Arial in the information dialog).
namespace DesignLook {

inline constexpr TColor WindowBackground = 0x00F1F1F1;
inline constexpr TColor HeaderBlue = 0x009A582C;
inline constexpr TColor MainText = 0x00222222;
inline constexpr TColor LabelUserText = 0x00F0F0F0;

// Registers the windows' artwork (":/icons/..."); the library is static, so
// its resources are not registered on their own. Safe to call often.
void InitResources();

// A font of the family at a character height in pixels, as the layouts give
// sizes; the family's stand-in is chosen by the font substitutes.
QFont Font(const QString &family, int pixelSize);

// Opaque background and text colour of a widget, through its palette. The
// text colour holds while the widget is enabled; disabled, it is the
// platform's.
void SetBackground(QWidget &widget, TColor color);
void SetTextColor(QWidget &widget, TColor color);

// Places a window that is not shown yet with its frame centred in an area of
// the screen (global coordinates), instead of where Qt would put it (a
// dialog centred on its owner).
void CentreIn(QWidget &window, const QRect &area);

} // namespace DesignLook
