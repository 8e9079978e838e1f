#pragma once

// The one way the control library hands an address to the desktop. Tests and
// callers without a desktop replace the handler.

#include <QString>

#include <functional>

using TOpenTargetHandler = std::function<void(const QString &target)>;

// Opens a web or "mailto:" address with the desktop's default handler; the
// outcome is not reported.
void OpenTarget(const QString &target);

// Installs a handler (null restores the desktop's) and returns the previous one.
TOpenTargetHandler SetOpenTargetHandler(TOpenTargetHandler handler);

// Replaces the handler for one scope.
class TOpenTargetOverride
{
public:
    explicit TOpenTargetOverride(TOpenTargetHandler handler)
        : FPrevious(SetOpenTargetHandler(std::move(handler)))
    {
    }
    ~TOpenTargetOverride() { SetOpenTargetHandler(std::move(FPrevious)); }
    TOpenTargetOverride(const TOpenTargetOverride &) = delete;
    TOpenTargetOverride &operator=(const TOpenTargetOverride &) = delete;

private:
    TOpenTargetHandler FPrevious;
};
