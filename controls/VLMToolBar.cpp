/*
 * Draws a toolbar, its buttons and its separators from a private colour set instead of the widget
 * style. When an action is added, actionEvent passes its widget to adoptWidget, which installs the
 * toolbar as event filter; eventFilter then takes over the paint events of buttons and separators.
 * Colours arrive by another path: SetMenuDesigner registers a holder with a designer, whose
 * notifications reach DesignerChanged and are copied into FMenuColors. The painters read only that
 * copy, so the bar can still paint once the designer is gone.
 */
#include "VLMToolBar.h"

#include "VLMAccessible.h"
#include "VLMDsgPainters.h"
#include "VLMToolBarPainters.h"

#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

bool isSeparatorWidget(const QWidget *w)
{
    // Qt keeps the separator class private, so there is no type to cast to and the class name has
    // to serve.
    return qstrcmp(w->metaObject()->className(), "QToolBarSeparator") == 0;
}

} // namespace

TVLMToolBar::TVLMToolBar(QWidget *parent) : QToolBar(parent)
{
    VLMInstallAccessibility();
    setMovable(false);
    setFloatable(false);
    setContentsMargins(0, 0, 0, 0);
    if (layout()) {
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->setSpacing(0);
    }
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    FFont = QApplication::font("QMenu");
    // Must exist before SetDefaultColors, which writes through this pointer.
    FMenuColors = new TMenuColors(this);
    SetDefaultColors();
}

TVLMToolBar::~TVLMToolBar()
{
    // Unregister while the designer lives, so that it never holds a holder
    // whose toolbar is gone.
    unbind();
}

void TVLMToolBar::SetShowTopLine(bool value)
{
    if (FShowTopLine == value)
        return;
    FShowTopLine = value;
    update();
}

void TVLMToolBar::SetShowBottomLine(bool value)
{
    if (FShowBottomLine == value)
        return;
    FShowBottomLine = value;
    update();
}

void TVLMToolBar::SetShowCaptions(bool value)
{
    FShowCaptions = value;
    setToolButtonStyle(value ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    update();
}

void TVLMToolBar::SetButtonWidth(int value)
{
    FButtonWidth = value;
    // The toolbar's own overflow button is also a direct QToolButton child. It has no default
    // action from actions(), so the test below leaves its size alone.
    for (QToolButton *b : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (actions().contains(b->defaultAction()))
            b->setFixedSize(FButtonWidth, FButtonHeight);
}

void TVLMToolBar::SetButtonHeight(int value)
{
    FButtonHeight = value;
    // SetButtonWidth applies both stored dimensions, so passing the unchanged width resizes the
    // existing buttons to the new height.
    SetButtonWidth(FButtonWidth);
}

void TVLMToolBar::SetDefaultColors()
{
    // The blue scheme with a lighter bar and frame of its own.
    FMenuColors->SetLineColor(0x00C6C7C6);
    FMenuColors->SetItemFontColor(0x006E1500);
    FMenuColors->SetItemHintColor(0x004F4D4C);
    FMenuColors->SetItemFontDisabled(0x008D8D8D);
    FMenuColors->SetItemHoverColor1(0x00E8FDFF);
    FMenuColors->SetItemHoverColor2(0x0095E3FF);
    FMenuColors->SetItemHoverColor3(0x004CD8FF);
    FMenuColors->SetItemHoverColor4(0x009DE6FF);
    FMenuColors->SetItemHoverFrame(0x0089BBCE);
    FMenuColors->SetItemDownColor1(0x0072B1FB);
    FMenuColors->SetItemDownColor2(0x004085EC);
    FMenuColors->SetItemDownColor3(0x000B5AE1);
    FMenuColors->SetItemDownColor4(0x004C9FFC);
    FMenuColors->SetItemDownFrame(0x0044657A);
    FMenuColors->SetToolBarBackColor(0x00FFDBBF);
    FMenuColors->SetToolBarFrame(0x00DEAE6A);
    update();
}

void TVLMToolBar::ApplyDesignerColors(const TMenuColors *colors)
{
    if (!colors)
        return;
    // ItemHintColor is not in the list and keeps its value. A further colour read by the painters
    // has to be added here, or it would not follow the designer.
    for (TMenuColors::Index i :
         {TMenuColors::mcLineColor, TMenuColors::mcItemFontColor, TMenuColors::mcItemFontDisabled,
          TMenuColors::mcItemHoverColor1, TMenuColors::mcItemHoverColor2,
          TMenuColors::mcItemHoverColor3, TMenuColors::mcItemHoverColor4,
          TMenuColors::mcItemHoverFrame, TMenuColors::mcItemDownColor1,
          TMenuColors::mcItemDownColor2, TMenuColors::mcItemDownColor3,
          TMenuColors::mcItemDownColor4, TMenuColors::mcItemDownFrame,
          TMenuColors::mcToolBarBackColor, TMenuColors::mcToolBarFrame})
        FMenuColors->SetColor(i, colors->Color(i));
    update();
}

void TVLMToolBar::DesignerChanged(QObject *sender)
{
    if (auto *designer = qobject_cast<TVLMMenuDesigner *>(sender))
        ApplyDesignerColors(designer->MenuColors());
}

void TVLMToolBar::unbind()
{
    if (TEventChange *holder = FEventChange.data()) {
        // Cleared first, so a holder that outlives this call can no longer reach the toolbar.
        holder->OnChange = nullptr;
        // FMenuDesigner turns null by itself when the designer is destroyed, hence the test before
        // asking it about the holder.
        if (FMenuDesigner && FMenuDesigner->HasChangeEvent(holder))
            FMenuDesigner->DeleteChangeEvent(holder);
        else if (!holder->Designer())
            delete holder; // never registered: still ours
    }
    FEventChange = nullptr;
}

void TVLMToolBar::SetMenuDesigner(TVLMMenuDesigner *designer)
{
    if (designer && designer == FMenuDesigner && FEventChange &&
        designer->HasChangeEvent(FEventChange)) {
        // Bound to this designer already: one registration is enough.
        ApplyDesignerColors(designer->MenuColors());
        return;
    }
    // Has to run before FMenuDesigner changes, because unbind needs the old designer to remove the
    // holder from it.
    unbind();
    FMenuDesigner = designer;
    if (!designer)
        return;
    auto *holder = new TEventChange;
    holder->SetOnChange(this, [this](QObject *sender) { DesignerChanged(sender); });
    FEventChange = holder;
    designer->AddChangeEvent(holder);
    ApplyDesignerColors(designer->MenuColors());
}

void TVLMToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintToolBarBackground(painter, rect(), width(), height(), FMenuColors, FShowTopLine,
                           FShowBottomLine);
}

void TVLMToolBar::adoptWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    if (isSeparatorWidget(widget)) {
        widget->setFixedWidth(SeparatorWidth);
    } else if (auto *button = qobject_cast<QToolButton *>(widget)) {
        button->setAutoRaise(true);
        button->setFixedSize(FButtonWidth, FButtonHeight);
        // Tab reaches every command, as it reaches the other controls; a
        // click does not take the focus from where the user works.
        button->setFocusPolicy(Qt::TabFocus);
    }
}

void TVLMToolBar::actionEvent(QActionEvent *event)
{
    // The base class creates the widget for a new action here; before this call widgetForAction
    // would find none.
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        adoptWidget(widgetForAction(event->action()));
}

void TVLMToolBar::paintButton(QToolButton *button)
{
    QPainter painter(button);
    TToolButtonState state;
    state.Hot = button->underMouse() && button->isEnabled();
    state.Pressed = button->isDown();
    state.Disabled = !button->isEnabled();
    QImage image;
    if (!button->icon().isNull()) {
        const QSize size = iconSize();
        // The normal picture is requested even for a disabled button, since PaintToolButton does
        // the greying itself. The ratio 1.0 keeps image pixels equal to iconSize units.
        image = button->icon().pixmap(size, 1.0, QIcon::Normal).toImage();
        // QIcon does not enlarge a small picture, so it is placed at the top left of a full-size
        // canvas. With a 16 pixel iconSize and a 12 pixel picture on a 23 pixel button, the
        // painter starts the canvas at 11 - 8 = 3, and the picture covers columns 3 to 14.
        if (image.size() != size) {
            QImage sized(size, QImage::Format_ARGB32);
            sized.fill(Qt::transparent);
            QPainter ip(&sized);
            ip.drawImage(QPoint(0, 0), image);
            image = sized;
        }
    }
    PaintToolButton(painter, button->rect(), FMenuColors, state, image, button->text(),
                    FShowCaptions, FFont);
    // The dotted mark the other controls show, inside the button's frame; a
    // bar without the focus looks as it always did.
    if (button->hasFocus())
        PaintFocusRect(painter, button->rect().adjusted(2, 2, -2, -2),
                       ColorToRGB(FMenuColors->ItemFontColor()));
}

bool TVLMToolBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->parentWidget() == this) {
        // Enter presses a focused button as Space does.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter on the number pad carries KeypadModifier, which must not count as a modifier;
            // Ctrl+Enter still passes through.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            auto *button = qobject_cast<QToolButton *>(widget);
            if (button && button->isEnabled() && modifiers == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                button->click();
                // Consumed, so the key does not travel on to a parent such as a dialog with a
                // default button.
                return true;
            }
        }
        if (event->type() == QEvent::Paint) {
            if (auto *button = qobject_cast<QToolButton *>(widget)) {
                paintButton(button);
                // Stops the button's own paintEvent, which would otherwise draw over this face.
                return true;
            }
            if (isSeparatorWidget(widget)) {
                QPainter painter(widget);
                PaintToolSeparator(painter, widget->rect(), FMenuColors);
                return true;
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}
