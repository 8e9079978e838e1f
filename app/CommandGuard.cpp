#include "CommandGuard.h"

#include "RpxDesktop.h"
#include "RpxErrors.h"
#include "Unit_Func.h"

#include <exception>
#include <new>

QString CurrentErrorText()
{
    try {
        throw;
    } catch (const ERpxError &error) {
        return error.Message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

void RunCommand(TRpxDesktop &desktop, QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        const QString text = ErrorDisplayText(CurrentErrorText());
        try {
            desktop.ShowError(parent, text);
        } catch (...) {
            // Showing the error failed too; there is nothing left to tell.
        }
    }
}
