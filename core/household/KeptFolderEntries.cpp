/*
 * Keeps entries in a map by place, with a running byte total beside it that must change with every
 * insertion and removal.
 */
#include "household/KeptFolderEntries.h"

#include <utility>

void TKeptFolderEntries::Offer(qsizetype place, TFolderEntries entries)
{
    const qsizetype bytes = entries.Bytes();
    if (FBytes + bytes > FBudget || FKept.contains(place))
        return;
    FBytes += bytes;
    FKept.emplace(place, std::move(entries));
}

void TKeptFolderEntries::LowerBudget(qsizetype budget)
{
    FBudget = std::min(FBudget, budget);
    while (FBytes > FBudget && !FKept.empty()) {
        // The highest place goes first, whatever the order in which the folders were offered.
        const auto last = std::prev(FKept.end());
        FBytes -= last->second.Bytes();
        FKept.erase(last);
    }
}

const TFolderEntries *TKeptFolderEntries::Find(qsizetype place) const
{
    const auto found = FKept.find(place);
    return found == FKept.end() ? nullptr : &found->second;
}

std::optional<TFolderEntries> TKeptFolderEntries::Take(qsizetype place)
{
    auto found = FKept.find(place);
    if (found == FKept.end())
        return std::nullopt;
    // Counted before the move below, after which the entries may report another size.
    FBytes -= found->second.Bytes();
    std::optional<TFolderEntries> entries(std::move(found->second));
    FKept.erase(found);
    return entries;
}
