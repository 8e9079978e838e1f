#include "DesignLook.h"

#include <QPalette>
#include <QRect>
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
    // Active and inactive only: a disabled control keeps the platform's
    // greyed text, so that it looks disabled.
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, ColorToRGB(color));
        palette.setColor(group, QPalette::Text, ColorToRGB(color));
        palette.setColor(group, QPalette::ButtonText, ColorToRGB(color));
    }
    widget.setPalette(palette);
}

void CentreIn(QWidget &window, const QRect &area)
{
    // The frame is not known before the window is shown; the owner's frame
    // (the same window manager's) stands in for it.
    QMargins frame;
    if (const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr)
        if (owner->isVisible())
            frame = QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                             owner->geometry().top() - owner->frameGeometry().top(),
                             owner->frameGeometry().right() - owner->geometry().right(),
                             owner->frameGeometry().bottom() - owner->geometry().bottom());
    QRect outer(QPoint(0, 0), window.size().grownBy(frame));
    outer.moveCenter(area.center());
    // A window's position is its frame's; move() also tells QDialog not to
    // centre the window on its owner.
    window.move(outer.topLeft());
}

} // namespace DesignLook
