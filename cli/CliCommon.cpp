#include "CliCommon.h"

#include "MonthFiles.h"
#include "ProgramTexts.h"
#include "RpxErrors.h"
#include "SystemErrorText.h"
#include "Unit_Func.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

// Whether the row takes `value`; the parser has made sure it is not empty.
bool Accepts(const TOptionRow &option, const QString &value)
{
    switch (option.Kind) {
    case TValueKind::Choice:
        return option.Choices.split(u'|').contains(value);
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

} // namespace

TParsed ParseCommandLine(const QStringList &arguments, TCommandLine &line)
{
    const TCommandSyntax &command = line.Command();
    QCommandLineParser parser;
    // "-Erika" is one unknown option, not five.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const TOptionRow &option : command.Options)
        parser.addOption(
            QCommandLineOption(option.Name.toString(), QString(), option.ValueName.toString()));
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    if (!parser.parse(arguments)) {
        const QString hint = DashedNameHint(arguments, parser.unknownOptionNames());
        return Refuse(command,
                      hint.isEmpty() ? parser.errorText() : parser.errorText() + u'\n' + hint);
    }
    // --help and --version answer whatever else stands on the line.
    if (parser.isSet(HelpOption))
        return TParsed::Help;
    if (parser.isSet(VersionOption))
        return TParsed::Version;

    const QStringList given = parser.optionNames();
    for (const TOptionRow &option : command.Options) {
        const QString name = option.Name.toString();
        const qsizetype times = given.count(name);
        if (times == 0)
            continue;
        // The parser would silently keep the last value, and take a flag
        // twice as once.
        if (times > 1)
            return Refuse(
                command,
                QStringLiteral("Die Option --%1 darf nur einmal angegeben werden.").arg(name));
        if (!option.TakesValue()) {
            line.Set(option, QString());
            continue;
        }
        const QString value = parser.value(name);
        if (value.isEmpty())
            return Refuse(command, QStringLiteral("Die Option --%1 braucht einen Wert (%2).")
                                       .arg(name, option.ValueName));
        if (!Accepts(option, value))
            return Refuse(command, option.WhenRefused.toString().arg(value));
        line.Set(option, value);
    }
    for (const TOptionRow &option : command.Options) {
        if (!option.Excludes.isEmpty() && given.contains(option.Name.toString()) &&
            given.contains(option.Excludes.toString()))
            return Refuse(command,
                          QStringLiteral("Die Optionen --%1 und --%2 schließen einander aus.")
                              .arg(option.Excludes, option.Name));
    }
    for (const TOptionRow &option : command.Options) {
        if (!option.Required || given.contains(option.Name.toString()))
            continue;
        return Refuse(
            command,
            option.WhenMissing.isEmpty()
                ? QStringLiteral("Die Option --%1 %2 fehlt.").arg(option.Name, option.ValueName)
                : option.WhenMissing.toString());
    }
    const QStringList positional = parser.positionalArguments();
    const qsizetype wanted = std::count_if(command.Arguments.begin(), command.Arguments.end(),
                                           [](const TArgumentRow &a) { return !a.Optional; });
    if (positional.size() < wanted)
        return Refuse(command, QStringLiteral("Das Argument %1 fehlt.")
                                   .arg(command.Arguments[size_t(positional.size())].Name));
    if (positional.size() > qsizetype(command.Arguments.size()))
        return Refuse(command, QStringLiteral("Ein Argument zu viel: „%1“.")
                                   .arg(positional.at(qsizetype(command.Arguments.size()))));
    line.SetArguments(positional);
    return TParsed::Run;
}

TOutputFormat OutputFormat(const TCommandLine &line, const TOptionRow &format)
{
    const QString value = line.Value(format);
    if (value == u"csv")
        return TOutputFormat::Csv;
    if (value == u"json")
        return TOutputFormat::Json;
    return TOutputFormat::Table;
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
