#include "present/PlanRowKeys.h"

#include <cstring>

namespace {

// Murmur3's finalizer: every bit of the result depends on every bit of
// `value`, so that sums of many hashes spread.
constexpr quint64 Mixed(quint64 value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

} // namespace

quint64 KeyHash(std::string_view key)
{
    // Eight bytes a step: a proof hashes every key of a run twice, and a
    // byte at a time was a fifth of its cost. The length goes in first, so
    // that a key and the same key with zero bytes after it differ.
    quint64 hash = Mixed(key.size() ^ 0x9e3779b97f4a7c15ULL);
    size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        quint64 word = 0;
        std::memcpy(&word, key.data() + at, 8);
        hash = Mixed(hash ^ word) + 0x9e3779b97f4a7c15ULL;
    }
    quint64 rest = 0;
    if (at < key.size())
        std::memcpy(&rest, key.data() + at, key.size() - at);
    return Mixed(hash ^ rest);
}

TKeyEntry EntryOfKey(std::string_view key)
{
    TKeyReader reader(key);
    TKeyEntry entry;
    entry.Jahr = reader.Integer();
    entry.Monat = reader.Integer();
    entry.Tag = reader.Integer();
    // The cells follow in the order of PlanColumns; Schicht is the first.
    entry.Schicht = reader.Text();
    return entry;
}
