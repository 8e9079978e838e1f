#pragma once

#include "CommandTable.h"
#include "RegionalSettings.h"
#include "transfer/TransferOptions.h"

#include <QString>

#include <optional>

// Reading the options transfer and transfer-all share from their line.

class TCommandLine;
class TJsonOutcome;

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
// after refusing into `outcome` (a --backup file that is there). The
// source is not checked here: each command names its own fault.
std::optional<TTransferArguments> ParseTransferArguments(const TCommandLine &line,
                                                         TJsonOutcome &outcome);
