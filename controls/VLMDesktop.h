#pragma once

// The one way the control library hands an address to the desktop. Tests and
// callers without a desktop replace the handler.

#include <QString>

#include <functional>
#include <type_traits>

// Opens the address; false when nothing could open it.
using TOpenTargetHandler = std::function<bool(const QString &target)>;

// Opens a web or "mailto:" address with the desktop's default handler. False
// when the desktop has nothing to open it with (no browser or mail program
// set up): the caller tells the user, the desktop only writes to stderr.
bool OpenTarget(const QString &target);

// Installs a handler (null restores the desktop's) and returns the previous one.
TOpenTargetHandler SetOpenTargetHandler(TOpenTargetHandler handler);

// Replaces the handler for one scope.
class TOpenTargetOverride
{
public:
    // A handler that returns nothing stands for one that always succeeds.
    template <class Handler>
    explicit TOpenTargetOverride(Handler handler)
        : FPrevious(SetOpenTargetHandler(AlwaysOpens(std::move(handler))))
    {
    }
    ~TOpenTargetOverride() { SetOpenTargetHandler(std::move(FPrevious)); }
    TOpenTargetOverride(const TOpenTargetOverride &) = delete;
    TOpenTargetOverride &operator=(const TOpenTargetOverride &) = delete;

private:
    template <class Handler> static TOpenTargetHandler AlwaysOpens(Handler handler)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Handler &, const QString &>>)
            return [handler = std::move(handler)](const QString &target) mutable {
                handler(target);
                return true;
            };
        else
            return TOpenTargetHandler(std::move(handler));
    }

    TOpenTargetHandler FPrevious;
};
