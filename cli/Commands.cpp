#include "Commands.h"

#include "CliCommon.h"
#include "CommandTable.h"
#include "ExceptionText.h"
#include "ProgramTexts.h"
#include "RpxErrors.h"

namespace {

int ShowHelp(const QString &text)
{
    WriteOut(text.toUtf8() + '\n');
    return ExitOk;
}

int ShowVersion()
{
    WriteOut(VersionText().toUtf8());
    return ExitOk;
}

int UnknownCommand(const QString &name)
{
    WriteErr(QStringLiteral("Unbekannter Befehl: %1").arg(name));
    return ExitError;
}

int RunCommand(const QString &name, const QStringList &arguments)
{
    if (const TCommandSyntax *command = FindCommand(name)) {
        TCommandLine line(*command);
        switch (ParseCommandLine(arguments, line)) {
        case TParsed::Refused:
            return ExitError;
        case TParsed::Help:
            return ShowHelp(CommandHelp(*command));
        case TParsed::Version:
            return ShowVersion();
        case TParsed::Run:
            break;
        }
        return command->Run(line);
    }
    if (name == u"--version")
        return ShowVersion();
    if (name == u"--help" || name == u"-h") {
        // --help COMMAND: that command's help, as help COMMAND shows it.
        if (arguments.size() > 1)
            return RunCommand(QStringLiteral("help"), arguments);
        return ShowHelp(ProgramHelp());
    }
    WriteErr(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(name) + ProgramHelp());
    return ExitError;
}

} // namespace

int RunHelp(const TCommandLine &line)
{
    if (line.Arguments().isEmpty())
        return ShowHelp(ProgramHelp());
    const TCommandSyntax *command = FindCommand(line.Arguments().first());
    if (!command)
        return UnknownCommand(line.Arguments().first());
    return ShowHelp(CommandHelp(*command));
}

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
        WriteErr(CurrentExceptionText(TReader::CommandLine));
        return ExitError;
    }
}
