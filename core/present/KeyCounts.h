#pragma once

#include <QtGlobal>

#include <string_view>
#include <vector>

// Counts of byte strings, kept compact: a household's second run holds one
// key for each of its entries, some hundred thousand of them, and a hash
// map of strings spends more on its nodes and the keys' own allocations than
// on the keys. Here the keys' bytes lie one after the other in blocks of
// 64 KiB, and a key costs sixteen bytes beside them and a slot of four in an
// open table kept at most three quarters full.
//
// A copy is a whole copy: keys are found by their block's number, not by an
// address, so copied blocks serve the copy as they are.
class TKeyCounts
{
public:
    // The count of `key`, which is added with the count 0 when it is not
    // there yet. The reference holds until the next key is added.
    int &operator[](std::string_view key);

    // The count of `key`, or nullptr when it is not there; the pointer holds
    // until the next key is added.
    int *Find(std::string_view key);

    bool IsEmpty() const { return FKeys.empty(); }
    qsizetype Size() const { return qsizetype(FKeys.size()); }

    // The memory the counts take, as the allocator gives it.
    qsizetype Bytes() const;

    // Calls visit(key, count) for every key, in the order they were added.
    template <class Visit> void ForEach(Visit &&visit) const
    {
        for (const TKey &key : FKeys)
            visit(Text(key), key.Count);
    }

private:
    struct TKey
    {
        quint32 Block;
        quint32 Offset;
        quint32 Length;
        int Count;
    };

    static constexpr size_t BlockSize = size_t(1) << 16;
    static constexpr quint32 NoKey = 0;

    std::string_view Text(const TKey &key) const;
    // The slot that holds `key` or, when none does, the empty slot where it
    // would go.
    size_t SlotOf(std::string_view key) const;
    void Grow();
    TKey Store(std::string_view key);

    std::vector<std::vector<char>> FBlocks;
    std::vector<TKey> FKeys;
    // The number of a key in FKeys plus one, or NoKey; a power of two long.
    std::vector<quint32> FSlots;
};
