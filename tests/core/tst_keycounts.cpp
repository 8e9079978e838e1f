#include "present/KeyCounts.h"

#include <QTest>

#include <map>
#include <string>

// The compact counts against std::map, which holds the same keys the plain
// way: every count, every absent key and every copy must agree with it.
class tst_KeyCounts : public QObject
{
    Q_OBJECT
private slots:
    void countsAsAMapDoes_data();
    void countsAsAMapDoes();
    void aCopyIsItsOwn();
    void memoryStaysNearTheKeys();
};

namespace {

using TReference = std::map<std::string, int>;

// The key of number i: its digits and a zero byte, with which no other
// number's key begins, then `length` bytes of all values, zero and above 127
// among them.
std::string KeyOf(int i, int length)
{
    std::string key(size_t(length), '\0');
    for (int b = 0; b < length; ++b)
        key[size_t(b)] = char((i * 131 + b * 7) & 0xFF);
    const std::string number = std::to_string(i);
    return number + '\0' + key;
}

void ExpectSame(TKeyCounts &counts, const TReference &reference)
{
    QCOMPARE(counts.Size(), qsizetype(reference.size()));
    for (const auto &[key, count] : reference) {
        const int *found = counts.Find(key);
        QVERIFY2(found, key.c_str());
        QCOMPARE(*found, count);
    }
    TReference seen;
    counts.ForEach([&seen](std::string_view key, int count) { seen.emplace(key, count); });
    QVERIFY(seen == reference);
}

} // namespace

void tst_KeyCounts::countsAsAMapDoes_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("addsEach");

    QTest::newRow("none") << 0 << 10 << 1;
    QTest::newRow("one, empty text after its number") << 1 << 0 << 3;
    QTest::newRow("past several table growths") << 5000 << 20 << 2;
    QTest::newRow("keys across many blocks") << 3000 << 200 << 1;
    QTest::newRow("keys larger than a block") << 5 << 100000 << 2;
}

void tst_KeyCounts::countsAsAMapDoes()
{
    QFETCH(int, keys);
    QFETCH(int, length);
    QFETCH(int, addsEach);

    TKeyCounts counts;
    TReference reference;
    QVERIFY(counts.IsEmpty());
    QVERIFY(!counts.Find("absent"));
    for (int round = 0; round < addsEach; ++round) {
        for (int i = 0; i < keys; ++i) {
            const std::string key = KeyOf(i, length + i % 3);
            ++counts[key];
            ++reference[key];
        }
    }
    // A count lowered through Find stays lowered, and a key looked up with
    // operator[] is added with the count 0.
    if (keys > 0) {
        const std::string first = KeyOf(0, length);
        --*counts.Find(first);
        --reference[first];
    }
    QCOMPARE(counts["added by lookup"], 0);
    reference["added by lookup"] = 0;
    ExpectSame(counts, reference);
    QVERIFY(!counts.Find(KeyOf(keys, length)));
    const std::string first = KeyOf(0, length);
    QVERIFY(!counts.Find(std::string_view(first).substr(0, first.size() - 1)));
    QVERIFY(!counts.IsEmpty());
}

void tst_KeyCounts::aCopyIsItsOwn()
{
    TKeyCounts original;
    TReference reference;
    for (int i = 0; i < 2000; ++i) {
        const std::string key = KeyOf(i, 50);
        original[key] = i;
        reference[key] = i;
    }
    TKeyCounts copy = original;
    TReference copied = reference;
    // Adding to the copy grows its last block and its table; the original
    // must not see any of it.
    for (int i = 2000; i < 4000; ++i) {
        const std::string key = KeyOf(i, 50);
        copy[key] = -i;
        copied[key] = -i;
    }
    *copy.Find(KeyOf(7, 50)) = 99;
    copied[KeyOf(7, 50)] = 99;
    ExpectSame(original, reference);
    ExpectSame(copy, copied);

    TKeyCounts moved = std::move(copy);
    ExpectSame(moved, copied);
}

void tst_KeyCounts::memoryStaysNearTheKeys()
{
    // 100,000 keys of 40 bytes: a std::unordered_map<std::string, int> takes
    // some 140 bytes a key for them; here the bytes of the key, its sixteen
    // and the table's slots, each grown by at most twice.
    constexpr qsizetype Keys = 100000;
    constexpr int Length = 40;
    TKeyCounts counts;
    qsizetype keyBytes = 0;
    for (int i = 0; i < int(Keys); ++i) {
        const std::string key = KeyOf(i, Length - 7);
        keyBytes += qsizetype(key.size());
        ++counts[key];
    }
    QVERIFY(counts.Bytes() >= keyBytes);
    // Per key: its sixteen bytes, twice over while the list grows, and a
    // slot of four in a table at least three eighths full. Beside them the
    // unused end of the last block and the list of blocks.
    constexpr qsizetype PerKey = 2 * 16 + 11;
    const qsizetype most = keyBytes + Keys * PerKey + 2 * (qsizetype(64) << 10);
    QVERIFY2(counts.Bytes() <= most,
             qPrintable(QStringLiteral("%1 > %2").arg(counts.Bytes()).arg(most)));
}

QTEST_APPLESS_MAIN(tst_KeyCounts)
#include "tst_keycounts.moc"
