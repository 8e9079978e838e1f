/*
 * Turns the command table into bash source and puts it into a completion script in place of a
 * marker line. One walk over the commands collects words and pairs of pattern and word; these are
 * then written as variables and as functions that look a word up with `case`. The script's own
 * logic can thus ask for a command's options, for the kind of an option's value or for the kind of
 * an argument by its position. The keys built here and the `case` expressions given to
 * CaseFunction must keep the same form, or the lookups find nothing.
 */
#include "BashCompletion.h"

#include "CommandTable.h"
#include "Commands.h"
#include "HelpLayout.h"
#include "LocaleNames.h"

#include <QStringList>

namespace {

// A word as bash reads it between single quotes.
QString Quoted(const QString &word)
{
    // Nothing can be escaped between single quotes, so each quote ends the string, adds an escaped
    // quote and opens the string again: it's becomes 'it'\''s'.
    return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString OptionWord(const TOptionRow &option)
{
    return QStringLiteral("--") + option.Name.toString();
}

// What the completion offers for a value of that kind; empty for none.
QString ValueKind(const TOptionRow &option)
{
    // Choices are offered as words with spaces between them: text|json gives "choice text json". A
    // switch has no value and free text nothing to offer, so both end in the empty string.
    switch (option.Kind) {
    case TValueKind::Choice:
        return QStringLiteral("choice ") + ChoiceWords(option).replace(u'|', u' ');
    case TValueKind::File:
        return QStringLiteral("file");
    case TValueKind::UserId:
        return QStringLiteral("user");
    case TValueKind::Locale:
        return QStringLiteral("locale");
    case TValueKind::Switch:
    case TValueKind::Text:
        break;
    }
    return QString();
}

QString ArgumentKind(TArgumentKind kind)
{
    switch (kind) {
    case TArgumentKind::UserFolder:
    case TArgumentKind::DataFolder:
        return QStringLiteral("folder");
    case TArgumentKind::Database:
        return QStringLiteral("database");
    case TArgumentKind::Command:
        return QStringLiteral("command");
    }
    return QString();
}

// A bash function that prints the word of the first pattern `key` fits.
QString CaseFunction(const QString &name, const QString &comment, const QString &key,
                     const QList<QPair<QString, QString>> &cases)
{
    QString text =
        comment + name + QStringLiteral("()\n{\n    case ") + key + QStringLiteral(" in\n");
    // Both places are filled by one call of arg(), so a percent sign in the pattern or the word is
    // not read as a place marker. The %s stays as it is for bash's printf.
    for (const auto &[pattern, word] : cases)
        text += QStringLiteral("        %1) printf '%s' %2 ;;\n").arg(pattern, Quoted(word));
    text += QStringLiteral("    esac\n}\n\n");
    return text;
}

// Collects everything first and writes afterwards, since each command adds to several of the
// variables and functions.
QString TableText()
{
    QStringList commands;
    QStringList helped;
    QStringList valued;
    QList<QPair<QString, QString>> options;
    QList<QPair<QString, QString>> values;
    QList<QPair<QString, QString>> arguments;
    for (const TCommandSyntax &command : AllCommands()) {
        const QString name = command.Name.toString();
        commands << name;
        // The help command is recognised by the function it runs, not by its name, so renaming it
        // in the table changes nothing here.
        if (command.Run != RunHelp)
            helped << name;
        QStringList words;
        for (const TOptionRow &option : command.Options) {
            words << OptionWord(option);
            // This list is shared by all commands, so an option that several of them have is
            // entered once.
            if (option.TakesValue() && !valued.contains(OptionWord(option)))
                valued << OptionWord(option);
            const QString kind = ValueKind(option);
            // An option without a kind gets no pattern; the bash function then prints nothing for
            // it.
            if (!kind.isEmpty())
                values.append({name + u':' + OptionWord(option), kind});
        }
        // Added by hand because the parser accepts --help for each command without a row in the
        // table.
        words << QStringLiteral("--help");
        options.append({name, words.join(u' ')});
        // The position is part of the key: the second argument of a command NAME is found under
        // "NAME:1".
        for (qsizetype i = 0; i < qsizetype(command.Arguments.size()); ++i)
            arguments.append({name + u':' + QString::number(i),
                              ArgumentKind(command.Arguments[size_t(i)].Kind)});
    }
    QString text = QStringLiteral("# Made from rpx-convert's command table when it is built.\n");
    // The words are joined by spaces into one string, so a word must not contain a space itself.
    text += QStringLiteral("_rpx_convert_commands=%1\n").arg(Quoted(commands.join(u' ')));
    text += QStringLiteral("# The commands whose help `help COMMAND` shows.\n");
    text += QStringLiteral("_rpx_convert_helped=%1\n").arg(Quoted(helped.join(u' ')));
    text += QStringLiteral("# Options that take a value.\n");
    text += QStringLiteral("_rpx_convert_valued=%1\n").arg(Quoted(valued.join(u' ')));
    text += QStringLiteral("# The locale names --locale takes.\n");
    text +=
        QStringLiteral("_rpx_convert_locales=%1\n").arg(Quoted(OfferedLocaleNames().join(u' ')));
    text += CaseFunction(QStringLiteral("_rpx_convert_options"),
                         QStringLiteral("# The options of command $1.\n"), QStringLiteral("$1"),
                         options);
    text += CaseFunction(QStringLiteral("_rpx_convert_value_kind"),
                         QStringLiteral("# What the value of option $2 of command $1 is: "
                                        "\"choice WORD...\", file, user or locale.\n"),
                         QStringLiteral("$1:$2"), values);
    text += CaseFunction(QStringLiteral("_rpx_convert_argument_kind"),
                         QStringLiteral("# What the Nth ($2, from 0) argument of command $1 "
                                        "names: folder, database or command.\n"),
                         QStringLiteral("$1:$2"), arguments);
    return text;
}

} // namespace

QString BashCompletion(const QString &skeleton)
{
    QString script = skeleton;
    // The marker is matched together with its line break, so the whole line goes. A skeleton
    // without exactly this line comes back unchanged, without the table.
    script.replace(QStringLiteral("# @RPX_COMMAND_TABLE@\n"), TableText());
    return script;
}
