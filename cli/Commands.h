#pragma once

#include <QStringList>

// The commands of rpx-convert, one file each. Each runs on its line as the
// parser took it by the command's table (CommandTable) and returns the exit
// status; errors of the core (reading, database) reach the caller as
// ERpxError.
class TCommandLine;

// list [--format table|csv|json] [--locale NAME] FOLDER
int RunList(const TCommandLine &line);

// users [--format table|csv|json] DATABASE
int RunUsers(const TCommandLine &line);

// transfer [--locale NAME] --user ID [--yes] [--dry-run] [--skip-existing]
//          [--allow-duplicates] [--backup FILE] [--format text|json] FOLDER DATABASE
int RunTransfer(const TCommandLine &line);

// transfer-all [--map FILE] [--locale NAME] [--yes] [--dry-run] [--skip-existing]
//              [--allow-duplicates] [--backup FILE] [--format text|json] DATAFOLDER DATABASE
int RunTransferAll(const TCommandLine &line);

// check [--locale NAME] [--format text|json] --user ID FOLDER DATABASE
int RunCheck(const TCommandLine &line);

// help [COMMAND]
int RunHelp(const TCommandLine &line);

// The whole command line, the program name first: picks the command by its
// name, parses its arguments by its table, runs it, and shows any error the
// command stops with on stderr.
int RunCommandLine(QStringList arguments);
