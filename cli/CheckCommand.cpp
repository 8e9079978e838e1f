#include "CliCommon.h"
#include "Commands.h"
#include "FolderEntries.h"
#include "PlanOutput.h"
#include "PresentEntries.h"
#include "ProgramTexts.h"
#include "TransferShared.h"
#include "Unit_SQL_Utils.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <optional>

namespace {

struct TCheckArguments
{
    QString Folder;
    QString Database;
    QString BenutzerId;
    TRegionalSettings Settings;
    TTransferFormat Format = TTransferFormat::Text;
};

std::optional<TCheckArguments> ParseCheckArguments(const QStringList &arguments)
{
    const TCommandSyntax &command = CheckSyntax();
    QCommandLineParser parser;
    if (!ParseArguments(parser, arguments, command))
        return std::nullopt;
    const std::optional<TTransferFormat> output =
        TransferFormat(parser.value(QStringLiteral("format")));
    if (!output)
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    if (!CheckUserFolder(positional[0]))
        return std::nullopt;
    const std::optional<TRegionalSettings> settings = ApplyLocaleOption(parser, command);
    if (!settings)
        return std::nullopt;
    return TCheckArguments{positional[0], positional[1], parser.value(QStringLiteral("user")),
                           *settings, *output};
}

// "03.05.2016 Früh": an entry as the check names it.
QString EntryText(const TPlanCells &entries, const TPlannedEntry &entry)
{
    return GermanDate(entry.Datum) + u' ' + entries.Cell(entry.Row, TPlanEntry::Schicht).toString();
}

QString CheckText(const TPlanCells &entries, const TEntryComparison &comparison,
                  const QString &user)
{
    QString text = QStringLiteral("%1 hat %2 von %3 Einträgen.\n")
                       .arg(user)
                       .arg(comparison.Present)
                       .arg(entries.Count());
    for (const TPlannedEntry &entry : comparison.Missing)
        text += QStringLiteral("Fehlt: %1\n").arg(EntryText(entries, entry));
    for (const TEntryComparison::TDoubled &doubled : comparison.Doubled)
        text += QStringLiteral("Öfter vorhanden als im Verzeichnis: %1 (%2 mehr)\n")
                    .arg(EntryText(entries, doubled.Entry))
                    .arg(doubled.Surplus);
    if (comparison.Missing.isEmpty() && comparison.Doubled.isEmpty())
        text += QStringLiteral("Jeder Eintrag steht so oft in der Datenbank wie im Verzeichnis.\n");
    return text;
}

void AppendEntryJson(QByteArray &out, const TPlanCells &entries, const TPlannedEntry &entry)
{
    out += "{\"date\": ";
    AppendJsonString(out, GermanDate(entry.Datum));
    out += ", \"shift\": ";
    AppendJsonString(out, entries.Cell(entry.Row, TPlanEntry::Schicht));
}

// {"entries": N, "present": M, "missing": [{"date": …, "shift": …}, …],
//  "doubled": [{"date": …, "shift": …, "surplus": K}, …]} on one line.
QByteArray CheckJson(const TPlanCells &entries, const TEntryComparison &comparison)
{
    QByteArray out = "{\"entries\": " + QByteArray::number(entries.Count()) +
                     ", \"present\": " + QByteArray::number(comparison.Present) +
                     ", \"missing\": [";
    for (qsizetype i = 0; i < comparison.Missing.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendEntryJson(out, entries, comparison.Missing[i]);
        out += '}';
    }
    out += "], \"doubled\": [";
    for (qsizetype i = 0; i < comparison.Doubled.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendEntryJson(out, entries, comparison.Doubled[i].Entry);
        out += ", \"surplus\": " + QByteArray::number(comparison.Doubled[i].Surplus) + '}';
    }
    out += "]}\n";
    return out;
}

} // namespace

int RunCheck(const QStringList &arguments)
{
    const std::optional<TCheckArguments> args = ParseCheckArguments(arguments);
    if (!args)
        return ExitError;
    const TFolderEntries entries =
        ReadFolderEntries(args->Folder, args->Settings, WriteNoteToStderr());
    // Every entry of nothing is present: a mistyped folder would pass.
    if (entries.Count() == 0) {
        WriteErr(NothingToCheckText(args->Folder));
        return ExitError;
    }
    // A check writes nothing, and SQLite sees to it.
    TSqliteDatabase connection(args->Database, TSqliteDatabase::TOpenMode::ReadOnly);
    const std::optional<QString> name = KnownUserName(connection, args->BenutzerId);
    if (!name)
        return ExitError;
    const TEntryComparison comparison = CompareWithPlanRows(connection, args->BenutzerId, entries);
    WriteOut(args->Format == TTransferFormat::Json
                 ? CheckJson(entries, comparison)
                 : CheckText(entries, comparison, UserNameText(*name, args->BenutzerId)).toUtf8());
    return comparison.Missing.isEmpty() && comparison.Doubled.isEmpty() ? ExitOk : ExitCheckFailed;
}
