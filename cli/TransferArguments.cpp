/*
 * Turns a parsed command line into the settings of one transfer, and gives up early, before a
 * database is opened, when the named backup file can't be used.
 */
#include "TransferArguments.h"

#include "BackupCheck.h"
#include "CliCommon.h"
#include "CommandLine.h"
#include "CommandTable.h"

std::optional<TTransferArguments> ParseTransferArguments(const TCommandLine &line,
                                                         TJsonOutcome &outcome)
{
    TTransferArguments args;
    args.Source = line.Arguments().at(0);
    args.Database = line.Arguments().at(1);
    args.Yes = line.IsSet(YesOption);
    args.AllowDuplicates = line.IsSet(AllowDuplicatesOption);
    // Both commands' --format rows take the same words: either row reads
    // the command's own.
    args.Format = line.Chosen<TReportFormat>(TransferFormatOption);
    args.Options.DryRun = line.IsSet(DryRunOption);
    args.Options.SkipExisting = line.IsSet(SkipExistingOption);
    args.Options.BackupFile = line.Value(BackupOption);
    // An empty name means no backup and skips the check. A name that fails it ends the parse
    // without arguments, before the regional settings are read.
    if (!args.Options.BackupFile.isEmpty() && !BackupFileUsable(args.Options.BackupFile, outcome))
        return std::nullopt;
    args.Settings = RegionalSettings(line);
    return args;
}
