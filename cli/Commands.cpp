#include "Commands.h"

#include "CliCommon.h"
#include "CommandTable.h"
#include "ExceptionText.h"
#include "ProgramTexts.h"
#include "Unit_Func.h"

#include <array>

namespace {

struct TCommand
{
    const TCommandSyntax &Syntax;
    int (*Run)(const QStringList &arguments);
};

const std::array<TCommand, 5> Commands{{
    {ListSyntax(), RunList},
    {UsersSyntax(), RunUsers},
    {TransferSyntax(), RunTransfer},
    {TransferAllSyntax(), RunTransferAll},
    {CheckSyntax(), RunCheck},
}};

// COMMAND --help or -h: the command's own help, whatever else stands on the
// line, unless the line does not parse (then the command says why).
bool AsksForHelp(const TCommandSyntax &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const TOptionRow &option : command.Options)
        parser.addOption(ParserOption(option));
    parser.addOption(HelpOption());
    return parser.parse(arguments) && parser.isSet(HelpOption());
}

int ShowHelp(const QString &text)
{
    WriteOut(text.toUtf8() + '\n');
    return ExitOk;
}

int RunCommand(const QString &name, const QStringList &arguments)
{
    for (const TCommand &command : Commands) {
        if (name != command.Syntax.Name)
            continue;
        if (AsksForHelp(command.Syntax, arguments))
            return ShowHelp(CommandHelp(command.Syntax));
        return command.Run(arguments);
    }
    if (name == u"--version") {
        WriteOut(QStringLiteral("rpx-convert (Rotaplex Konverter) %1\n")
                     .arg(QStringLiteral(RPX_VERSION))
                     .toUtf8());
        return ExitOk;
    }
    if (name == u"--help" || name == u"-h" || name == u"help") {
        // help COMMAND: that command's help.
        if (arguments.size() > 1) {
            const TCommandSyntax *command = FindCommand(arguments.at(1));
            if (!command) {
                WriteErr(QStringLiteral("Unbekannter Befehl: %1").arg(arguments.at(1)));
                return ExitError;
            }
            return ShowHelp(CommandHelp(*command));
        }
        return ShowHelp(ProgramHelp());
    }
    WriteErr(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(name) + ProgramHelp());
    return ExitError;
}

} // namespace

int RunCommandLine(QStringList arguments)
{
    if (arguments.size() < 2) {
        WriteErr(ProgramHelp());
        return ExitError;
    }
    const QString name = arguments.takeAt(1);
    try {
        return RunCommand(name, arguments);
    } catch (...) {
        // Word for word what the window's error box shows, its advice in the
        // command line's words.
        WriteErr(CommandLineWording(CurrentExceptionText()));
        return ExitError;
    }
}
