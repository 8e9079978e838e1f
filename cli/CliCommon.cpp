#include "CliCommon.h"

#include "CommandLine.h"
#include "HelpLayout.h"
#include "LocaleNames.h"
#include "Unit_Func.h"
#include "monthfile/ReadingNote.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"
#include "texts/SystemErrorText.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <sys/stat.h>

void WriteOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

namespace {

std::function<void(const QString &)> &ErrTap()
{
    static std::function<void(const QString &)> tap;
    return tap;
}

} // namespace

void WriteErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    if (ErrTap())
        ErrTap()(text);
}

void SetErrTap(std::function<void(const QString &)> tap)
{
    ErrTap() = std::move(tap);
}

namespace {

TParsed Refuse(const TCommandSyntax &command, const QString &reason)
{
    WriteErr(ArgumentErrorText(command, reason));
    return TParsed::Refused;
}

// The word of the line that gave the parser an unknown option `name`.
QString WordOfOption(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (word == u"--")
            break;
        QString bare = word;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (word.startsWith(u'-') && bare.section(u'=', 0, 0) == name)
            return word;
    }
    return QString();
}

// Follows the parser's refusal of an unknown option when the word may be a
// name beginning with "-": one dash only, or a name that is there.
QString DashedNameHint(const QStringList &arguments, const QStringList &unknown)
{
    for (const QString &name : unknown) {
        const QString word = WordOfOption(arguments, name);
        if (word.isEmpty() || (word.startsWith(QStringLiteral("--")) && !QFileInfo::exists(word)))
            continue;
        return QStringLiteral("Beginnt ein Verzeichnis- oder Dateiname mit „-“, schreiben Sie -- "
                              "vor die Namen: -- %1")
            .arg(word);
    }
    return QString();
}

// The longest option name a slip is looked for in, with room for the slip.
constexpr qsizetype LongestGuessed = 40;

// The edits (a letter added, dropped, changed, or two swapped) between two
// names, each shorter than LongestGuessed.
qsizetype EditDistance(QStringView a, QStringView b)
{
    // Three rows of the table: two back for a swap of neighbours.
    std::array<qsizetype, LongestGuessed + 1> before{}, previous{}, current{};
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const size_t at = size_t(j);
            const qsizetype changed = a[i - 1] == b[j - 1] ? 0 : 1;
            current[at] =
                std::min({previous[at] + 1, current[at - 1] + 1, previous[at - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[at] = std::min(current[at], before[at - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[size_t(b.size())];
}

// The command's option nearest to the unknown `name`: one it begins, or one
// a slip of a letter or two away; empty when none is near enough to guess.
QString NearestOption(const TCommandSyntax &command, const QString &name)
{
    QList<QStringView> known{u"help", u"version"};
    for (const TOptionRow &option : command.Options)
        known << option.Name;
    QStringView nearest;
    qsizetype best = std::max<qsizetype>(1, std::min<qsizetype>(2, (name.size() - 1) / 2));
    for (const QStringView option : known) {
        if (name.size() >= 3 && option.startsWith(name))
            return option.toString();
        // A name longer or shorter by more than `best` letters is further away.
        if (std::abs(option.size() - name.size()) > best || name.size() >= LongestGuessed ||
            option.size() >= LongestGuessed)
            continue;
        if (const qsizetype distance = EditDistance(name, option); distance <= best) {
            best = distance - 1;
            nearest = option;
        }
    }
    return nearest.toString();
}

// The parser's refusal of unknown options in the words of the line: the
// option with the dashes it was typed with, and the nearest known one.
QString UnknownOptionsText(const TCommandSyntax &command, const QStringList &arguments,
                           const QStringList &unknown)
{
    QStringList lines;
    for (const QString &name : unknown) {
        const QString word = WordOfOption(arguments, name).section(u'=', 0, 0);
        QString line = QStringLiteral("Unbekannte Option „%1“.")
                           .arg(word.isEmpty() ? QStringLiteral("--") + name : word);
        if (const QString nearest = NearestOption(command, name); !nearest.isEmpty())
            line += QStringLiteral(" Meinten Sie „--%1“?").arg(nearest);
        lines << line;
    }
    const QString hint = DashedNameHint(arguments, unknown);
    if (!hint.isEmpty())
        lines << hint;
    return lines.join(u'\n');
}

// The first option of the line that takes no value but is given one
// ("--yes=1"); empty when there is none. The parser's own words name neither
// the option's kind nor what to do.
QString SwitchGivenAValue(const TCommandSyntax &command, const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (word == u"--")
            break;
        if (!word.startsWith(u'-') || !word.contains(u'='))
            continue;
        QString name = word.section(u'=', 0, 0);
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        const bool isSwitch =
            name == u"help" || name == u"version" ||
            std::any_of(command.Options.begin(), command.Options.end(),
                        [&name](const TOptionRow &o) { return o.Name == name && !o.TakesValue(); });
        if (isSwitch)
            return QStringLiteral("--") + name;
    }
    return QString();
}

// Whether the row takes `value`; the parser has made sure it is not empty.
bool Accepts(const TOptionRow &option, const QString &value)
{
    switch (option.Kind) {
    case TValueKind::Choice:
        return option.FindChoice(value) != nullptr;
    case TValueKind::Locale:
        return KnownLocaleName(value);
    case TValueKind::Switch:
    case TValueKind::Text:
    case TValueKind::File:
    case TValueKind::UserId:
        break;
    }
    return true;
}

const QCommandLineOption HelpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption VersionOption(QStringLiteral("version"));

void AddOptions(QCommandLineParser &parser, const TCommandSyntax &command)
{
    // "-Erika" is one unknown option, not five.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const TOptionRow &option : command.Options)
        parser.addOption(
            QCommandLineOption(option.Name.toString(), QString(), option.ValueName.toString()));
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
}

// Why the parser took the line for no line of the command.
QString ParserRefusal(const TCommandSyntax &command, const QStringList &arguments,
                      const QCommandLineParser &parser)
{
    if (!parser.unknownOptionNames().isEmpty())
        return UnknownOptionsText(command, arguments, parser.unknownOptionNames());
    if (const QString option = SwitchGivenAValue(command, arguments); !option.isEmpty())
        return QStringLiteral("%1 nimmt keinen Wert.").arg(option);
    return parser.errorText();
}

// Sets the values of the options `given` in `line`, up to the first that is
// given twice, without a value or with one its row refuses: then the refusal.
std::optional<QString> TakeOptionValues(const TCommandSyntax &command,
                                        const QCommandLineParser &parser, const QStringList &given,
                                        TCommandLine &line)
{
    for (const TOptionRow &option : command.Options) {
        const QString name = option.Name.toString();
        const qsizetype times = given.count(name);
        if (times == 0)
            continue;
        // The parser would silently keep the last value, and take a flag
        // twice as once.
        if (times > 1)
            return QStringLiteral("Die Option --%1 darf nur einmal angegeben werden.").arg(name);
        if (!option.TakesValue()) {
            line.Set(option, QString());
            continue;
        }
        const QString value = parser.value(name);
        if (value.isEmpty())
            return QStringLiteral("Die Option --%1 braucht einen Wert (%2).")
                .arg(name, option.ValueName);
        if (!Accepts(option, value))
            return option.WhenRefused.toString().arg(value);
        line.Set(option, value);
    }
    return std::nullopt;
}

// The refusal of two options `given` that exclude each other, or of a
// required option missing.
std::optional<QString> OptionsTogetherRefusal(const TCommandSyntax &command,
                                              const QStringList &given)
{
    for (const TOptionRow &option : command.Options) {
        if (!option.Excludes.isEmpty() && given.contains(option.Name.toString()) &&
            given.contains(option.Excludes.toString()))
            return QStringLiteral("Die Optionen --%1 und --%2 schließen einander aus.")
                .arg(option.Excludes, option.Name);
    }
    for (const TOptionRow &option : command.Options) {
        if (!option.Required || given.contains(option.Name.toString()))
            continue;
        return option.WhenMissing.isEmpty()
                   ? QStringLiteral("Die Option --%1 %2 fehlt.").arg(option.Name, option.ValueName)
                   : option.WhenMissing.toString();
    }
    return std::nullopt;
}

// The refusal of an argument missing or one too many.
std::optional<QString> ArgumentsRefusal(const TCommandSyntax &command,
                                        const QStringList &positional)
{
    const qsizetype wanted = std::count_if(command.Arguments.begin(), command.Arguments.end(),
                                           [](const TArgumentRow &a) { return !a.Optional; });
    if (positional.size() < wanted)
        return QStringLiteral("Das Argument %1 fehlt.")
            .arg(command.Arguments[size_t(positional.size())].Name);
    if (positional.size() > qsizetype(command.Arguments.size()))
        return QStringLiteral("Ein Argument zu viel: „%1“.")
            .arg(positional.at(qsizetype(command.Arguments.size())));
    return std::nullopt;
}

} // namespace

TParsed ParseCommandLine(const QStringList &arguments, TCommandLine &line)
{
    const TCommandSyntax &command = line.Command();
    QCommandLineParser parser;
    AddOptions(parser, command);
    if (!parser.parse(arguments))
        return Refuse(command, ParserRefusal(command, arguments, parser));
    // --help and --version answer whatever else stands on the line.
    if (parser.isSet(HelpOption))
        return TParsed::Help;
    if (parser.isSet(VersionOption))
        return TParsed::Version;

    const QStringList given = parser.optionNames();
    const QStringList positional = parser.positionalArguments();
    std::optional<QString> refusal = TakeOptionValues(command, parser, given, line);
    if (!refusal)
        refusal = OptionsTogetherRefusal(command, given);
    if (!refusal)
        refusal = ArgumentsRefusal(command, positional);
    if (refusal)
        return Refuse(command, *refusal);
    line.SetArguments(positional);
    return TParsed::Run;
}

TRegionalSettings RegionalSettings(const TCommandLine &line)
{
    if (!line.IsSet(LocaleOption))
        return GermanRegionalSettings();
    const QLocale locale(line.Value(LocaleOption));
    QLocale::setDefault(locale);
    return RegionalSettingsFromLocale(locale);
}

TReadingNoteReceiver WriteNoteToStderr(const QString &prefix)
{
    return [prefix](const TReadingNote &note) { WriteErr(prefix + note.Text()); };
}

QString FolderFaultText(const QString &folder)
{
    // A folder below one the user may not enter is there, but cannot be
    // told from a missing one by its name alone.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return MissingFolderText(folder);
        // Worded as the reader's error for a folder it cannot list.
        return ErrorDisplayText(FolderReadErrorText(folder, SystemErrorText(error)));
    }
    return S_ISDIR(info.st_mode) ? QString() : NoFolderText(folder);
}

bool CheckUserFolder(const QString &folder)
{
    // The reader lists nothing for a missing folder, which is right for the
    // window; a mistyped folder on the command line is an error.
    const QString fault = FolderFaultText(folder);
    if (fault.isEmpty())
        return true;
    WriteErr(fault);
    return false;
}

QString CommandLineText(const ERpxError &error)
{
    return error.MessageFor(TReader::CommandLine);
}
