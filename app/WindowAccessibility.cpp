#include "WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSizeGrip>
#include <QStatusBar>

namespace {

class TStatusBarAccessible : public QAccessibleWidget
{
public:
    explicit TStatusBarAccessible(QStatusBar *bar) : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
    }

    int childCount() const override { return int(Parts().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> parts = Parts();
        if (index < 0 || index >= parts.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(parts.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(Parts().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> Parts() const
    {
        QList<QWidget *> parts;
        for (QObject *object : widget()->children()) {
            auto *part = qobject_cast<QWidget *>(object);
            if (!part || part->isWindow() || qobject_cast<QSizeGrip *>(part))
                continue;
            parts.append(part);
        }
        return parts;
    }
};

QAccessibleInterface *WindowAccessibleFactory(const QString &className, QObject *object)
{
    // Only the status bar itself: a subclass keeps what Qt gives it.
    if (className == QLatin1String("QStatusBar") &&
        object->metaObject() == &QStatusBar::staticMetaObject)
        return new TStatusBarAccessible(static_cast<QStatusBar *>(object));
    return nullptr;
}

} // namespace

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
