#include "CliCommon.h"

#include "MonthFiles.h"
#include "ProgramTexts.h"
#include "SystemErrorText.h"
#include "Unit_Func.h"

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

void WriteErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

namespace {

const QString LocaleName = QStringLiteral("locale");

bool Refuse(const TCommandSyntax &command, const QString &reason)
{
    WriteErr(ArgumentErrorText(command, reason));
    return false;
}

} // namespace

bool ParseArguments(QCommandLineParser &parser, const QStringList &arguments,
                    const TCommandSyntax &command)
{
    for (const TOptionRow &option : command.Options)
        parser.addOption(ParserOption(option));
    parser.addOption(HelpOption());
    if (!parser.parse(arguments)) {
        WriteErr(parser.errorText());
        return false;
    }
    const QStringList given = parser.optionNames();
    for (const TOptionRow &option : command.Options) {
        const QString name = option.Name.toString();
        if (option.ValueName.isEmpty() || !given.contains(name))
            continue;
        // The parser would silently keep the last value.
        if (given.count(name) > 1)
            return Refuse(
                command,
                QStringLiteral("Die Option --%1 darf nur einmal angegeben werden.").arg(name));
        if (parser.value(name).isEmpty())
            return Refuse(command, QStringLiteral("Die Option --%1 braucht einen Wert (%2).")
                                       .arg(name, option.ValueName));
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
    const qsizetype wanted = qsizetype(command.Arguments.size());
    if (positional.size() < wanted)
        return Refuse(command, QStringLiteral("Das Argument %1 fehlt.")
                                   .arg(command.Arguments[size_t(positional.size())]));
    if (positional.size() > wanted)
        return Refuse(command,
                      QStringLiteral("Ein Argument zu viel: „%1“.").arg(positional.at(wanted)));
    return true;
}

std::optional<TOutputFormat> OutputFormat(const QCommandLineParser &parser)
{
    const QString format = parser.value(QStringLiteral("format"));
    if (format == u"table")
        return TOutputFormat::Table;
    if (format == u"csv")
        return TOutputFormat::Csv;
    if (format == u"json")
        return TOutputFormat::Json;
    WriteErr(QStringLiteral("Unbekanntes Ausgabeformat: %1").arg(format));
    return std::nullopt;
}

std::optional<TListingArguments> ParseListingArguments(const QStringList &arguments,
                                                       const TCommandSyntax &command)
{
    QCommandLineParser parser;
    if (!ParseArguments(parser, arguments, command))
        return std::nullopt;
    const std::optional<TOutputFormat> format = OutputFormat(parser);
    if (!format)
        return std::nullopt;
    TListingArguments args{parser.positionalArguments().first(), *format, TRegionalSettings()};
    if (std::any_of(command.Options.begin(), command.Options.end(),
                    [](const TOptionRow &o) { return o.Name == LocaleName; })) {
        const std::optional<TRegionalSettings> settings = ApplyLocaleOption(parser, command);
        if (!settings)
            return std::nullopt;
        args.Settings = *settings;
    }
    return args;
}

bool KnownLocaleName(const QString &name)
{
    if (QLocale(name).language() != QLocale::C)
        return true;
    // "C", "POSIX", "C.UTF-8", "POSIX@euro": the C locale by its own names.
    const QString base = name.section(u'.', 0, 0).section(u'@', 0, 0);
    return base == u"C" || base == u"POSIX";
}

std::optional<TRegionalSettings> ApplyLocaleOption(const QCommandLineParser &parser,
                                                   const TCommandSyntax &command)
{
    if (!parser.isSet(LocaleName))
        return GermanRegionalSettings();
    const QString name = parser.value(LocaleName);
    if (!KnownLocaleName(name)) {
        Refuse(command, QStringLiteral("Das Gebietsschema „%1“ ist unbekannt; --locale nimmt "
                                       "Namen wie de_DE oder en_US.")
                            .arg(name));
        return std::nullopt;
    }
    const QLocale locale(name);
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
