/*
 * Presents a container's child widgets to accessibility clients through one filtered list. The
 * count, the child at an index and the index of a child all come from Listed, which is rebuilt on
 * each call, so the three agree as long as the widgets stay unchanged.
 */
#include "VLMChildWidgetsAccessible.h"

#include <QWidget>

TVLMChildWidgetsAccessible::TVLMChildWidgetsAccessible(QWidget *widget, QAccessible::Role role,
                                                       TListed listed)
    : QAccessibleWidget(widget, role), FListed(listed)
{
}

int TVLMChildWidgetsAccessible::childCount() const
{
    return int(Listed().size());
}

QAccessibleInterface *TVLMChildWidgetsAccessible::child(int index) const
{
    const QList<QWidget *> listed = Listed();
    if (index < 0 || index >= listed.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(listed.at(index));
}

int TVLMChildWidgetsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // The cast gives null for an object that is no widget; null is never listed, so the result is
    // -1.
    return int(Listed().indexOf(qobject_cast<QWidget *>(child->object())));
}

QList<QWidget *> TVLMChildWidgetsAccessible::Listed() const
{
    QList<QWidget *> listed;
    for (QObject *object : widget()->children()) {
        auto *part = qobject_cast<QWidget *>(object);
        // Dialogs and other windows are left out even when parented here, before the filter is
        // asked.
        if (part && !part->isWindow() && FListed(part))
            listed.append(part);
    }
    return listed;
}
