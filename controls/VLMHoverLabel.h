#pragma once

// The hyperlink look the three link labels share: blue text, a hand pointer,
// underlined while the pointer is over the label.

#include "VLMGraphics.h"

#include <QLabel>

class TVLMHoverLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(TColor FontColor READ FontColor WRITE SetFontColor)

public:
    explicit TVLMHoverLabel(QWidget *parent = nullptr);

    TColor FontColor() const;
    void SetFontColor(TColor value);
    bool Over() const { return FOver; }

signals:
    void OnMouseMove(Qt::KeyboardModifiers shift, int X, int Y);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool FOver = false;
};

// A label that reacts to a click: the OnClick handler and the clicked signal
// run, then the label's own action. It takes the focus by Tab, shows it with
// a dotted mark in its text colour, and Enter or Space click it.
class TVLMClickLabel : public TVLMHoverLabel
{
    Q_OBJECT
public:
    explicit TVLMClickLabel(QWidget *parent = nullptr);

    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
    // What a click does; public so that keyboard and tests can trigger it.
    virtual void Click();
    // The address a click opens, for a screen reader; empty when the click
    // only runs its handlers.
    virtual QString Target() const { return QString(); }

signals:
    void clicked();
    // The address a click was to open could not be opened: the desktop has
    // nothing set up for it. Whoever placed the label tells the user.
    void OpenFailed(const QString &target);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Tab reaches the label; Enter or Space then clicks it.
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TNotifyEvent FOnClick;
    bool FPressed = false;
};
