#pragma once

#include "household/FolderPairing.h"

#include <QList>
#include <QString>

// A household's map file: which folder goes to which user, a line each,
// „Ordnername;Benutzer_ID“, `#` for comments, an empty id to leave the folder
// out. A folder's name may hold ";": the last one separates the id. The name
// is kept as the line spells it, blanks included, so that of two folders that
// differ only in a blank each can be named.
//
// Reads `mapFile`, which must be UTF-8 (with or without a byte-order mark).
// Throws ERpxError naming the file (and the line where one is at fault) when
// it cannot be read, is not UTF-8, or holds a line of another form; the
// message ends in the sentence that nothing was transferred.
QList<TFolderMapLine> ReadFolderMap(const QString &mapFile);
