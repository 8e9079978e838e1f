#pragma once

// The month files' side of the file system: a folder's listing and a file's
// bytes, read with POSIX calls where there are any, so that a FIFO or a
// folder named like a month file cannot hang or fool the reader.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The whole of the file at `path`, at most MonthFileSizeLimit bytes. Throws
// EFOpenError when it cannot be opened or read, is no ordinary file, or is
// larger than the limit.
QByteArray ReadWholeFile(const QString &path);

// Every entry of `folder` whose name ends in ".rox" in any case, hidden
// entries and folders of such a name included, unsorted. A folder that is
// not there lists nothing; one that is there but cannot be listed (no right
// to read it, a fault of the disk) is an error, since an empty list would
// pass for a user without entries. `shownAs` is the folder as the error
// names it.
QStringList ListMonthFileNames(const QString &folder, const QString &shownAs);

// Throws EFolderError, as the reader does, when `folder` is there but its
// entries cannot be listed; a folder of many user folders is checked so
// before any of them is read.
void CheckFolderListable(const QString &folder);
