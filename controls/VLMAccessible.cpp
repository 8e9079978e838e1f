#include "VLMAccessible.h"

#include "VLMChildWidgetsAccessible.h"
#include "VLMDsgListView.h"
#include "VLMHoverLabel.h"
#include "VLMListViewAccessible.h"
#include "VLMToolBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>

namespace {

// A link label: role Link, its caption as the name, the address it opens as
// the description, and a Press action that clicks it. The click runs from
// the event loop, as a button's does, so an action asked for from outside
// never waits on what the click opens.
class TLinkLabelAccessible : public QAccessibleWidget
{
public:
    explicit TLinkLabelAccessible(TVLMClickLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    TVLMClickLabel *Label() const { return static_cast<TVLMClickLabel *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (!Label()->accessibleName().isEmpty())
                return Label()->accessibleName();
            return Label()->text();
        case QAccessible::Description:
            if (!Label()->accessibleDescription().isEmpty())
                return Label()->accessibleDescription();
            if (!Label()->Target().isEmpty())
                return Label()->Target();
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        names += QAccessibleWidget::actionNames();
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!Label()->isEnabled())
            return;
        QPointer<TVLMClickLabel> label = Label();
        QMetaObject::invokeMethod(
            label,
            [label] {
                if (label)
                    label->Click();
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// The toolbar shows its buttons and nothing else: neither the hidden button
// for items that do not fit nor the separators, which have nothing to say.
bool IsToolBarItem(const QWidget *item)
{
    return !item->isHidden() && qstrcmp(item->metaObject()->className(), "QToolBarSeparator") != 0;
}

} // namespace

QAccessibleInterface *VLMAccessibleFactory(const QString &className, QObject *object)
{
    // Qt asks for each class of the object from the most derived up, so a
    // link label of any kind is answered at TVLMClickLabel.
    if (className == QLatin1String("TVLMDsgListView")) {
        if (auto *view = qobject_cast<TVLMDsgListView *>(object))
            return new TVLMListViewAccessible(view);
    } else if (className == QLatin1String("TVLMClickLabel")) {
        if (auto *label = qobject_cast<TVLMClickLabel *>(object))
            return new TLinkLabelAccessible(label);
    } else if (className == QLatin1String("TVLMToolBar")) {
        if (auto *toolBar = qobject_cast<TVLMToolBar *>(object))
            return new TVLMChildWidgetsAccessible(toolBar, QAccessible::ToolBar, IsToolBarItem);
    }
    return nullptr;
}

void VLMInstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(VLMAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
