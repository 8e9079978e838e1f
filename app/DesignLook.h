#pragma once

#include "VLMGraphics.h"

#include <QFont>
#include <QString>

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

// Opaque background and text colour of a widget, through its palette.
void SetBackground(QWidget &widget, TColor color);
void SetTextColor(QWidget &widget, TColor color);

} // namespace DesignLook
