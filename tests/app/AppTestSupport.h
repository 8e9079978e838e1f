#pragma once

// Fixtures for the window tests: month files in a temporary folder and the
// sample successor database.

#include "SqlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace AppTest {

// A month file: three leading lines, then one line per day, UTF-8 with mark.
inline void WriteMonthFile(const QString &folder, const QString &name, const QStringList &days)
{
    QStringList lines{QStringLiteral("Kopf 1"), QStringLiteral("Kopf 2"), QStringLiteral("Kopf 3")};
    lines += days;
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

inline QString Day(const QString &shift, const QString &remark = QString())
{
    return QStringLiteral("0,\"%1\",\"06:00-14:00;480\",0:30,\"Station 3\",\"7,5\",\"%2\"")
        .arg(shift, remark);
}

// Folder paths as the picker returns them: without a trailing separator.
inline QString PickerPath(const QTemporaryDir &dir)
{
    return dir.path();
}

} // namespace AppTest
