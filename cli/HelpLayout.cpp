#include "HelpLayout.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

const QString HelpSpelling = QStringLiteral("-h, --help");

QString Spelling(const TOptionRow &option)
{
    QString text = QStringLiteral("--") + option.Name.toString();
    if (!option.ValueName.isEmpty())
        text += u' ' + option.ValueName.toString();
    return text;
}

// Lines of help are wrapped at this width, as a terminal of 80 columns
// shows them without wrapping them itself.
constexpr qsizetype LineWidth = 79;

// The text broken into lines of at most `width` characters, between words;
// a "\n" in it always starts a new line.
QStringList Wrapped(const QString &text, qsizetype width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines;
}

// One entry of an option list: the spelling, then the text beside it, its
// further lines under its first.
QString OptionLines(const QString &spelling, const QString &text, qsizetype column)
{
    const qsizetype indent = 2 + column + 2;
    QString out = QStringLiteral("  ") + spelling.leftJustified(column) + QStringLiteral("  ");
    bool first = true;
    for (const QString &line : Wrapped(text, LineWidth - indent)) {
        if (!first)
            out += QString(indent, u' ');
        out += line + u'\n';
        first = false;
    }
    return out;
}

// A text of more lines, each indented by `indent` blanks but the first.
QString Indented(QStringView text, qsizetype indent)
{
    QString out;
    bool first = true;
    for (const QStringView line : text.split(u'\n')) {
        if (!first)
            out += u'\n' + QString(indent, u' ');
        out += line;
        first = false;
    }
    return out;
}

// One option as the program's --help describes it: with the commands that
// take it in front, when not all of them do.
struct TProgramOption
{
    QString Spelling;
    QStringList Commands;
    QStringView Text;
};

QString Described(const TProgramOption &option)
{
    if (option.Commands.size() == qsizetype(AllCommands().size()))
        return option.Text.toString();
    return option.Commands.join(QStringLiteral(", ")) + QStringLiteral(": ") +
           option.Text.toString();
}

} // namespace

QString ChoiceWords(const TOptionRow &option)
{
    QStringList words;
    for (const TChoice &choice : option.Choices)
        words << choice.Word.toString();
    return words.join(u'|');
}

QString UsageLine(const TCommandSyntax &command)
{
    QString line = QStringLiteral("rpx-convert ") + command.Name.toString();
    for (const TOptionRow &option : command.Options) {
        QString word = QStringLiteral("--") + option.Name.toString();
        if (option.TakesValue())
            word +=
                u' ' + (option.Choices.empty() ? option.ValueName.toString() : ChoiceWords(option));
        line += option.Required ? u' ' + word : QStringLiteral(" [") + word + u']';
    }
    for (const TArgumentRow &argument : command.Arguments)
        line += argument.Optional ? QStringLiteral(" [") + argument.Name.toString() + u']'
                                  : u' ' + argument.Name.toString();
    return line;
}

QString CommandHelp(const TCommandSyntax &command)
{
    QString text = QStringLiteral("Aufruf: ") + UsageLine(command) + QStringLiteral("\n\n");
    text += command.Summary.left(1).toString().toUpper() + command.Summary.mid(1).toString() +
            QStringLiteral("\n\nOptionen:\n");
    qsizetype column = HelpSpelling.size();
    for (const TOptionRow &option : command.Options)
        column = std::max(column, Spelling(option).size());
    for (const TOptionRow &option : command.Options)
        text += OptionLines(Spelling(option), option.Text.toString(), column);
    text += OptionLines(HelpSpelling, QStringLiteral("zeigt diese Hilfe"), column);
    return text;
}

namespace {

QString LaidOutProgramHelp()
{
    QString text;
    bool first = true;
    for (const TCommandSyntax &command : AllCommands()) {
        text += (first ? QStringLiteral("Aufruf: ") : QStringLiteral("  oder: ")) +
                UsageLine(command) + u'\n';
        first = false;
    }
    text +=
        QStringLiteral("\n"
                       "Überträgt die Dienstplan-Einträge eines Benutzers aus VLM Rotaplex nach\n"
                       "Rotaplex 4, wie es das Programm Rotaplex Konverter tut, ohne Fenster.\n"
                       "\n"
                       "Befehle:\n");
    qsizetype nameColumn = 0;
    for (const TCommandSyntax &command : AllCommands())
        nameColumn = std::max(nameColumn, command.Name.size());
    for (const TCommandSyntax &command : AllCommands())
        text += QStringLiteral("  ") + command.Name.toString().leftJustified(nameColumn) +
                QStringLiteral("  ") + Indented(command.Summary, 2 + nameColumn + 2) + u'\n';

    // Each option once, with its text; an option whose text differs between
    // commands gets one entry per text, each naming its commands.
    QList<TProgramOption> options;
    for (const TCommandSyntax &command : AllCommands()) {
        for (const TOptionRow &option : command.Options) {
            const QString spelling = Spelling(option);
            const QString commandName = command.Name.toString();
            qsizetype after = -1; // the last entry of the same option
            bool merged = false;
            for (qsizetype i = 0; i < options.size() && !merged; ++i) {
                if (options[i].Spelling != spelling)
                    continue;
                if (options[i].Text == option.Text) {
                    options[i].Commands << commandName;
                    merged = true;
                }
                after = i;
            }
            if (!merged)
                options.insert(after < 0 ? options.size() : after + 1,
                               {spelling, {commandName}, option.Text});
        }
    }
    qsizetype column = QStringLiteral("--version").size();
    for (const TProgramOption &option : options)
        column = std::max(column, option.Spelling.size());
    text += QStringLiteral("\nOptionen:\n");
    QString previous;
    for (const TProgramOption &option : options) {
        // A second text of the same option continues its entry.
        text += OptionLines(option.Spelling == previous ? QString() : option.Spelling,
                            Described(option), column);
        previous = option.Spelling;
    }
    text += OptionLines(
        HelpSpelling, QStringLiteral("zeigt diese Hilfe; nach einem Befehl dessen Hilfe"), column);
    text += OptionLines(QStringLiteral("--version"),
                        QStringLiteral("zeigt Name und Version des Programms"), column);
    return text;
}

} // namespace

QString ProgramHelp()
{
    // Laid out once: an unknown command shows it too, and a script (or the
    // fuzzer) may call one often.
    static const QString text = LaidOutProgramHelp();
    return text;
}

QString VersionText()
{
    return QStringLiteral("rpx-convert (Rotaplex Konverter) %1\n").arg(QStringLiteral(RPX_VERSION));
}

QString ArgumentErrorText(const TCommandSyntax &command, const QString &reason)
{
    return reason + QStringLiteral("\nAufruf: ") + UsageLine(command) +
           QStringLiteral("\nrpx-convert ") + command.Name.toString() +
           QStringLiteral(" --help zeigt alle Optionen.");
}
