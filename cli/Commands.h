#pragma once

#include <QStringList>

// The commands of rpx-convert, one file each. Each takes the arguments after
// the command name (the program name first) and returns the exit status;
// errors of the core (reading, database) reach the caller as ERpxError.

// list [--format table|csv|json] [--locale NAME] FOLDER
int RunList(const QStringList &arguments);

// users [--format table|csv|json] DATABASE
int RunUsers(const QStringList &arguments);

// transfer [--locale NAME] --user ID [--yes] [--dry-run] [--skip-existing]
//          [--allow-duplicates] [--backup FILE] [--format text|json] FOLDER DATABASE
int RunTransfer(const QStringList &arguments);

// transfer-all [--map FILE] [--locale NAME] [--yes] [--dry-run] [--skip-existing]
//              [--allow-duplicates] [--backup FILE] [--format text|json] DATAFOLDER DATABASE
int RunTransferAll(const QStringList &arguments);

// check [--locale NAME] [--format text|json] --user ID FOLDER DATABASE
int RunCheck(const QStringList &arguments);

// The whole command line, the program name first: picks the command by its
// name, runs it, and shows any error the command stops with on stderr.
int RunCommandLine(QStringList arguments);
