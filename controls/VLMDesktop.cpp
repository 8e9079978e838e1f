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
        // As the shell would: "www.velmora.de" is a web address, "mailto:..." a mail.
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

TOpenTargetHandler SetOpenTargetHandler(TOpenTargetHandler handler)
{
    TOpenTargetHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
