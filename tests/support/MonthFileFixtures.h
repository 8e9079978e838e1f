#pragma once

// Month files for the tests that read them, list them, convert them or
// transfer them: the text of a file, its day lines, and the writing.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace TestFiles {

// A month file's text: three leading lines, which the reader skips, then one
// line per day, each ended by `lineBreak`.
inline QString MonthText(const QStringList &dayLines,
                         const QString &lineBreak = QStringLiteral("\r\n"))
{
    QStringList lines{QStringLiteral("Kopf 1"), QStringLiteral("Kopf 2"), QStringLiteral("Kopf 3")};
    lines += dayLines;
    return lines.join(lineBreak) + lineBreak;
}

// The three leading lines alone, UTF-8 with CR LF, for tests that add bytes
// of their own.
inline QByteArray MonthHead()
{
    return MonthText({}).toUtf8();
}

// A filled day line: field 0 is ignored, the working time carries its
// four-character minutes suffix.
inline QString Day(const QString &shift, const QString &remark = QString())
{
    return QStringLiteral("0,\"%1\",\"06:00-14:00;480\",0:30,\"Station 3\",\"7,5\",\"%2\"")
        .arg(shift, remark);
}

// Writes `bytes` as a new file; a failure fails the calling test.
inline void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A month file as the old program leaves it: UTF-8 with byte-order mark.
inline void WriteMonthFile(const QString &folder, const QString &name, const QStringList &dayLines)
{
    Write(QDir(folder).filePath(name), "\xEF\xBB\xBF" + MonthText(dayLines).toUtf8());
}

// A user folder `name` in the data folder `data` (made if need be) with
// `count` entries in May 2016, remarked "`tag` 1", "`tag` 2" ...
inline void WriteUserFolder(const QString &data, const QString &name, const QString &tag, int count)
{
    const QString folder = QDir(data).filePath(name);
    QVERIFY(QDir().mkpath(folder));
    QStringList days;
    for (int day = 1; day <= count; ++day)
        days << Day(QStringLiteral("Früh"), QStringLiteral("%1 %2").arg(tag).arg(day));
    WriteMonthFile(folder, QStringLiteral("05.2016.rox"), days);
}

// A file's bytes, or none when it cannot be read: what a test compares to
// prove that a file stayed as it was.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace TestFiles
