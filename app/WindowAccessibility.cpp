#include "WindowAccessibility.h"

#include "VLMChildWidgetsAccessible.h"

#include <QAccessible>
#include <QSizeGrip>
#include <QStatusBar>

namespace {

// The status bar's parts, without the size grip, which has nothing to say.
bool IsStatusBarPart(const QWidget *part)
{
    return qobject_cast<const QSizeGrip *>(part) == nullptr;
}

QAccessibleInterface *WindowAccessibleFactory(const QString &className, QObject *object)
{
    // Only the status bar itself: a subclass keeps what Qt gives it.
    if (className == QLatin1String("QStatusBar") &&
        object->metaObject() == &QStatusBar::staticMetaObject)
        return new TVLMChildWidgetsAccessible(static_cast<QStatusBar *>(object),
                                              QAccessible::StatusBar, IsStatusBarPart);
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
