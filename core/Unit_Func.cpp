/*
 * Finds the documents folder as a native path with a closing separator, and completes messages for
 * display.
 */
#include "Unit_Func.h"

#include <QDir>
#include <QStandardPaths>

void SpecialFolderPath(int csidl, QString &path)
{
    if (csidl != CSIDL_PERSONAL)
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return;
    path = IncludeTrailingPathDelimiter(QDir::toNativeSeparators(documents));
}

QString IncludeTrailingPathDelimiter(const QString &path)
{
    const QChar separator = QDir::separator();
    // A "/" counts as well, so such a path gets no second separator where the native one differs.
    // An empty path becomes the separator alone.
    if (path.endsWith(separator) || path.endsWith(u'/'))
        return path;
    return path + separator;
}

QString ErrorDisplayText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
