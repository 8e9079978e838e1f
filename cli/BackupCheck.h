#pragma once

#include <QString>

// The backup's file is checked before anything is read; the backup itself
// refuses again, should the file appear meanwhile. False after saying why.
bool BackupFileUsable(const QString &fileName);
