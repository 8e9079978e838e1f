#pragma once

#include "RegionalSettings.h"
#include "household/FolderPairing.h"
#include "household/HouseholdFolders.h"
#include "monthfile/FolderEntries.h"
#include "monthfile/ReadingNote.h"
#include "present/PresentEntries.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TKeptFolderEntries;
class TSqliteDatabase;

// What is known of a household's folders before anything is written: each
// folder's entries and how many of them its user has by the folder's turn.

// A reading note of the household's folder `folder`.
using THouseholdNoteReceiver = std::function<void(const QString &folder, const TReadingNote &note)>;

struct TFolderPlan
{
    TFolderPair Pairing;
    qsizetype Entries = 0;
    // The entries its user has by the time the folder's turn comes: rows in
    // the database and rows an earlier folder of the same user writes.
    qsizetype Present = 0;
    // Of those, the ones an earlier folder writes.
    qsizetype FromEarlier = 0;
    // Months that two or more of its files give: their days stand twice.
    QList<TDuplicatedMonth> DuplicatedMonths = {};
};

qsizetype EntriesOf(const QList<TFolderPlan> &plans);

// The entries of the household's folder `folder`; of twenty folders, a
// reading error names the one it stopped in.
TFolderEntries ReadHouseholdFolder(const THousehold &household, const QString &folder,
                                   const TRegionalSettings &settings,
                                   const TReadingNoteReceiver &notes = {});

// Each user's rows on the days of the user's entries, by user id.
using TPresentByUser = QHash<QString, TPresentRows>;

// Counts, folder after folder in the order of the run, the entries each
// user has by the folder's turn: rows in the database, and rows an earlier
// folder of the same user writes.
class TPresentCount
{
public:
    TPresentCount(const QList<TFolderPair> &pairs, bool skipExisting);

    // False when the count is known without the entries: a user of one
    // folder without rows on its days has none of them.
    bool NeedsEntries(const TFolderPlan &plan, const TPresentRows &rows) const;

    // Counts into `plan` the folder's `entries` that its user has: among
    // `rows`, the user's rows in the database on the folder's days, and
    // among what the user's earlier folders write.
    void Count(TFolderPlan &plan, const TFolderEntries &entries, const TPresentRows &rows);

private:
    bool FSkipExisting;
    QHash<QString, int> FFolders; // of each user
    QHash<QString, int> FLater;   // of each user, after the one in hand
    // The rows the folders counted so far write, by user.
    TPresentByUser FWritten;
};

// Reads every folder for its count and its days (`notes` hears the reader's
// notes, when set), then, after the one pass over tab_plan for all users
// (kept in `present`), counts the entries its user has by its turn, from
// the entries `kept` holds or else read again. `beforeReading`, when set,
// is called before each folder is read and may throw to end the plan there.
QList<TFolderPlan> PlanFolders(const THousehold &household, const TRegionalSettings &settings,
                               bool skipExisting, TSqliteDatabase &connection,
                               TPresentByUser &present, const THouseholdNoteReceiver &notes,
                               TKeptFolderEntries &kept,
                               const std::function<void()> &beforeReading = {});

// The plan of folders whose entries are at hand, `entries[i]` those of
// `pairs[i]`: one pass over tab_plan for all users, then the count of each
// folder in turn. For a dialog that counts again whenever a choice changes.
QList<TFolderPlan> PlanReadFolders(const QList<TFolderPair> &pairs,
                                   const QList<const TFolderEntries *> &entries, bool skipExisting,
                                   TSqliteDatabase &connection);

// The days each user of the run has rows on, when writing while reading
// looks worth trying: none when a user has rows in a month a file of the
// user's folder is named for (as in a second run), when no file is named
// for a month, or when tab_plan or a folder cannot be read, whose fault the
// plan names in its turn.
std::optional<QHash<QString, TRowDays>>
DaysForWritingWhileReading(const THousehold &household, const TRegionalSettings &settings,
                           TSqliteDatabase &connection);
