#include "CliCommon.h"

#include "MonthFiles.h"
#include "ProgramTexts.h"

#include <QFileInfo>
#include <QLocale>

#include <cstdio>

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

QString Usage()
{
    // Laid out as GNU programs lay out --help: the man page is made from it.
    return QStringLiteral(
        "Aufruf: rpx-convert list [--format table|csv|json] [--locale NAME] VERZEICHNIS\n"
        "  oder: rpx-convert users [--format table|csv|json] DATENBANK\n"
        "  oder: rpx-convert transfer [--locale NAME] --user ID [--yes] [--dry-run] "
        "[--skip-existing] [--allow-duplicates] [--backup DATEI] [--format text|json] "
        "VERZEICHNIS DATENBANK\n"
        "\n"
        "Überträgt die Dienstplan-Einträge eines Benutzers aus VLM Rotaplex nach\n"
        "Rotaplex 4, wie es das Programm Rotaplex Konverter tut, ohne Fenster.\n"
        "\n"
        "Befehle:\n"
        "  list      liest alle Monatsdateien (*.rox) eines Benutzerverzeichnisses aus\n"
        "            VLM Rotaplex und gibt die Einträge nach Datum sortiert aus.\n"
        "  users     gibt die Benutzer (Benutzer_ID, Name) einer Rotaplex-4-Datenbank aus.\n"
        "  transfer  überträgt die Einträge eines Benutzerverzeichnisses als Planzeilen\n"
        "            des Benutzers ID in die Rotaplex-4-Datenbank.\n"
        "\n"
        "Optionen:\n"
        "  --user ID        Benutzer_ID des Benutzers, dem die Einträge gehören sollen\n"
        "  --yes            überträgt ohne Rückfrage\n"
        "  --dry-run        transfer: Probelauf. Alles geschieht in einer Transaktion,\n"
        "                   die danach zurückgenommen wird; die Datenbankdatei bleibt\n"
        "                   Byte für Byte unverändert. Ausgabe und Rückgabewert sind die\n"
        "                   einer echten Übertragung.\n"
        "  --skip-existing  transfer: lässt die Einträge aus, die der Benutzer schon hat\n"
        "                   (gleicher Tag, gleiche Zellen). Ein zweiter Lauf fügt nichts\n"
        "                   hinzu, einer nach einem Abbruch ergänzt genau, was fehlt.\n"
        "                   Ohne diese Angabe schreibt transfer nichts, wenn der\n"
        "                   Benutzer schon Einträge davon hat.\n"
        "  --allow-duplicates  transfer: überträgt auch die Einträge noch einmal, die\n"
        "                   der Benutzer schon hat, unter neuen Kennungen.\n"
        "  --backup DATEI   transfer: sichert die Datenbank vorher in die neue DATEI und\n"
        "                   prüft die Sicherung; sie entsteht als DATEI.unvollständig\n"
        "                   und erhält ihren Namen erst, wenn sie vollständig ist.\n"
        "                   Misslingt sie, wird nichts übertragen.\n"
        "  --format FORMAT  Ausgabeformat: table (Vorgabe), csv oder json; bei transfer\n"
        "                   text (Vorgabe) oder json, das {\"inserted\": N, \"skipped\": M,\n"
        "                   \"ids\": [...]} ausgibt\n"
        "  --locale NAME    Regionaleinstellungen dieses Gebietsschemas (z. B. en_US)\n"
        "                   statt der deutschen\n"
        "  -h, --help       zeigt diese Hilfe\n"
        "  --version        zeigt Name und Version des Programms");
}

bool ParseArguments(QCommandLineParser &parser, const QStringList &arguments,
                    qsizetype positionalCount)
{
    if (!parser.parse(arguments)) {
        WriteErr(parser.errorText());
        return false;
    }
    if (parser.positionalArguments().size() != positionalCount) {
        WriteErr(Usage());
        return false;
    }
    return true;
}

std::optional<TOutputFormat> OutputFormat(const QCommandLineParser &parser,
                                          const TCommonOptions &opts)
{
    const QString format = parser.value(opts.Format);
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
                                                       TLocaleOption locale)
{
    QCommandLineParser parser;
    TCommonOptions opts;
    parser.addOption(opts.Format);
    if (locale == TLocaleOption::Accepted)
        parser.addOption(opts.Locale);
    if (!ParseArguments(parser, arguments, 1))
        return std::nullopt;
    const std::optional<TOutputFormat> format = OutputFormat(parser, opts);
    if (!format)
        return std::nullopt;
    return TListingArguments{parser.positionalArguments().first(), *format,
                             locale == TLocaleOption::Accepted ? ApplyLocaleOption(parser, opts)
                                                               : TRegionalSettings()};
}

TRegionalSettings ApplyLocaleOption(const QCommandLineParser &parser, const TCommonOptions &opts)
{
    if (!parser.isSet(opts.Locale))
        return GermanRegionalSettings();
    const QLocale locale(parser.value(opts.Locale));
    QLocale::setDefault(locale);
    return RegionalSettingsFromLocale(locale);
}

TReadingNoteReceiver WriteNoteToStderr(const QString &prefix)
{
    return [prefix](const TReadingNote &note) { WriteErr(prefix + note.Text()); };
}

QString FolderFaultText(const QString &folder)
{
    return QFileInfo::exists(folder) ? NoFolderText(folder) : MissingFolderText(folder);
}

bool CheckUserFolder(const QString &folder)
{
    // The reader lists nothing for a missing folder, which is right for the
    // window; a mistyped folder on the command line is an error.
    if (QFileInfo(folder).isDir())
        return true;
    WriteErr(FolderFaultText(folder));
    return false;
}
