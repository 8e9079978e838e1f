/*
 * Checks that AppendUtf8 writes the same bytes as QString::toUtf8 and keeps what its buffer
 * already holds. QtTest runs the comparing slot once per table row; the rows cover the borders
 * between byte lengths and surrogates without a partner. A second test appends twice behind
 * existing text, then empties the buffer and fills it again.
 */
#include "sqlite/Utf8Encoder.h"

#include <QTest>

namespace {

QString Units(std::initializer_list<char16_t> units)
{
    // The length is passed along, so a 0 among the units stays in the text instead of ending it.
    return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
}

} // namespace

class tst_Utf8Encoder : public QObject
{
    Q_OBJECT
private slots:
    void bytesAreThoseOfToUtf8_data();
    void bytesAreThoseOfToUtf8();
    void appendsBehindWhatIsThere();
};

void tst_Utf8Encoder::bytesAreThoseOfToUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ASCII takes one byte, ü two")
        << QStringLiteral("Früh,7") << QByteArray("Fr\xC3\xBCh,7");
    QTest::newRow("NUL is a byte of its own") << Units({u'a', 0, u'b'}) << QByteArray("a\0b", 3);
    QTest::newRow("U+07FF, the last of two bytes") << Units({0x07FF}) << QByteArray("\xDF\xBF");
    QTest::newRow("U+0800, the first of three bytes")
        << Units({0x0800}) << QByteArray("\xE0\xA0\x80");
    QTest::newRow("euro sign and CJK")
        << QStringLiteral("€日") << QByteArray("\xE2\x82\xAC\xE6\x97\xA5");
    // 0xD83D carries 0x3D << 10 and 0xDE00 carries 0x200; with 0x10000 added that makes U+1F600,
    // beyond the three-byte range.
    QTest::newRow("a surrogate pair is four bytes")
        << Units({0xD83D, 0xDE00}) << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("a lone high surrogate at the end is ?")
        << Units({u'a', 0xD83D}) << QByteArray("a?");
    QTest::newRow("a lone low surrogate at the start is ?")
        << Units({0xDE00, u'b'}) << QByteArray("?b");
    QTest::newRow("a lone high surrogate, then a pair")
        << Units({0xD83D, 0xD83D, 0xDE00}) << QByteArray("?\xF0\x9F\x98\x80");
    QTest::newRow("two high surrogates, then a letter")
        << Units({0xD83D, 0xD83D, u'x'}) << QByteArray("??x");
    QTest::newRow("U+FFFF, the last of three bytes")
        << Units({0xFFFF}) << QByteArray("\xEF\xBF\xBF");
}

void tst_Utf8Encoder::bytesAreThoseOfToUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    AppendUtf8(out, text);
    QCOMPARE(out, bytes);
    // Qt's own encoder is the second reference, so a wrong byte typed into the table cannot pass
    // unnoticed.
    QCOMPARE(out, text.toUtf8());
}

void tst_Utf8Encoder::appendsBehindWhatIsThere()
{
    QByteArray out("vorher|");
    const QString long1(100000, u'ü');
    AppendUtf8(out, long1);
    AppendUtf8(out, u"|nachher");
    QCOMPARE(out, "vorher|" + long1.toUtf8() + "|nachher");
    // A buffer used again keeps its room and takes what fits without a new
    // allocation.
    const char *data = out.constData();
    // resize(0) keeps the allocation for the next append, where clear() would give it up.
    out.resize(0);
    AppendUtf8(out, u"kurz");
    QCOMPARE(out, QByteArray("kurz"));
    QCOMPARE(out.constData(), data);
}

QTEST_APPLESS_MAIN(tst_Utf8Encoder)
#include "tst_utf8encoder.moc"
