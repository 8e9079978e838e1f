#include "Commands.h"

#include "CliCommon.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "HelpLayout.h"
#include "JsonOutcome.h"
#include "fronts/ExceptionText.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <algorithm>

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

// Whether `word` is an option of the command that takes the next word as its
// value, as the parser reads it whatever that word looks like.
bool TakesNextWord(const TCommandSyntax &command, const QString &word)
{
    if (!word.startsWith(QStringLiteral("--")) || word.contains(u'='))
        return false;
    const QStringView name = QStringView(word).sliced(2);
    return std::any_of(command.Options.begin(), command.Options.end(),
                       [name](const TOptionRow &o) { return o.Name == name && o.TakesValue(); });
}

// Whether the words ask for --format json, before the parser has read them.
// The value of another option ("--user --format=json") asks for nothing: the
// run would report in words, so its refusal does too.
bool AsksForJson(const TCommandSyntax &command, const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (word == u"--")
            break;
        if (word == u"--format=json" ||
            (word == u"--format" && i + 1 < arguments.size() && arguments[i + 1] == u"json"))
            return true;
        if (TakesNextWord(command, word))
            ++i;
    }
    return false;
}

int RunCommand(const QString &name, const QStringList &arguments)
{
    if (const TCommandSyntax *command = FindCommand(name)) {
        TCommandLine line(*command);
        QStringList refusal;
        // A command whose every outcome is one JSON object says so with its
        // line too, when the parser refuses it.
        const bool json = command->JsonOutcome && AsksForJson(*command, arguments);
        if (json)
            SetErrTap([&refusal](const QString &text) { refusal << text; });
        const TParsed parsed = ParseCommandLine(arguments, line);
        SetErrTap({});
        switch (parsed) {
        case TParsed::Refused:
            if (json) {
                QByteArray out = "{";
                AppendJsonError(out, {QStringLiteral("usage"), refusal.join(u'\n')});
                WriteOut(out + "}\n");
            }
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
