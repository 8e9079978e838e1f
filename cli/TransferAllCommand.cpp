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
#include "household/FolderMap.h"
#include "household/HouseholdFolders.h"
#include "household/HouseholdTransfer.h"
#include "household/PairingTexts.h"
#include "monthfile/MonthFileSystem.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"
#include "transfer/TransferGuard.h"

#include <QFileInfo>

#include <optional>

#include <unistd.h>

namespace {

// The options transfer-all shares with transfer, and its map.
struct TTransferAllArguments : TTransferArguments
{
    QString MapFile;
};

std::optional<TTransferAllArguments> ParseTransferAllArguments(const TCommandLine &line,
                                                               TJsonOutcome &outcome)
{
    const std::optional<TTransferArguments> shared = ParseTransferArguments(line, outcome);
    if (!shared)
        return std::nullopt;
    if (!QFileInfo(shared->Source).isDir()) {
        outcome.Refuse(QStringLiteral("folder"), FolderFaultText(shared->Source));
        return std::nullopt;
    }
    // A data folder that cannot be listed is named before the database.
    CheckFolderListable(shared->Source);
    return TTransferAllArguments{*shared, line.Value(MapOption)};
}

THouseholdOptions HouseholdOptions(const TTransferAllArguments &args)
{
    THouseholdOptions options;
    options.Transfer = args.Options;
    options.AllowDuplicates = args.AllowDuplicates;
    options.KeepIds = args.Format == TTransferFormat::Json;
    options.RefuseDuplicatedMonths = !args.AllowDuplicates;
    options.Settings = args.Settings;
    return options;
}

// What the JSON of a failure says was planned: where, and what was known
// of the folders when it stopped.
struct TPlannedHousehold
{
    QString DataFolder;
    QString Database;
    QList<TFolderPair> Pairs = {};
    QList<TFolderPlan> Folders = {};
    QList<TLeftOutFolder> LeftOut = {};
};

QByteArray FailureJson(const TPlannedHousehold &planned, const TJsonError &error)
{
    // All or nothing: no row stays, for any user.
    QList<TUserReport> users;
    for (const TFolderPair &pair : planned.Pairs)
        users.append({pair, 0, 0});
    QByteArray out = "{";
    AppendReportMembers(out, TTransferReport(), users);
    out += ", \"planned\": {\"datafolder\": ";
    AppendJsonString(out, planned.DataFolder);
    out += ", \"database\": ";
    AppendJsonString(out, planned.Database);
    out += ", \"folders\": [";
    for (qsizetype i = 0; i < planned.Folders.size(); ++i) {
        const TFolderPlan &folder = planned.Folders[i];
        out += i > 0 ? ", {\"folder\": " : "{\"folder\": ";
        AppendJsonString(out, folder.Pairing.Folder);
        out += ", \"user\": ";
        AppendJsonString(out, folder.Pairing.User.BenutzerID);
        out += ", \"entries\": " + QByteArray::number(folder.Entries) +
               ", \"present\": " + QByteArray::number(folder.Present) + ", ";
        AppendDuplicatedMonthsJson(out, folder.DuplicatedMonths);
        out += '}';
    }
    out += "], \"leftOut\": [";
    for (qsizetype i = 0; i < planned.LeftOut.size(); ++i) {
        out += i > 0 ? ", " : "";
        AppendJsonString(out, planned.LeftOut[i].Folder);
    }
    out += "]}, ";
    AppendJsonError(out, error);
    out += "}\n";
    return out;
}

// The refusals of a pairing in words, and how to settle them.
QString PairingRefusalsText(const QList<TPairingRefusal> &refusals, const QString &mapFile)
{
    QStringList lines;
    bool byName = false;
    for (const TPairingRefusal &refusal : refusals) {
        lines << PairingRefusalText(refusal, mapFile);
        byName = byName || refusal.Fault == TPairingFault::NoUser ||
                 refusal.Fault == TPairingFault::SeveralUsers ||
                 refusal.Fault == TPairingFault::SeveralFolders;
    }
    // A fault of the map is mended in the map; the way to a map is for
    // folders that names do not pair.
    return lines.join(u'\n') + u'\n' + NothingWrittenText() +
           (byName
                ? QStringLiteral(" Ordnen Sie diese Verzeichnisse mit --map DATEI zu: eine Zeile "
                                 "je Verzeichnis, „Ordnername;Benutzer_ID“; eine leere "
                                 "Benutzer_ID lässt das Verzeichnis aus.")
                : QString());
}

QString PlanLine(const TFolderPlan &plan)
{
    const QString start = HouseholdFolderText(plan.Pairing.Folder, plan.Pairing.User.Name,
                                              plan.Pairing.User.BenutzerID);
    if (plan.Entries == 0)
        return start + QStringLiteral("keine Einträge");
    return start + QStringLiteral("%1, davon schon vorhanden: %2")
                       .arg(EntryCountText(plan.Entries))
                       .arg(plan.Present);
}

QString LeftOutLine(const TLeftOutFolder &folder)
{
    switch (folder.Reason) {
    case TLeftOutReason::Hidden:
        return QStringLiteral("%1: ausgelassen (versteckt)").arg(folder.Folder);
    case TLeftOutReason::Map:
    case TLeftOutReason::Chosen:
        break;
    }
    return QStringLiteral("%1: ausgelassen (--map)").arg(folder.Folder);
}

// The plan: a line per folder, and one per folder left out. It goes to
// stderr with the question: stdout holds the report alone, and stays empty
// when the run fails after the plan.
void WritePlan(const QList<TFolderPlan> &plans, const QList<TLeftOutFolder> &leftOut)
{
    QString plan;
    for (const TFolderPlan &folder : plans)
        plan += PlanLine(folder) + u'\n';
    for (const TLeftOutFolder &folder : leftOut)
        plan += LeftOutLine(folder) + u'\n';
    if (!plan.isEmpty())
        WriteErr(plan.chopped(1));
}

// Follows the work on a terminal, when `shown`; says nothing to a pipe or a
// file.
class TProgress
{
public:
    explicit TProgress(bool shown) : FShown(shown && isatty(STDERR_FILENO)) {}
    ~TProgress()
    {
        if (FShown && FStarted)
            std::fputs("\n", stderr);
    }
    TProgress(const TProgress &) = delete;
    TProgress &operator=(const TProgress &) = delete;

    void Show(qsizetype folder, qsizetype folders, qsizetype entries)
    {
        if (!FShown)
            return;
        FStarted = true;
        const QString line = u'\r' + HouseholdProgressText(folder, folders) +
                             QStringLiteral(", Einträge bisher: %1").arg(entries);
        std::fputs(line.toUtf8().constData(), stderr);
        std::fflush(stderr);
    }

private:
    bool FShown;
    bool FStarted = false;
};

void WriteNote(const QString &folder, const TReadingNote &note)
{
    WriteErr(folder + QStringLiteral(": ") + note.Text());
}

// The exit status of a refusal by the plan, after saying it; none for
// another error.
std::optional<int> PlanRefused(const TTransferAllArguments &args, TJsonOutcome &outcome)
{
    try {
        throw;
    } catch (const EHouseholdPresentError &error) {
        RefusedAsSecondTransfer(args, error.Lines(), outcome);
        return ExitError;
    } catch (const EHouseholdDuplicatedMonths &error) {
        QList<std::pair<QString, QList<TDuplicatedMonth>>> folders;
        for (const TFolderPlan &folder : error.Folders())
            folders.append({folder.Pairing.Folder, folder.DuplicatedMonths});
        RefusedForDuplicatedMonths(args, folders, outcome);
        return ExitError;
    } catch (const EHouseholdEmpty &) {
        outcome.Refuse(QStringLiteral("transfer-failed"), TransferFailedText());
        return ExitTransferFailed;
    } catch (...) {
    }
    return std::nullopt;
}

// The plan and the question before the write lock: the plan asked about, or
// the exit status after a refusal or a no.
std::optional<int> Ask(const TTransferAllArguments &args, const THousehold &household,
                       TSqliteDatabase &connection, QList<TFolderPlan> &asked,
                       TJsonOutcome &outcome)
{
    try {
        asked = PlanHousehold(household, connection, HouseholdOptions(args), WriteNote);
    } catch (const ERpxError &) {
        if (const std::optional<int> refused = PlanRefused(args, outcome))
            return refused;
        throw;
    }
    WritePlan(asked, household.LeftOut);
    const QString facts = QStringLiteral("Datenbank: %1\n%2 Benutzer, %3")
                              .arg(args.Database)
                              .arg(asked.size())
                              .arg(EntryCountText(EntriesOf(asked)));
    return RefusedAtTheQuestion(facts, outcome);
}

// The household of the data folder, each sub-folder paired with its user;
// none after naming every refusal and how to settle it. A trial run shows
// the plan of the folders that pair first, so that the map can be written
// from it.
std::optional<THousehold> PairedHousehold(const TTransferAllArguments &args,
                                          TSqliteDatabase &connection, TPlannedHousehold &planned,
                                          TJsonOutcome &outcome)
{
    const QList<TFolderMapLine> map =
        args.MapFile.isEmpty() ? QList<TFolderMapLine>() : ReadFolderMap(args.MapFile);
    THouseholdPairing pairing =
        PairHousehold(args.Source, ListDataFolder(args.Source), ReadUsers(connection), map);
    planned.Pairs = pairing.Household.Pairs;
    planned.LeftOut = pairing.Household.LeftOut;
    if (pairing.Refusals.isEmpty())
        return std::move(pairing.Household);
    if (args.Options.DryRun) {
        planned.Folders =
            PlanHouseholdAsIs(pairing.Household, connection, HouseholdOptions(args), WriteNote);
        WritePlan(planned.Folders, pairing.Household.LeftOut);
    }
    outcome.Refuse(QStringLiteral("pairing"), PairingRefusalsText(pairing.Refusals, args.MapFile));
    return std::nullopt;
}

int TransferAll(const TCommandLine &line, TPlannedHousehold &planned, TJsonOutcome &outcome)
{
    const std::optional<TTransferAllArguments> args = ParseTransferAllArguments(line, outcome);
    if (!args)
        return ExitError;
    TSqliteDatabase connection(args->Database);
    const std::optional<THousehold> household =
        PairedHousehold(*args, connection, planned, outcome);
    if (!household)
        return ExitError;

    std::optional<QList<TFolderPlan>> asked;
    if (args->Asking()) {
        asked.emplace();
        if (const std::optional<int> refused = Ask(*args, *household, connection, *asked, outcome))
            return *refused;
        planned.Folders = *asked;
    }

    THouseholdReport report;
    try {
        // With a question, the progress shows once the plan is out; without
        // one, when the writing follows a plan read first. Its line ends
        // before the report.
        TProgress progress(true);
        THouseholdCallbacks callbacks;
        callbacks.Note = WriteNote;
        callbacks.Planned = [&household, &planned](const QList<TFolderPlan> &plan) {
            planned.Folders = plan;
            WritePlan(plan, household->LeftOut);
        };
        callbacks.Progress = [&progress](qsizetype folder, qsizetype folders, qsizetype entries) {
            progress.Show(folder, folders, entries);
        };
        TransferHousehold(*household, connection, HouseholdOptions(*args),
                          asked ? &*asked : nullptr, callbacks, report);
    } catch (const ERpxError &) {
        if (report.Plan.size() > planned.Folders.size())
            planned.Folders = report.Plan;
        if (const std::optional<int> refused = PlanRefused(*args, outcome))
            return *refused;
        throw;
    }

    QList<TBenutzer> users;
    for (const TFolderPair &pair : household->Pairs)
        users << pair.User;
    const bool proven = args->Options.DryRun || ProofHolds(report.Proof, args->AllowDuplicates);
    if (args->Format == TTransferFormat::Json) {
        const QByteArray json = ReportJson(report.Total, report.Users);
        outcome.Write(args->Options.DryRun ? json : WithProofJson(json, report.Proof));
    } else {
        outcome.Write(
            (ReportText(report.Inserted, report.Total.Skipped, args->Options, report.Users) +
             ProofReportText(report.Proof, users))
                .toUtf8());
    }
    if (!report.ProofError.isEmpty())
        WriteErr(report.ProofError);
    return proven && report.ProofError.isEmpty() ? ExitOk : ExitCheckFailed;
}

} // namespace

int RunTransferAll(const TCommandLine &line)
{
    TPlannedHousehold planned{line.Arguments().at(0), line.Arguments().at(1)};
    return RunWithJsonOutcome(
        line.Chosen<TReportFormat>(TransferAllFormatOption) == TReportFormat::Json,
        [&planned](const TJsonError &error) { return FailureJson(planned, error); },
        [&](TJsonOutcome &outcome) { return TransferAll(line, planned, outcome); });
}
