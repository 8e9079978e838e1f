#pragma once

#include "monthfile/FolderEntries.h"

#include <QtGlobal>

#include <map>
#include <optional>

// Several folders' entries read for a plan and kept for writing them, as
// long as they fit a memory budget: a run over folders that fit reads each
// once, and a folder beyond the budget is read again when its turn comes.
// Folders are known by their place in the run.
class TKeptFolderEntries
{
public:
    // What a household run may keep of the 64 MB it is held to: the
    // program itself with SQLite's page cache and the entries' days take
    // some 16 MB beside, and a margin stays.
    static constexpr qsizetype DefaultBudget = qsizetype(40) << 20;

    explicit TKeptFolderEntries(qsizetype budget = DefaultBudget) : FBudget(budget) {}

    // Keeps the entries of the folder at `place` when they fit beside those
    // kept; otherwise they are let go.
    void Offer(qsizetype place, TFolderEntries entries);

    // Lowers the budget, letting go of the folders kept last until the rest
    // fits: what is needed beside the entries turned out larger.
    void LowerBudget(qsizetype budget);

    // The kept entries of the folder at `place`, or nullptr.
    const TFolderEntries *Find(qsizetype place) const;

    // The kept entries of the folder at `place`, which are no longer kept;
    // none when they were not.
    std::optional<TFolderEntries> Take(qsizetype place);

    qsizetype Bytes() const { return FBytes; }
    qsizetype Budget() const { return FBudget; }

private:
    qsizetype FBudget;
    qsizetype FBytes = 0;
    std::map<qsizetype, TFolderEntries> FKept;
};
