#pragma once

#include <QAccessibleWidget>
#include <QList>

class QWidget;

// A container that a screen reader sees as the list of its child widgets,
// in the order of its children: those that `listed` admits. Qt's own
// containers also report their decorations (a size grip, a separator, a
// hidden overflow button), which have nothing to say.
class TVLMChildWidgetsAccessible : public QAccessibleWidget
{
public:
    using TListed = bool (*)(const QWidget *child);

    TVLMChildWidgetsAccessible(QWidget *widget, QAccessible::Role role, TListed listed);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QWidget *> Listed() const;

    TListed FListed;
};
