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

bool OpenTarget(const QString &target)
{
    if (const TOpenTargetHandler &h = currentHandler())
        return h(target);
    // As the shell would: "www.velmora.de" is a web address, "mailto:..." a mail.
    return QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

TOpenTargetHandler SetOpenTargetHandler(TOpenTargetHandler handler)
{
    TOpenTargetHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
