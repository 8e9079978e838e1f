#pragma once

#include "CommandTable.h"
#include "FolderPairing.h"
#include "PlanTransfer.h"
#include "RegionalSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

// One user's part of transfer-all's report.
struct TUserReport
{
    TFolderPair Pairing;
    int Inserted = 0;
    int Skipped = 0;
};

// The text report: the result (or the trial run's line) and the count, a
// line for left-out entries with --skip-existing, one for the backup; then
// a line per user when there are users.
QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options,
                   const QList<TUserReport> &users = {});

// {"inserted": N, "skipped": M, "ids": ["PL…", …]} on one line, with
// "users": [...] for transfer-all; after a stop, "error" holds the message
// and the ids are those of the rows kept.
QByteArray ReportJson(const TTransferReport &report,
                      const std::optional<QList<TUserReport>> &users = std::nullopt,
                      const QString &error = QString());
