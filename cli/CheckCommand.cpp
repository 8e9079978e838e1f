/*
 * Checks whether one user's rows in the database match the entries read from a folder, and reports
 * the difference as German text or as one line of JSON. The steps run from cheap to costly: the
 * folder's name, its entries, the user, then the comparison. Each step before the comparison can
 * end the run with an error, which is something else than a check that ran and found differences.
 * What is known so far is kept in a TPlannedTransfer shared with the failure report, so a late
 * error still carries the counts found before it.
 */
#include "CliCommon.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "Commands.h"
#include "JsonOutcome.h"
#include "PlanOutput.h"
#include "ReportJson.h"
#include "Unit_SQL_Utils.h"
#include "UserLookup.h"
#include "monthfile/FolderEntries.h"
#include "present/PresentEntries.h"
#include "texts/ProgramTexts.h"

#include <optional>

namespace {

// "03.05.2016 Früh": an entry as the check names it.
QString EntryText(const TPlanCells &entries, const TPlannedEntry &entry)
{
    // The shift is looked up by the entry's row, so `entries` must be the same list the comparison
    // was made with.
    return GermanDate(entry.Datum) + u' ' + entries.Cell(entry.Row, TPlanEntry::Schicht).toString();
}

QString CheckText(const TPlanCells &entries, const TEntryComparison &comparison,
                  const QList<TDuplicatedMonth> &duplicated, const QString &user)
{
    QString text = QStringLiteral("%1 hat %2 von %3 Einträgen.\n")
                       .arg(user)
                       .arg(comparison.Present)
                       .arg(entries.Count());
    for (const TPlannedEntry &entry : comparison.Missing)
        text += QStringLiteral("Fehlt: %1\n").arg(EntryText(entries, entry));
    // The surplus counts only the copies beyond the folder's own: one entry in the folder and
    // three in the database are reported as "2 mehr".
    for (const TEntryComparison::TDoubled &doubled : comparison.Doubled)
        text += QStringLiteral("Öfter vorhanden als im Verzeichnis: %1 (%2 mehr)\n")
                    .arg(EntryText(entries, doubled.Entry))
                    .arg(doubled.Surplus);
    // The folder itself gives these days twice: a database that holds them
    // as often holds every such entry twice.
    for (const TDuplicatedMonth &month : duplicated)
        text += QStringLiteral("Doppelt im Verzeichnis: %1\n")
                    .arg(MonthTwiceInListText(month.MonthText(), month.Files));
    // The same three conditions decide the exit code in Check; change them together, or the text
    // and the code contradict each other.
    if (comparison.Missing.isEmpty() && comparison.Doubled.isEmpty() && duplicated.isEmpty())
        text += QStringLiteral("Jeder Eintrag steht so oft in der Datenbank wie im Verzeichnis.\n");
    return text;
}

// The date as list --format json writes it: "2016-05-03".
void AppendEntryJson(QByteArray &out, const TPlanCells &entries, const TPlannedEntry &entry)
{
    // Leaves the object open, so that the caller can add further fields such as the surplus before
    // closing it.
    out += "{\"date\": ";
    AppendJsonString(out, entries.Cell(entry.Row, TPlanEntry::Datum));
    out += ", \"shift\": ";
    AppendJsonString(out, entries.Cell(entry.Row, TPlanEntry::Schicht));
}

// {"entries": N, "present": M, "missing": [{"date": …, "shift": …}, …],
//  "doubled": [{"date": …, "shift": …, "surplus": K}, …],
//  "duplicatedMonths": [{"month": …, "files": […]}, …]} on one line.
QByteArray CheckJson(const TPlanCells &entries, const TEntryComparison &comparison,
                     const QList<TDuplicatedMonth> &duplicated)
{
    QByteArray out = "{\"entries\": " + QByteArray::number(entries.Count()) +
                     ", \"present\": " + QByteArray::number(comparison.Present) +
                     ", \"missing\": [";
    for (qsizetype i = 0; i < comparison.Missing.size(); ++i) {
        // The comma goes before each element but the first, so an empty list becomes [] and none
        // ends in a comma.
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
    out += "], ";
    AppendDuplicatedMonthsJson(out, duplicated);
    out += "}\n";
    return out;
}

// Puts what was planned and found so far beside the error, in one object on one line.
QByteArray FailureJson(const TPlannedTransfer &planned, const TJsonError &error)
{
    QByteArray out = "{";
    AppendPlannedJson(out, planned);
    out += ", ";
    AppendJsonError(out, error);
    out += "}\n";
    return out;
}

// Fills `planned` as it goes and returns ExitOk, ExitCheckFailed for differences, or ExitError
// when the check could not be made.
int Check(const TCommandLine &line, TPlannedTransfer &planned, TJsonOutcome &outcome)
{
    const QString &folder = planned.Folder;
    const QString &database = planned.Database;
    const QString &benutzerId = planned.BenutzerId;
    // A mistyped folder is an error, not a folder without entries.
    if (const QString fault = FolderFaultText(folder); !fault.isEmpty()) {
        outcome.Refuse(QStringLiteral("folder"), fault);
        return ExitError;
    }
    // Notes from reading go to stderr, so that stdout remains parseable as JSON.
    const TFolderEntries entries =
        ReadFolderEntries(folder, RegionalSettings(line), WriteNoteToStderr());
    // Stored before anything below can refuse or throw, so that the failure report has the count
    // and the duplicated months.
    planned.Entries = entries.Count();
    planned.DuplicatedMonths = entries.DuplicatedMonths();
    // Every entry of nothing is present: a mistyped folder would pass.
    if (entries.Count() == 0) {
        outcome.Refuse(QStringLiteral("nothing-to-check"), NothingToCheckText(folder));
        return ExitError;
    }
    // A check writes nothing, and SQLite sees to it.
    TSqliteDatabase connection(database, TSqliteDatabase::TOpenMode::ReadOnly);
    const std::optional<QString> name = KnownUserName(connection, benutzerId, outcome);
    if (!name)
        return ExitError;
    const TEntryComparison comparison = CompareWithPlanRows(connection, benutzerId, entries);
    const QList<TDuplicatedMonth> &duplicated = entries.DuplicatedMonths();
    outcome.Write(
        line.Chosen<TReportFormat>(CheckFormatOption) == TReportFormat::Json
            ? CheckJson(entries, comparison, duplicated)
            : CheckText(entries, comparison, duplicated, UserNameText(*name, benutzerId)).toUtf8());
    // A month given twice in the folder fails the check even when the database matches it entry
    // for entry: the folder itself is then in doubt.
    return comparison.Missing.isEmpty() && comparison.Doubled.isEmpty() && duplicated.isEmpty()
               ? ExitOk
               : ExitCheckFailed;
}

} // namespace

int RunCheck(const TCommandLine &line)
{
    // Both arguments must be there, as at() does not check for a missing one in a way the program
    // could recover from.
    TPlannedTransfer planned{line.Arguments().at(0), line.Arguments().at(1),
                             line.Value(UserOption)};
    // Both functions hold `planned` by reference: the failure report is built from what Check has
    // stored by then, not from the state at the start.
    return RunWithJsonOutcome(
        line.Chosen<TReportFormat>(CheckFormatOption) == TReportFormat::Json,
        [&planned](const TJsonError &error) { return FailureJson(planned, error); },
        [&](TJsonOutcome &outcome) { return Check(line, planned, outcome); });
}
