#pragma once

#include "CommandTable.h"
#include "RegionalSettings.h"
#include "household/FolderPairing.h"
#include "household/HouseholdTransfer.h"
#include "monthfile/ReadingNote.h"
#include "transfer/PlanTransfer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What transfer and transfer-all share: reading their shared options, the backup's early
// check, the question on the terminal, the guard's refusal and the reports.

class TCommandLine;

// How a transfer reports: the program's message and counts, or one JSON
// object; the values of the --format rows.
using TTransferFormat = TReportFormat;

// The line of a transfer, checked as far as it can be without the database:
// the source (a user folder or a data folder), the database and the options
// both commands take.
struct TTransferArguments
{
    QString Source;
    QString Database;
    bool Yes = false;
    // Inserts the entries the user already has once more, under new ids.
    bool AllowDuplicates = false;
    TRegionalSettings Settings;
    TTransferOptions Options;
    TTransferFormat Format = TTransferFormat::Text;

    // A trial run changes nothing, so there is nothing to confirm.
    bool Asking() const { return !Yes && !Options.DryRun; }
    // A plain transfer, without --skip-existing or --allow-duplicates, is
    // guarded against a second transfer.
    bool Guarded() const { return !Options.SkipExisting && !AllowDuplicates; }
};

// The options transfer and transfer-all share (SharedTransferOptions and
// --format), read from the line; none
// after writing the reason to stderr (a --backup file that is there). The
// source is not checked here: each command names its own fault.
std::optional<TTransferArguments> ParseTransferArguments(const TCommandLine &line);

// The backup's file is checked before anything is read; the backup itself
// refuses again, should the file appear meanwhile. False after saying why.
bool BackupFileUsable(const QString &fileName);

// Shows `facts` (who, where, how many) and the window's question on the
// terminal and reads the answer. None when it is yes; otherwise the exit
// status, after saying that nothing was transferred, or, without a terminal,
// that --yes is needed.
std::optional<int> RefusedAtTheQuestion(const QString &facts);

// The name of the user `benutzerId`; none after saying on stderr that the
// database has no such user. The window only ever offers the ids of
// tab_benutzer; a mistyped id here would give rows to nobody.
class TSqliteDatabase;
std::optional<QString> KnownUserName(TSqliteDatabase &connection, const QString &benutzerId);

// A plain run over entries a user has already would insert them twice.
// `present` names, a line each, what is there already; when the run is
// guarded and any is, they go to stderr with the two ways on, and the run
// is refused.
bool RefusedAsSecondTransfer(const TTransferArguments &args, const QStringList &present);

// The text report: the result (or the trial run's line) and the count, a
// line for left-out entries with --skip-existing, one for the backup; then
// a line per user when there are users.
QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options,
                   const QList<TUserReport> &users = {});

// What a JSON report says of a refusal or an error: its kind, a word a
// script can test, and the message stderr shows.
//   usage              the command line was refused
//   folder             FOLDER (or DATAFOLDER) is no folder
//   reading            a month file or folder could not be read
//   duplicated-months  a month that two or more files give (transfer)
//   nothing-to-check   check of a folder without entries
//   user               the user is not in the database
//   backup             --backup FILE cannot be made
//   confirmation       no terminal to ask on, and no --yes
//   cancelled          the question was answered no (exit 0)
//   present            the user has some of the entries already (the guard)
//   changed            the database changed since the question
//   disk-full          the database's disk is full (also in a trial run)
//   interrupted        an interrupted transaction waits to be taken back
//   database           any other database error
//   transfer-failed    the transfer reported failure (exit 2)
//   error              anything else
struct TJsonError
{
    QString Kind;
    QString Message;
};

// "error": {"kind": K, "message": M}, appended to the members of an object.
void AppendJsonError(QByteArray &out, const TJsonError &error);

// The kind and message of the exception being handled; called in a catch.
TJsonError CurrentJsonError();

// The members of a transfer's report: "inserted": N, "skipped": M, "ids":
// [...], and "users": [...] for transfer-all.
void AppendReportMembers(QByteArray &out, const TTransferReport &report,
                         const std::optional<QList<TUserReport>> &users = std::nullopt);

// {"inserted": N, "skipped": M, "ids": ["PL…", …]} on one line, with
// "users": [...] for transfer-all; after a stop, "error" holds the kind and
// the message, and the ids are those of the rows kept.
QByteArray ReportJson(const TTransferReport &report,
                      const std::optional<QList<TUserReport>> &users = std::nullopt,
                      const std::optional<TJsonError> &error = std::nullopt);
// The same inside a catch: the kind is that of the exception being handled.
QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const QString &error);

// With --format json, transfer, transfer-all and check print exactly one
// JSON object on stdout for every outcome: the result, or, for a refusal or
// an error, an object with "error" and what was planned. A command makes
// one of these first and ends through it; refusals say their kind through
// Refuse wherever they are made, and an exception its own (CurrentJsonError).
// Text output is untouched: stdout stays empty on failure.
class TJsonOutcome
{
public:
    // `failure` makes the object of a failure from its error, with what the
    // command had planned by then; it is called at most once.
    TJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure);
    ~TJsonOutcome();
    TJsonOutcome(const TJsonOutcome &) = delete;
    TJsonOutcome &operator=(const TJsonOutcome &) = delete;

    // A refusal: `message` goes to stderr as ever; with JSON its kind (the
    // first refusal's) and its message are kept for the object.
    static void Refuse(const QString &kind, const QString &message);

    // The command's own object (a result, a report after a stop) or text.
    void Write(const QByteArray &bytes);
    // Ends the command with `status`: with JSON, when nothing was written
    // yet, the object of the refusal (of kind "error" when none was told).
    int Finish(int status);
    // In a catch: with JSON and nothing written yet, the object of the
    // exception being handled. The caller rethrows.
    void Fail();

private:
    void WriteFailure(const TJsonError &error);

    bool FJson;
    std::function<QByteArray(const TJsonError &)> FFailure;
    bool FWritten = false;
    std::optional<TJsonError> FRefusal;
    TJsonOutcome *FOuter;
};

// Runs a command whose outcome, with `json`, is one JSON object: `failure`
// makes the object of a refusal or an error (TJsonOutcome), `command` runs
// the command and returns its exit status.
int RunWithJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure,
                       const std::function<int(TJsonOutcome &)> &command);

// What the JSON of a failed transfer or check says was planned: the folder,
// the database, the user, and what was known of the entries when it
// stopped.
struct TPlannedTransfer
{
    QString Folder;
    QString Database;
    QString BenutzerId;
    std::optional<qsizetype> Entries = {};
    std::optional<qsizetype> Present = {};
    QList<TDuplicatedMonth> DuplicatedMonths = {};
};

// "planned": {"folder", "database", "user", "entries", "present",
// "duplicatedMonths"}, the counts as far as they are known.
void AppendPlannedJson(QByteArray &out, const TPlannedTransfer &planned);

// The refusal of a list in which two or more files give one month, unless
// --allow-duplicates: a line per month with its files (`where`, when set,
// names the folder before them), then what to do; true when refused.
bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<TDuplicatedMonth> &months,
                                const QString &where = QString());

// The same for several folders, each named before its months.
bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<std::pair<QString, QList<TDuplicatedMonth>>> &folders);

// "duplicatedMonths": [{"month": "03.2026", "files": [...]}, ...]
void AppendDuplicatedMonthsJson(QByteArray &out, const QList<TDuplicatedMonth> &months);

// The proof after a real run, below the report: a line per folder ("Anna →
// „Anna“ (BN000001): Geprüft: …"), `users` giving the names.
QString ProofReportText(const QList<TUserProof> &proofs, const QList<TBenutzer> &users);
// `json` (one object and a line break) with "proof": {"holds": …, "users":
// [{"user", "folder", "entries", "missing": [{"date", "shift", "count"}],
// "doubled"}]} ("folder" only for a household's)
// added at its end.
QByteArray WithProofJson(QByteArray json, const QList<TUserProof> &proofs);
// True when every user's proof holds (entries there more often than listed
// only where `doublesWanted`); the exit status otherwise says that the check
// failed.
bool ProofHolds(const QList<TUserProof> &proofs, bool doublesWanted = false);
