#include "CliCommon.h"
#include "Commands.h"
#include "PlanOutput.h"
#include "ProgramTexts.h"
#include "Unit_SQL_Utils.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// A line from stdin without its line break; empty at the end of input.
QString ReadAnswer()
{
    QByteArray line;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += char(c);
    return QString::fromLocal8Bit(line).trimmed();
}

bool Confirmed()
{
    // The window's question, with the terminal's line breaks.
    const QString question =
        TransferConfirmationText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs((question + QStringLiteral(" [j/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString answer = ReadAnswer().toLower();
    return answer == u"j" || answer == u"ja" || answer == u"y" || answer == u"yes";
}

// How transfer reports: the program's message and counts, or one JSON object.
enum class TTransferFormat
{
    Text,
    Json,
};

struct TTransferArguments
{
    QString Folder;
    QString Database;
    QString BenutzerId;
    bool Yes = false;
    TRegionalSettings Settings;
    TTransferOptions Options;
    TTransferFormat Format = TTransferFormat::Text;
};

std::optional<TTransferFormat> TransferFormat(const QString &name)
{
    if (name == u"text")
        return TTransferFormat::Text;
    if (name == u"json")
        return TTransferFormat::Json;
    WriteErr(QStringLiteral("Unbekanntes Ausgabeformat: %1").arg(name));
    return std::nullopt;
}

// The backup's file is checked before anything is read; the backup itself
// refuses again, should the file appear meanwhile.
bool BackupFileUsable(const QString &fileName)
{
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()) {
        WriteErr(BackupFailedText(fileName) + u'\n' + BackupFileExistsText());
        return false;
    }
    return true;
}

// The arguments of a transfer, checked as far as they can be without the
// database; none after writing the reason to stderr.
std::optional<TTransferArguments> ParseTransferArguments(const QStringList &arguments)
{
    const TCommandSpec &spec = TransferSpec();
    QCommandLineParser parser;
    if (!ParseArguments(parser, arguments, spec))
        return std::nullopt;
    const std::optional<TTransferFormat> output =
        TransferFormat(parser.value(QStringLiteral("format")));
    if (!output)
        return std::nullopt;
    TTransferOptions options;
    options.DryRun = parser.isSet(QStringLiteral("dry-run"));
    options.SkipExisting = parser.isSet(QStringLiteral("skip-existing"));
    options.BackupFile = parser.value(QStringLiteral("backup"));
    if (!options.BackupFile.isEmpty() && !BackupFileUsable(options.BackupFile))
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    if (!QFileInfo(positional[0]).isDir()) {
        WriteErr(NameTheFolderText() + u'\n' + FolderFaultText(positional[0]));
        return std::nullopt;
    }
    const std::optional<TRegionalSettings> settings = ApplyLocaleOption(parser, spec);
    if (!settings)
        return std::nullopt;
    return TTransferArguments{positional[0],
                              positional[1],
                              parser.value(QStringLiteral("user")),
                              parser.isSet(QStringLiteral("yes")),
                              *settings,
                              options,
                              *output};
}

// The window only ever offers the ids of tab_benutzer; a mistyped id here
// would give rows to nobody.
bool UserKnown(TSqliteDatabase &connection, const QString &benutzerId)
{
    const QList<TBenutzer> users = ReadUsers(connection);
    if (std::any_of(users.cbegin(), users.cend(),
                    [&benutzerId](const TBenutzer &u) { return u.BenutzerID == benutzerId; }))
        return true;
    WriteErr(
        QStringLiteral("Der Benutzer „%1“ ist in der Datenbank nicht vorhanden.").arg(benutzerId));
    return false;
}

enum class TAnswer
{
    Yes,
    No,
    CannotAsk,
};

TAnswer AskToTransfer(qsizetype entryCount)
{
    if (!isatty(STDIN_FILENO)) {
        WriteErr(QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                "bestätigen Sie sie mit --yes."));
        return TAnswer::CannotAsk;
    }
    WriteErr(EntryCountText(entryCount));
    return Confirmed() ? TAnswer::Yes : TAnswer::No;
}

QByteArray ReportText(const TTransferReport &report, const TTransferOptions &options)
{
    // A real run says what it has always said; the options add their lines.
    QString text = options.DryRun
                       ? QStringLiteral("Probelauf: Die Datenbank wurde nicht verändert.\n"
                                        "Zeilen, die eingefügt würden: %1\n")
                             .arg(report.Inserted())
                       : TransferDoneText() +
                             QStringLiteral("\nEingefügte Zeilen: %1\n").arg(report.Inserted());
    if (options.SkipExisting)
        text += QStringLiteral("Schon vorhandene Einträge übersprungen: %1\n").arg(report.Skipped);
    if (!options.BackupFile.isEmpty())
        text += QStringLiteral("Sicherung: %1\n").arg(options.BackupFile);
    return text.toUtf8();
}

// {"inserted": N, "skipped": M, "ids": ["PL…", …]} on one line.
QByteArray ReportJson(const TTransferReport &report)
{
    QByteArray out = "{\"inserted\": " + QByteArray::number(report.Inserted()) +
                     ", \"skipped\": " + QByteArray::number(report.Skipped) + ", \"ids\": [";
    for (qsizetype i = 0; i < report.Ids.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, report.Ids[i]);
    }
    out += "]}\n";
    return out;
}

} // namespace

int RunTransfer(const QStringList &arguments)
{
    const std::optional<TTransferArguments> args = ParseTransferArguments(arguments);
    if (!args)
        return ExitError;
    const QList<TPlanRow> rows = ListFolder(args->Folder, args->Settings);

    TSqliteDatabase connection(args->Database);
    if (!UserKnown(connection, args->BenutzerId))
        return ExitError;
    // A trial run changes nothing, so there is nothing to confirm.
    if (!args->Yes && !args->Options.DryRun) {
        switch (AskToTransfer(rows.size())) {
        case TAnswer::CannotAsk:
            return ExitError;
        case TAnswer::No:
            return ExitOk;
        case TAnswer::Yes:
            break;
        }
    }

    TTransferReport report;
    if (!TransferEntries(rows, args->BenutzerId, connection, args->Options, &report)) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    WriteOut(args->Format == TTransferFormat::Json ? ReportJson(report)
                                                   : ReportText(report, args->Options));
    return ExitOk;
}
