// Month files no one should have, but someone will: huge, endless, random,
// broken encodings, thousands of them. Each ends in entries or in a clear
// error, in bounded memory, and its lines are walked once. The reading time
// against the number of lines is measured in bench/bench_read.cpp.
#include "MonthFileFixtures.h"
#include "monthfile/MonthFileLines.h"
#include "monthfile/MonthFileText.h"
#include "monthfile/MonthFiles.h"
#include "texts/RpxErrors.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using TestFiles::Write;

namespace {

const QByteArray Head = TestFiles::MonthHead();
const QByteArray DayLine = "0,Früh,\"06:00-14:00;480\",0:30,Station,7,x\r\n";

TRegionalSettings German()
{
    TRegionalSettings s = GermanRegionalSettings();
    s.CurrentYear = 2026;
    return s;
}

struct TOutcome
{
    QList<TPlanEntry> Entries;
    QString Error;
};

TOutcome Read(const QString &folder)
{
    TOutcome outcome;
    try {
        ReadMonthFiles(
            folder, [&](const TPlanEntry &e) { outcome.Entries.append(e); }, German());
    } catch (const ERpxError &error) {
        outcome.Error = error.Message();
    }
    return outcome;
}

qint64 PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class tst_HostileFiles : public QObject
{
    Q_OBJECT
private slots:
    void fiftyMegabytesAreRefusedUnread();
    void aMegabyteOnOneLine();
    void manyLinesAreWalkedOnce();
    void brokenContent_data();
    void brokenContent();
    void fiveThousandMonthFiles();
};

void tst_HostileFiles::fiftyMegabytesAreRefusedUnread()
{
    QTemporaryDir dir;
    QByteArray bytes = Head + "0,Früh,\"06:00-14:00;480\",0:30,Station,7,\"";
    bytes.append(QByteArray(50 * 1024 * 1024, 'x'));
    bytes.append("\"\r\n");
    Write(dir.filePath("03.2016.rox"), bytes);
    bytes.clear();
    bytes.squeeze();

    const qint64 before = PeakResidentKiB();
    const TOutcome outcome = Read(dir.path());
    QCOMPARE(outcome.Error,
             QStringLiteral("Datei %1 kann nicht geöffnet werden. Die Datei ist zu groß für eine "
                            "Monatsdatei (mehr als 1 MiB).")
                 .arg(dir.filePath("03.2016.rox")));
    QCOMPARE(outcome.Entries.size(), 0);
    // Refused by its size, not read: the peak stays far below the file's 50 MB.
    QVERIFY2(PeakResidentKiB() - before < 16 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 KiB").arg(PeakResidentKiB() - before)));
}

void tst_HostileFiles::aMegabyteOnOneLine()
{
    QTemporaryDir dir;
    const QByteArray start = Head + "0,Früh,\"06:00-14:00;480\",0:30,Station,7,\"";
    const qsizetype remark = MonthFileSizeLimit - start.size() - 3;
    Write(dir.filePath("03.2016.rox"), start + QByteArray(remark, 'x') + "\"\r\n");

    const TOutcome outcome = Read(dir.path());
    QCOMPARE(outcome.Error, QString());
    QCOMPARE(outcome.Entries.size(), 1);
    QCOMPARE(outcome.Entries.first().Cells[TPlanEntry::Bemerkung].size(), remark);
}

void tst_HostileFiles::manyLinesAreWalkedOnce()
{
    // As many lines as a month file may hold (below 1 MiB), read as a folder.
    QTemporaryDir dir;
    Write(dir.filePath("03.2016.rox"), Head + DayLine.repeated(20'000));
    const TOutcome outcome = Read(dir.path());
    QCOMPARE(outcome.Error, QString());
    QCOMPARE(outcome.Entries.size(), 31); // days past the 31st do not exist
    QCOMPARE(outcome.Entries.last().Cells[TPlanEntry::Datum], QStringLiteral("2016-03-31"));

    // Linear in the lines, not quadratic, also for ten times as many: each
    // line is a view of the text that begins right behind the one before and
    // its line break, so every character is passed once and none is copied;
    // what is done with a line (split, trimmed, its date read) reads that
    // line alone.
    const QString text = DecodeMonthFileText(Head + DayLine.repeated(200'000));
    const QChar *const end = text.constData() + text.size();
    const QChar *next = text.constData();
    TLineReader lines(text);
    QStringView line;
    qsizetype count = 0;
    qsizetype firstOutOfPlace = -1;
    while (lines.Next(line)) {
        if (firstOutOfPlace < 0 && line.constData() != next)
            firstOutOfPlace = count;
        ++count;
        next = line.constData() + line.size();
        if (next < end && *next == u'\r')
            ++next;
        if (next < end && *next == u'\n')
            ++next;
    }
    QCOMPARE(firstOutOfPlace, -1);
    QCOMPARE(count, 3 + 200'000);
    QCOMPARE(next, end);
}

void tst_HostileFiles::brokenContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries"); // -1: any number, or the list-index error
    QTest::addColumn<QString>("remark");

    QByteArray random(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(20261217);
    for (char &b : random)
        b = char(generator.bounded(256));
    QTest::newRow("a megabyte of random bytes") << random << -1 << QString();

    QStringEncoder utf16(QStringConverter::Utf16LE);
    QByteArray odd =
        "\xFF\xFE" + QByteArray(utf16(QString::fromLatin1(Head + "0,N,abcdefgh,p,t,s,Ende")));
    odd.append('x'); // half a code unit at the end
    QTest::newRow("UTF-16 of odd length") << odd << 1 << QStringLiteral("Ende");

    QTest::newRow("UTF-8 with invalid sequences")
        << QByteArray("\xEF\xBB\xBF" + Head + "0,N,abcdefgh,p,t,s,a\xC3\x28z\xFF\r\n") << 1
        << QStringLiteral("a\uFFFD(z\uFFFD");
    QTest::newRow("UTF-8 cut inside a character")
        << QByteArray("\xEF\xBB\xBF" + Head + "0,N,abcdefgh,p,t,s,gr\xC3") << 1
        << QStringLiteral("gr\uFFFD");
    QTest::newRow("a lone surrogate in UTF-16")
        << QByteArray("\xFF\xFE" +
                      QByteArray(utf16(QString::fromLatin1(Head + "0,N,abcdefgh,p,t,s,"))) +
                      QByteArray("\x00\xD8z\x00", 4))
        << 1 << QString(QChar(0xD800)) + u'z';
}

void tst_HostileFiles::brokenContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(QString, remark);
    QTemporaryDir dir;
    Write(dir.filePath("03.2016.rox"), bytes);
    const TOutcome outcome = Read(dir.path());
    if (entries < 0) {
        QVERIFY2(outcome.Error.isEmpty() || outcome.Error.startsWith("Listenindex außerhalb"),
                 qPrintable(outcome.Error));
        return;
    }
    QCOMPARE(outcome.Error, QString());
    QCOMPARE(outcome.Entries.size(), entries);
    if (!remark.isEmpty())
        QCOMPARE(outcome.Entries.first().Cells[TPlanEntry::Bemerkung], remark);
}

void tst_HostileFiles::fiveThousandMonthFiles()
{
    QTemporaryDir dir;
    for (int i = 0; i < 5000; ++i)
        Write(dir.filePath(QStringLiteral("%1.%2.rox")
                               .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(1600 + i / 12)),
              Head + DayLine);
    const TOutcome outcome = Read(dir.path());
    QCOMPARE(outcome.Error, QString());
    QCOMPARE(outcome.Entries.size(), 5000);
}

QTEST_GUILESS_MAIN(tst_HostileFiles)
#include "tst_hostilefiles.moc"
