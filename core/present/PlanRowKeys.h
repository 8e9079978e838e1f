#pragma once

// The key by which an entry and a plan row are matched: the day and the
// cells, as bytes, and what can be read back from it.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <string>
#include <string_view>

// Keys are built in place, in a buffer used again for every row. Every key
// holds the same kinds of values in the same order (three integers, then
// texts), and a text's length comes first, so that no value can run into
// the next one whatever characters the cells hold. Numbers are written in
// as few bytes as they need: a household's second run keeps a key for each
// of its entries, and short keys save a fifth of its memory.
class TKeyBuilder
{
public:
    explicit TKeyBuilder(std::string &key) : FKey(key) { FKey.clear(); }

    void Text(QByteArrayView utf8)
    {
        Number(quint64(utf8.size()));
        FKey.append(utf8.data(), size_t(utf8.size()));
    }

    // The pieces of a date, by value (DatePiece). Zigzag, so a small
    // negative number is short too.
    void Integer(qint64 value) { Number((quint64(value) << 1) ^ quint64(value >> 63)); }

private:
    // Seven bits a byte, the high bit set on all but the last.
    void Number(quint64 value)
    {
        while (value >= 0x80) {
            FKey += char((value & 0x7F) | 0x80);
            value >>= 7;
        }
        FKey += char(value);
    }

    std::string &FKey;
};

// Reads back what TKeyBuilder wrote.
class TKeyReader
{
public:
    explicit TKeyReader(std::string_view key) : FKey(key) {}

    qint64 Integer()
    {
        const quint64 value = Number();
        return qint64(value >> 1) ^ -qint64(value & 1);
    }
    QString Text()
    {
        const size_t length = std::min(size_t(Number()), FKey.size() - FAt);
        QString text = QString::fromUtf8(FKey.data() + FAt, qsizetype(length));
        FAt += length;
        return text;
    }

private:
    quint64 Number()
    {
        quint64 value = 0;
        for (int shift = 0; FAt < FKey.size() && shift < 64; shift += 7) {
            const auto byte = quint8(FKey[FAt++]);
            value |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        return value;
    }

    std::string_view FKey;
    size_t FAt = 0;
};

// A 64-bit hash of a key of TPresentRows::Counts.
quint64 KeyHash(std::string_view key);

// Keys as a sum of their hashes and a count: equal multisets of keys give
// equal digests, and two that differ almost never do. A run's proof holds
// a user's rows against the entries written without keeping either.
struct TRowDigest
{
    quint64 Sum = 0;
    qint64 Count = 0;

    void Add(std::string_view key)
    {
        Sum += KeyHash(key);
        ++Count;
    }
    bool operator==(const TRowDigest &) const = default;
};

// What a key of TPresentRows::Counts says of its entry: the day, and the
// first cell (Schicht), by which messages name an entry.
struct TKeyEntry
{
    qint64 Jahr = 0;
    qint64 Monat = 0;
    qint64 Tag = 0;
    QString Schicht;
};
TKeyEntry EntryOfKey(std::string_view key);
