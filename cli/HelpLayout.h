#pragma once

#include "CommandTable.h"

#include <QString>

// The texts the command table lays out: the usage lines, a command's
// --help and the program's, --version and an argument error.

// A Choice row's words as the usage line shows them: "text|json".
QString ChoiceWords(const TOptionRow &option);

// "rpx-convert transfer --user ID [--locale NAME] ... VERZEICHNIS DATENBANK"
QString UsageLine(const TCommandSyntax &command);

// rpx-convert COMMAND --help: usage line, what it does, every option.
QString CommandHelp(const TCommandSyntax &command);

// rpx-convert --help, laid out as GNU programs lay it out: the man page is
// made from it.
QString ProgramHelp();

// rpx-convert --version.
QString VersionText();

// An argument error of a command: the reason, the usage line, and where the
// whole help is.
QString ArgumentErrorText(const TCommandSyntax &command, const QString &reason);
