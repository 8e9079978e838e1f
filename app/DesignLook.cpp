#include "DesignLook.h"

#include <QPalette>
#include <QWidget>

// Q_INIT_RESOURCE must stand outside any namespace.
static void RegisterArtwork()
{
    Q_INIT_RESOURCE(resources);
}

namespace DesignLook {

void InitResources()
{
    static const bool registered = (RegisterArtwork(), true);
    Q_UNUSED(registered);
}

QFont Font(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

void SetBackground(QWidget &widget, TColor color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ColorToRGB(color));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetTextColor(QWidget &widget, TColor color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ColorToRGB(color));
    palette.setColor(QPalette::Text, ColorToRGB(color));
    palette.setColor(QPalette::ButtonText, ColorToRGB(color));
    widget.setPalette(palette);
}

} // namespace DesignLook
