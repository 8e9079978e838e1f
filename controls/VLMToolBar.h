#pragma once

// The designed toolbar: a flat bar in the colours of a menu designer, with
// gradient faces for hovered and pressed buttons, greyed images on disabled
// buttons and etched separators.

#include "VLMMenuDesigner.h"

#include <QFont>
#include <QPointer>
#include <QToolBar>

class QToolButton;

class TVLMToolBar : public QToolBar
{
    Q_OBJECT
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ShowTopLine READ ShowTopLine WRITE SetShowTopLine)
    Q_PROPERTY(bool ShowBottomLine READ ShowBottomLine WRITE SetShowBottomLine)
    Q_PROPERTY(TVLMMenuDesigner *MenuDesigner READ MenuDesigner WRITE SetMenuDesigner)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(TMenuColors *MenuColors READ MenuColors CONSTANT)

public:
    explicit TVLMToolBar(QWidget *parent = nullptr);
    ~TVLMToolBar() override;

    // The caption font (a copy of the menu font at first); writing copies it.
    QFont Font() const { return FFont; }
    void SetFont(const QFont &font) { FFont = font; }
    bool ShowTopLine() const { return FShowTopLine; }
    void SetShowTopLine(bool value);
    bool ShowBottomLine() const { return FShowBottomLine; }
    void SetShowBottomLine(bool value);
    TVLMMenuDesigner *MenuDesigner() const { return FMenuDesigner.data(); }
    // Binds the toolbar to a designer (one holder, registered once) or, with
    // null, unbinds it and keeps the colours last taken over.
    void SetMenuDesigner(TVLMMenuDesigner *designer);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int value);

    // The toolbar's own copy of the colours it paints with.
    TMenuColors *MenuColors() const { return FMenuColors; }
    // The holder through which the toolbar listens, while bound.
    TEventChange *EventChange() const { return FEventChange.data(); }

    // The colours used until a designer is bound.
    void SetDefaultColors();
    // Takes over the 15 colours the painters read, then repaints.
    void ApplyDesignerColors(const TMenuColors *colors);

    // The width every separator gets.
    static constexpr int SeparatorWidth = 7;

protected:
    void paintEvent(QPaintEvent *event) override;
    void actionEvent(QActionEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DesignerChanged(QObject *sender);
    void unbind();
    void adoptWidget(QWidget *widget);
    void paintButton(QToolButton *button);

    QFont FFont;
    bool FShowTopLine = false;
    bool FShowBottomLine = true;
    TMenuColors *FMenuColors = nullptr;
    QPointer<TEventChange> FEventChange;
    QPointer<TVLMMenuDesigner> FMenuDesigner;
    bool FShowCaptions = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
};
