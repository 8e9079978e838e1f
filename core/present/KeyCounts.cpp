/*
 * Counts byte strings in a hash table with open addressing. FBlocks holds the keys' bytes, FKeys
 * says where each key lies and carries its count, and FSlots leads from a hash to a key's number.
 * A new key is stored, recorded and then entered in its slot, while growing rebuilds only the
 * slots. No key is ever removed, so a search may stop at the first empty slot.
 */
#include "present/KeyCounts.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

size_t HashOf(std::string_view key)
{
    return std::hash<std::string_view>()(key);
}

} // namespace

std::string_view TKeyCounts::Text(const TKey &key) const
{
    return {FBlocks[key.Block].data() + key.Offset, key.Length};
}

size_t TKeyCounts::SlotOf(std::string_view key) const
{
    // Works because the size is a power of two: 16 slots give the mask 15, and a search at slot 15
    // goes on at 0. It needs at least one empty slot to end, which the fill limit ensures.
    const size_t mask = FSlots.size() - 1;
    for (size_t slot = HashOf(key) & mask;; slot = (slot + 1) & mask) {
        const quint32 number = FSlots[slot];
        if (number == NoKey)
            return slot;
        const TKey &found = FKeys[number - 1];
        if (found.Length == key.size() && Text(found) == key)
            return slot;
    }
}

void TKeyCounts::Grow()
{
    FSlots.assign(FSlots.empty() ? 16 : 2 * FSlots.size(), NoKey);
    const size_t mask = FSlots.size() - 1;
    // A key's place depends on the mask, so each is placed anew. The keys all differ, so a free
    // slot is enough and no texts are compared.
    for (size_t i = 0; i < FKeys.size(); ++i) {
        size_t slot = HashOf(Text(FKeys[i])) & mask;
        while (FSlots[slot] != NoKey)
            slot = (slot + 1) & mask;
        FSlots[slot] = quint32(i + 1);
    }
}

TKeyCounts::TKey TKeyCounts::Store(std::string_view key)
{
    // A key that does not fit the last block starts a new one; a key larger
    // than a block gets one of its own size.
    if (FBlocks.empty() || FBlocks.back().size() + key.size() > BlockSize) {
        FBlocks.emplace_back();
        FBlocks.back().reserve(std::max(BlockSize, key.size()));
    }
    std::vector<char> &block = FBlocks.back();
    const TKey stored{quint32(FBlocks.size() - 1), quint32(block.size()), quint32(key.size()), 0};
    block.insert(block.end(), key.begin(), key.end());
    return stored;
}

int &TKeyCounts::operator[](std::string_view key)
{
    // Lengths and key numbers are kept in 32 bits, and a number is the index plus one.
    if (key.size() > std::numeric_limits<quint32>::max() ||
        FKeys.size() >= std::numeric_limits<quint32>::max() - 1)
        throw std::length_error("TKeyCounts: key or count of keys too large");
    // At most three quarters full, so that a search ends soon.
    if (4 * (FKeys.size() + 1) > 3 * FSlots.size())
        Grow();
    // Searched only after Grow, which moves the keys to other slots. Of 16 slots twelve may fill
    // (4 * 12 = 3 * 16); the thirteenth key doubles the table.
    const size_t slot = SlotOf(key);
    if (FSlots[slot] == NoKey) {
        FKeys.push_back(Store(key));
        FSlots[slot] = quint32(FKeys.size());
    }
    return FKeys[FSlots[slot] - 1].Count;
}

int *TKeyCounts::Find(std::string_view key)
{
    // SlotOf must not run on a table without slots, as it is before the first key.
    if (FSlots.empty())
        return nullptr;
    const quint32 number = FSlots[SlotOf(key)];
    return number == NoKey ? nullptr : &FKeys[number - 1].Count;
}

qsizetype TKeyCounts::Bytes() const
{
    qsizetype bytes = qsizetype(FKeys.capacity() * sizeof(TKey)) +
                      qsizetype(FSlots.capacity() * sizeof(quint32)) +
                      qsizetype(FBlocks.capacity() * sizeof(std::vector<char>));
    for (const std::vector<char> &block : FBlocks)
        bytes += qsizetype(block.capacity());
    return bytes;
}
