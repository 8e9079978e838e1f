/*
 * Gives a label the look and behaviour of a link. The base class underlines its text on the first
 * mouse move over it and returns to a plain font when the pointer leaves, with FOver marking the
 * state in between. The click label adds the input side: a completed left click and the accepted
 * keys both end in the virtual Click(), so a subclass overrides one method to cover mouse and
 * keyboard.
 */
#include "VLMHoverLabel.h"

#include "VLMAccessible.h"
#include "VLMDsgPainters.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TVLMHoverLabel::TVLMHoverLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    SetFontColor(clBlue);
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    setFont(f);
    setAutoFillBackground(false);
    // Without tracking, Qt sends move events only while a button is held, and the underline would
    // not appear on hovering.
    setMouseTracking(true);
}

TColor TVLMHoverLabel::FontColor() const
{
    return RGBToColor(palette().color(QPalette::WindowText));
}

void TVLMHoverLabel::SetFontColor(TColor value)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorToRGB(value));
    setPalette(pal);
}

void TVLMHoverLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    // Emitted for each move, before the FOver test; only the font change is limited to the first
    // move.
    emit OnMouseMove(event->modifiers(), pos.x(), pos.y());
    if (FOver)
        return;
    QFont f = font();
    // Exactly underlined: bold, italic and strike-out give way, not add up.
    if (!(f.underline() && !f.bold() && !f.italic() && !f.strikeOut())) {
        f.setBold(false);
        f.setItalic(false);
        f.setStrikeOut(false);
        f.setUnderline(true);
        setFont(f);
    }
    FOver = true;
}

void TVLMHoverLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!FOver)
        return;
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(false);
    setFont(f);
    FOver = false;
}

TVLMClickLabel::TVLMClickLabel(QWidget *parent) : TVLMHoverLabel(parent)
{
    VLMInstallAccessibility();
    // A mouse click does not take the focus, as on a web page's link.
    setFocusPolicy(Qt::TabFocus);
}

void TVLMClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the number pad arrives with KeypadModifier set, so that modifier counts as
        // none. With Ctrl, Shift or Alt the key goes on to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            Click();
            return;
        }
        break;
    default:
        break;
    }
    TVLMHoverLabel::keyPressEvent(event);
}

void TVLMClickLabel::paintEvent(QPaintEvent *event)
{
    TVLMHoverLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    PaintFocusRect(painter, rect(), palette().color(QPalette::WindowText));
}

void TVLMClickLabel::Click()
{
    if (FOnClick)
        FOnClick(this);
    emit clicked();
}

void TVLMClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FPressed = true;
}

void TVLMClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A click needs a left press on the label and a left release inside it; dragging off before
    // releasing cancels it.
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        Click();
}
