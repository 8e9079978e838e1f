#pragma once

#include "PlanTransfer.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What transfer and transfer-all share: the report formats, the backup's
// early check, the question on the terminal, the guard's advice.

// How a transfer reports: the program's message and counts, or one JSON object.
enum class TTransferFormat
{
    Text,
    Json,
};

// The --format value; none after writing the error to stderr.
std::optional<TTransferFormat> TransferFormat(const QString &name);

// The options transfer and transfer-all share: --format, --dry-run,
// --skip-existing and --backup (checked at once). False after writing the
// reason to stderr.
class QCommandLineParser;
bool ParseTransferOptions(const QCommandLineParser &parser, TTransferOptions &options,
                          TTransferFormat &format);

// The backup's file is checked before anything is read; the backup itself
// refuses again, should the file appear meanwhile. False after saying why.
bool BackupFileUsable(const QString &fileName);

enum class TAnswer
{
    Yes,
    No,
    CannotAsk,
};

// Shows `facts` (who, where, how many) and the window's question on the
// terminal and reads the answer; without a terminal it says that --yes is
// needed.
TAnswer AskToTransfer(const QString &facts);

// The name of the user `benutzerId`; none after saying on stderr that the
// database has no such user. The window only ever offers the ids of
// tab_benutzer; a mistyped id here would give rows to nobody.
class TSqliteDatabase;
std::optional<QString> KnownUserName(TSqliteDatabase &connection, const QString &benutzerId);

// Follows the count of present entries when a plain transfer refuses: that
// nothing was written, and the two ways on.
QString SecondTransferAdviceText();

// The text report: the result (or the trial run's line) and the count, a
// line for left-out entries with --skip-existing, one for the backup.
QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options);

// "inserted": N, "skipped": M, "ids": [...]: the members every JSON report
// starts with.
QByteArray ReportJsonMembers(const TTransferReport &report);
