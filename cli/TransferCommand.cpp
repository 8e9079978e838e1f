#include "CliCommon.h"
#include "Commands.h"
#include "FolderEntries.h"
#include "PlanOutput.h"
#include "PresentEntries.h"
#include "ProgramTexts.h"
#include "RpxErrors.h"
#include "TransferShared.h"
#include "Unit_SQL_Utils.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

struct TTransferArguments
{
    QString Folder;
    QString Database;
    QString BenutzerId;
    bool Yes = false;
    // Inserts the entries the user already has once more, under new ids.
    bool AllowDuplicates = false;
    TRegionalSettings Settings;
    TTransferOptions Options;
    TTransferFormat Format = TTransferFormat::Text;
};

// The arguments of a transfer, checked as far as they can be without the
// database; none after writing the reason to stderr.
std::optional<TTransferArguments> ParseTransferArguments(const QStringList &arguments)
{
    const TCommandSyntax &command = TransferSyntax();
    QCommandLineParser parser;
    if (!ParseArguments(parser, arguments, command))
        return std::nullopt;
    TTransferOptions options;
    TTransferFormat format = TTransferFormat::Text;
    if (!ParseTransferOptions(parser, options, format))
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    if (!QFileInfo(positional[0]).isDir()) {
        WriteErr(NameTheFolderText() + u'\n' + FolderFaultText(positional[0]));
        return std::nullopt;
    }
    const std::optional<TRegionalSettings> settings = ApplyLocaleOption(parser, command);
    if (!settings)
        return std::nullopt;
    return TTransferArguments{positional[0],
                              positional[1],
                              parser.value(QStringLiteral("user")),
                              parser.isSet(QStringLiteral("yes")),
                              parser.isSet(QStringLiteral("allow-duplicates")),
                              *settings,
                              options,
                              format};
}

// What is known before the question: who gets the entries, where, and how
// many of them the user has already.
struct TTransferPlan
{
    QString UserName;
    qsizetype Entries = 0;
    // Counted for the question only; without one, the count under the
    // write lock is the only one.
    std::optional<qsizetype> Present;
};

// A plain transfer, without --skip-existing or --allow-duplicates, is
// guarded against a second transfer.
bool Guarded(const TTransferArguments &args)
{
    return !args.Options.SkipExisting && !args.AllowDuplicates;
}

// A plain transfer of entries the user already has would insert them twice.
// Only rows in the database count; equal entries within the folder do not.
void WriteSecondTransferRefusal(const TTransferArguments &args, const QString &userName,
                                qsizetype present, qsizetype entries)
{
    WriteErr(AlreadyPresentText(present, entries, UserNameText(userName, args.BenutzerId)) + u'\n' +
             SecondTransferAdviceText());
}

// Who gets the entries, where, and how many of them the user has already.
QString TransferFacts(const TTransferArguments &args, const TTransferPlan &plan)
{
    QString facts = QStringLiteral("Benutzer: %1\nDatenbank: %2\n%3")
                        .arg(UserNameText(plan.UserName, args.BenutzerId), args.Database,
                             EntryCountText(plan.Entries));
    if (plan.Present.value_or(0) > 0) {
        facts += u'\n' +
                 AlreadyPresentText(*plan.Present, plan.Entries, UserNameText(plan.UserName)) +
                 u' ' +
                 (args.Options.SkipExisting
                      ? QStringLiteral("Sie werden ausgelassen.")
                      : QStringLiteral("Sie werden noch einmal übertragen, unter neuen IDs."));
    }
    return facts;
}

// {"inserted": N, "skipped": M, "ids": ["PL…", …]} on one line; after a
// stop, "error" holds the message and the ids are those of the rows kept.
QByteArray ReportJson(const TTransferReport &report, const QString &error = QString())
{
    QByteArray out = '{' + ReportJsonMembers(report);
    if (!error.isEmpty()) {
        out += ", \"error\": ";
        AppendJsonString(out, error);
    }
    out += "}\n";
    return out;
}

} // namespace

int RunTransfer(const QStringList &arguments)
{
    const std::optional<TTransferArguments> args = ParseTransferArguments(arguments);
    if (!args)
        return ExitError;
    const TFolderEntries entries =
        ReadFolderEntries(args->Folder, args->Settings, WriteNoteToStderr());

    TSqliteDatabase connection(args->Database);
    const std::optional<QString> userName = KnownUserName(connection, args->BenutzerId);
    if (!userName)
        return ExitError;
    // A trial run changes nothing, so there is nothing to confirm.
    const bool asking = !args->Yes && !args->Options.DryRun;
    TTransferPlan plan{*userName, entries.Count(), std::nullopt};
    TTransferOptions options = args->Options;
    if (asking) {
        // A count that fails stops the command with its error: asking as if
        // nothing were there would invite a second transfer.
        plan.Present = CountPresentEntries(connection, args->BenutzerId, entries);
        if (Guarded(*args) && *plan.Present > 0) {
            WriteSecondTransferRefusal(*args, plan.UserName, *plan.Present, plan.Entries);
            return ExitError;
        }
        switch (AskToTransfer(TransferFacts(*args, plan))) {
        case TAnswer::CannotAsk:
            return ExitError;
        case TAnswer::No:
            return ExitOk;
        case TAnswer::Yes:
            break;
        }
        // What another writer adds while the question waits is found under
        // the write lock, before the first row.
        options.AskedPresent = plan.Present;
    } else {
        options.RefusePresent = Guarded(*args);
    }

    TTransferReport report;
    bool transferred = false;
    try {
        transferred = TransferEntries(entries, args->BenutzerId, connection, options, &report);
    } catch (const EEntriesPresentError &error) {
        WriteSecondTransferRefusal(*args, plan.UserName, error.Present(), error.Total());
        return ExitError;
    } catch (const ETransferGuardError &) {
        // Nothing was written: stdout stays empty, as after any refusal.
        throw;
    } catch (const ERpxError &error) {
        // A stopped row leaves rows behind: the report still says which.
        if (args->Format == TTransferFormat::Json)
            WriteOut(ReportJson(report, error.Message()));
        throw;
    }
    if (!transferred) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    WriteOut(args->Format == TTransferFormat::Json
                 ? ReportJson(report)
                 : ReportText(report.Inserted(), report.Skipped, args->Options).toUtf8());
    return ExitOk;
}
