#pragma once

#include "household/FolderPairing.h"
#include "monthfile/FolderEntries.h"
#include "rpxdb/Benutzer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A household's data folder and what becomes of each folder in it: every
// sub-folder is paired with a user, refused, or left out with its reason, so
// that no user's entries stay behind without a word.

// Why a folder of the data folder is not transferred.
enum class TLeftOutReason
{
    Map,    // a map line with an empty id leaves it out
    Hidden, // its name begins with "." and nothing pairs it
    Chosen, // the window's user chose „nicht übertragen“
};

struct TLeftOutFolder
{
    QString Folder;
    TLeftOutReason Reason = TLeftOutReason::Map;

    bool operator==(const TLeftOutFolder &) const = default;
};

// The sub-folders of a data folder, by name, each list in German order. A
// link to a folder counts as that folder.
struct TDataFolderEntries
{
    QStringList Folders;
    // Names beginning with ".": the old program never made them, so they are
    // most likely copies or leftovers, transferred only on purpose.
    QStringList Hidden;
};

// A household as a run transfers it: its folders paired with users, in
// German order, and the folders left out.
struct THousehold
{
    QString DataFolder;
    QList<TFolderPair> Pairs;
    QList<TLeftOutFolder> LeftOut;
    // Entries of folders read before, by folder: a front that read them to
    // show them (the window's dialog) hands them over, and the run does not
    // read those folders again while it writes. Their notes were heard then.
    QHash<QString, std::shared_ptr<const TFolderEntries>> Read = {};

    QString FolderPath(const QString &folder) const;
};

// True when `folder` holds month files ("*.rox", in any case) itself.
bool HoldsMonthFiles(const QString &folder);

// The sub-folders of `folder` that hold month files, in German order: what
// makes a folder without month files of its own a household's data folder.
// Hidden ones are left out, as the household leaves them out.
QStringList UserFoldersIn(const QString &folder);

// Lists the sub-folders of `dataFolder`. Throws ERpxError, before anything is
// read, when it cannot be listed, when it holds month files itself (then it
// is a user folder), when it has no sub-folder, when a link in it points
// nowhere or in a circle, and when two of its entries are the same folder
// (its entries would go twice).
TDataFolderEntries ListDataFolder(const QString &dataFolder);

// The pairing of a household: PairFolders over the listed folders, the
// hidden ones only where a map line names them; every other hidden folder is
// left out. Refusals as PairFolders gives them; any means nothing may be
// read or written.
struct THouseholdPairing
{
    THousehold Household;
    QList<TPairingRefusal> Refusals;
};

THouseholdPairing PairHousehold(const QString &dataFolder, const TDataFolderEntries &entries,
                                const QList<TBenutzer> &users, const QList<TFolderMapLine> &map);
