#pragma once

#include <QProxyStyle>

// The platform's style, with the focus of a button shown as the lists and
// link labels show theirs: a dotted outline in the button's text colour,
// whether the focus came by Tab or by a click. Some styles show it only
// after Tab has been pressed, or as a faint tint of the border.
class TFocusMarkStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
