#include "VLMDesktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

TOpenTargetHandler &currentHandler()
{
    static TOpenTargetHandler handler;
    return handler;
}

} // namespace

void OpenTarget(const QString &target)
{
    if (const TOpenTargetHandler &h = currentHandler())
        h(target);
    else
        QDesktopServices::openUrl(QUrl(target));
}

TOpenTargetHandler SetOpenTargetHandler(TOpenTargetHandler handler)
{
    TOpenTargetHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
