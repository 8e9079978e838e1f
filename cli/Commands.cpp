#include "Commands.h"

#include "CliCommon.h"
#include "ExceptionText.h"

#include <array>

namespace {

struct TCommand
{
    const char16_t *Name;
    int (*Run)(const QStringList &arguments);
};

constexpr std::array<TCommand, 3> Commands{{
    {u"list", RunList},
    {u"users", RunUsers},
    {u"transfer", RunTransfer},
}};

int RunCommand(const QString &name, const QStringList &arguments)
{
    for (const TCommand &command : Commands) {
        if (name == QStringView(command.Name))
            return command.Run(arguments);
    }
    if (name == u"--version") {
        WriteOut(QStringLiteral("rpx-convert (Rotaplex Konverter) %1\n")
                     .arg(QStringLiteral(RPX_VERSION))
                     .toUtf8());
        return ExitOk;
    }
    if (name == u"--help" || name == u"-h" || name == u"help") {
        WriteOut(Usage().toUtf8() + '\n');
        return ExitOk;
    }
    WriteErr(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(name) + Usage());
    return ExitError;
}

} // namespace

int RunCommandLine(QStringList arguments)
{
    if (arguments.size() < 2) {
        WriteErr(Usage());
        return ExitError;
    }
    const QString name = arguments.takeAt(1);
    try {
        return RunCommand(name, arguments);
    } catch (...) {
        // Word for word what the window's error box shows.
        WriteErr(CurrentExceptionText());
        return ExitError;
    }
}
