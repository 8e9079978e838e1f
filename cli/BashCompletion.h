#pragma once

#include <QString>

// The bash completion of rpx-convert, made from its command table at build
// time: the script `skeleton` (the completion's own logic), its line
// "# @RPX_COMMAND_TABLE@" replaced by the table's commands, options, values
// and arguments as bash functions and variables.
QString BashCompletion(const QString &skeleton);
