#pragma once

#include <QStringList>

// The commands of rpx-convert, one file each. Each runs on its line as the
// parser took it by the command's table (CommandTable) and returns the exit
// status; errors of the core (reading, database) reach the caller as
// ERpxError. What each takes is in its row of the table (CommandTable.cpp),
// and `rpx-convert COMMAND --help` shows it.
class TCommandLine;

int RunList(const TCommandLine &line);
int RunUsers(const TCommandLine &line);
int RunTransfer(const TCommandLine &line);
int RunTransferAll(const TCommandLine &line);
int RunCheck(const TCommandLine &line);
int RunHelp(const TCommandLine &line);

// The whole command line, the program name first: picks the command by its
// name, parses its arguments by its table, runs it, and shows any error the
// command stops with on stderr.
int RunCommandLine(QStringList arguments);
