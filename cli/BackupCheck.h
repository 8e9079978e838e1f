#pragma once

#include <QString>

class TJsonOutcome;

// The backup's file is checked before anything is read; the backup itself
// refuses again, should the file appear meanwhile. False after refusing
// into `outcome`.
bool BackupFileUsable(const QString &fileName, TJsonOutcome &outcome);
