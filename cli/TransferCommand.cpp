#include "CliCommon.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "Commands.h"
#include "JsonOutcome.h"
#include "PlanOutput.h"
#include "ProofJson.h"
#include "ReportJson.h"
#include "TerminalQuestion.h"
#include "TextReport.h"
#include "TransferArguments.h"
#include "TransferRefusals.h"
#include "Unit_SQL_Utils.h"
#include "UserLookup.h"
#include "monthfile/FolderEntries.h"
#include "present/PresentEntries.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"
#include "transfer/PlanTransfer.h"
#include "transfer/TransferProof.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// What is known before the question: who gets the entries, where, and how
// many of them the user has already.
struct TTransferPlan
{
    QString UserName;
    qsizetype Entries = 0;
    // Counted for the question only; without one, the count under the
    // write lock is the only one.
    std::optional<qsizetype> Present = {};
};

// The refusal of entries the user has already, when the transfer is guarded.
// Only rows in the database count; equal entries within the folder do not.
bool RefusedForPresentEntries(const TTransferArguments &args, const QString &benutzerId,
                              const QString &userName, qsizetype present, qsizetype entries,
                              TJsonOutcome &outcome)
{
    return present > 0 &&
           RefusedAsSecondTransfer(
               args, {AlreadyPresentText(present, entries, UserNameText(userName, benutzerId))},
               outcome);
}

// Who gets the entries, where, and how many of them the user has already.
QString TransferFacts(const TTransferArguments &args, const QString &benutzerId,
                      const TTransferPlan &plan)
{
    QString facts = QStringLiteral("Benutzer: %1\nDatenbank: %2\n%3")
                        .arg(UserNameText(plan.UserName, benutzerId), args.Database,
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

QByteArray FailureJson(const TPlannedTransfer &planned, const TJsonError &error)
{
    QByteArray out = "{";
    AppendReportMembers(out, TTransferReport());
    out += ", ";
    AppendPlannedJson(out, planned);
    out += ", ";
    AppendJsonError(out, error);
    out += "}\n";
    return out;
}

// Asks about the entries the user has, or sets the guard where nobody is
// asked: what the write checks again under the lock. An exit status when
// the command ends here.
std::optional<int> AskAboutPresent(const TTransferArguments &args, TSqliteDatabase &connection,
                                   const QString &benutzerId, const TFolderEntries &entries,
                                   TTransferPlan &plan, TPlannedTransfer &planned,
                                   TTransferOptions &options, TJsonOutcome &outcome)
{
    if (!args.Asking()) {
        options.RefusePresent = args.Guarded();
        return std::nullopt;
    }
    // A count that fails stops the command with its error: asking as if
    // nothing were there would invite a second transfer.
    plan.Present = CountPresentEntries(connection, benutzerId, entries);
    planned.Present = plan.Present;
    if (RefusedForPresentEntries(args, benutzerId, plan.UserName, *plan.Present, plan.Entries,
                                 outcome))
        return ExitError;
    if (const std::optional<int> refused =
            RefusedAtTheQuestion(TransferFacts(args, benutzerId, plan), outcome))
        return *refused;
    // What another writer adds while the question waits is found under
    // the write lock, before the first row.
    options.AskedPresent = plan.Present;
    return std::nullopt;
}

// Writes the entries into `report`; an exit status when the write was
// refused or wrote nothing.
std::optional<int> WriteEntries(const TTransferArguments &args, TSqliteDatabase &connection,
                                const QString &benutzerId, const TFolderEntries &entries,
                                const TTransferPlan &plan, const TTransferOptions &options,
                                TPlannedTransfer &planned, TTransferReport &report,
                                TJsonOutcome &outcome)
{
    bool transferred = false;
    try {
        transferred = TransferEntries(entries, benutzerId, connection, options, &report);
    } catch (const EEntriesPresentError &error) {
        planned.Present = error.Present();
        RefusedForPresentEntries(args, benutzerId, plan.UserName, error.Present(), error.Total(),
                                 outcome);
        return ExitError;
    } catch (const ETransferGuardError &) {
        // Nothing was written: stdout stays empty, as after any refusal.
        throw;
    } catch (const ERpxError &error) {
        // A stopped row leaves rows behind: the report still says which.
        if (args.Format == TTransferFormat::Json)
            outcome.Write(ReportJson(report, std::nullopt,
                                     TJsonError{CurrentJsonError().Kind, CommandLineText(error)}));
        throw;
    }
    if (!transferred) {
        outcome.Refuse(QStringLiteral("transfer-failed"), TransferFailedText());
        return ExitTransferFailed;
    }
    return std::nullopt;
}

// What the run did, and, after a real one, its proof.
int ReportTransfer(const TTransferArguments &args, TSqliteDatabase &connection,
                   const QString &benutzerId, const TFolderEntries &entries,
                   const TTransferPlan &plan, const TTransferReport &report, TJsonOutcome &outcome)
{
    if (args.Options.DryRun) {
        outcome.Write(args.Format == TTransferFormat::Json
                          ? ReportJson(report)
                          : ReportText(report.Inserted(), report.Skipped, args.Options).toUtf8());
        return ExitOk;
    }
    // The proof: every listed entry in the user's rows now, as check finds it.
    const QList<TUserProof> proof{
        ProveTransfer(connection, benutzerId, entries, report.ProofFrom())};
    outcome.Write(args.Format == TTransferFormat::Json
                      ? WithProofJson(ReportJson(report), proof)
                      : (ReportText(report.Inserted(), report.Skipped, args.Options) +
                         InsertedForUserText(report.Inserted(), report.Skipped,
                                             UserNameText(plan.UserName, benutzerId)) +
                         u' ' + ProofText(proof.first()).replace(u'\n', u' ') + u'\n')
                            .toUtf8());
    return ProofHolds(proof, args.AllowDuplicates) ? ExitOk : ExitCheckFailed;
}

int Transfer(const TCommandLine &line, TPlannedTransfer &planned, TJsonOutcome &outcome)
{
    const std::optional<TTransferArguments> args = ParseTransferArguments(line, outcome);
    if (!args)
        return ExitError;
    if (!QFileInfo(args->Source).isDir()) {
        outcome.Refuse(QStringLiteral("folder"),
                       NameTheFolderText() + u'\n' + FolderFaultText(args->Source));
        return ExitError;
    }
    const QString benutzerId = line.Value(UserOption);
    const TFolderEntries entries =
        ReadFolderEntries(args->Source, args->Settings, WriteNoteToStderr());
    planned.Entries = entries.Count();
    planned.DuplicatedMonths = entries.DuplicatedMonths();
    // Every entry of such a month would be written twice; a trial run says
    // so as the real run would.
    if (RefusedForDuplicatedMonths(*args, entries.DuplicatedMonths(), outcome))
        return ExitError;

    TSqliteDatabase connection(args->Database);
    const std::optional<QString> userName = KnownUserName(connection, benutzerId, outcome);
    if (!userName)
        return ExitError;
    TTransferPlan plan{*userName, entries.Count(), std::nullopt};
    TTransferOptions options = args->Options;
    if (const std::optional<int> ended = AskAboutPresent(*args, connection, benutzerId, entries,
                                                         plan, planned, options, outcome))
        return *ended;
    TTransferReport report;
    if (const std::optional<int> ended = WriteEntries(*args, connection, benutzerId, entries, plan,
                                                      options, planned, report, outcome))
        return *ended;
    return ReportTransfer(*args, connection, benutzerId, entries, plan, report, outcome);
}

} // namespace

int RunTransfer(const TCommandLine &line)
{
    TPlannedTransfer planned{line.Arguments().at(0), line.Arguments().at(1),
                             line.Value(UserOption)};
    return RunWithJsonOutcome(
        line.Chosen<TReportFormat>(TransferFormatOption) == TReportFormat::Json,
        [&planned](const TJsonError &error) { return FailureJson(planned, error); },
        [&](TJsonOutcome &outcome) { return Transfer(line, planned, outcome); });
}
