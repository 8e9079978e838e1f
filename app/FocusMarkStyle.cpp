#include "FocusMarkStyle.h"

#include "VLMDsgPainters.h"

#include <QPainter>
#include <QStyleOption>

void TFocusMarkStyle::drawControl(ControlElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Drawn over the button, whatever the platform's style has drawn for the
    // focus, if anything.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        PaintFocusRect(*painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                       option->palette.color(QPalette::ButtonText));
}
