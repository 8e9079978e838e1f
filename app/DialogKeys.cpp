#include "DialogKeys.h"

#include <QAccessible>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {

// Qt presses a focused button on Enter only when it may become the default
// (autoDefault); a dialog that must have no default button turns that off
// for all of its buttons, and Enter on them then did nothing.
class TEnterPressesButton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (modifiers != Qt::NoModifier || !button || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

class TCurrentItemReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the focus event itself, so that the entry follows the list.
            QPointer<QListWidget> list = qobject_cast<QListWidget *>(watched);
            QMetaObject::invokeMethod(
                this,
                [list] {
                    if (!list || !list->hasFocus() || list->currentRow() < 0)
                        return;
                    QAccessibleEvent focus(list.data(), QAccessible::Focus);
                    focus.setChild(list->currentRow());
                    QAccessible::updateAccessibility(&focus);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void ReportCurrentItemOnFocus(QListWidget &list)
{
    list.installEventFilter(new TCurrentItemReporter(&list));
}

void PressFocusedButtonsOnEnter(QDialog &dialog)
{
    auto *filter = new TEnterPressesButton(&dialog);
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        button->installEventFilter(filter);
}
