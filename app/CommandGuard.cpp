#include "CommandGuard.h"

#include "RpxDesktop.h"
#include "fronts/ExceptionText.h"

void RunCommand(TRpxDesktop &desktop, QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        const QString text = CurrentExceptionText();
        try {
            desktop.ShowError(parent, text);
        } catch (...) {
            // Showing the error failed too; there is nothing left to tell.
        }
    }
}
