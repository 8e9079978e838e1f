#pragma once

#include <QString>

// The only special folder the program asks for: the user's documents.
constexpr int CSIDL_PERSONAL = 0x0005;

// Sets `path` to the file-system path of a special folder, ending in a path
// separator; leaves it unchanged when the folder cannot be determined.
void SpecialFolderPath(int csidl, QString &path);

// `path` with a path separator at its end.
QString IncludeTrailingPathDelimiter(const QString &path);

// The text of the application's error box: the message with a full stop
// appended when its last character's code is above that of "." (a message
// ending in "!" or ")" gets none; one ending in a letter, a digit or "?" gets
// one).
QString ErrorDisplayText(const QString &message);
