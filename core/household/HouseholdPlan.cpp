/*
 * Works out, before the writing proper, how many entries of each folder its user will have by that
 * folder's turn. PlanFolders reads the folders once for their counts and days, fetches the rows of
 * all users together, then goes through the folders again in run order with TPresentCount, which
 * remembers what earlier folders write. PlanReadFolders does the same on entries already in
 * memory. DaysForWritingWhileReading is a cheaper test made beforehand, from the months of the
 * files, of whether writing can start during the reading.
 */
#include "household/HouseholdPlan.h"

#include "entries/PlannedEntries.h"
#include "household/KeptFolderEntries.h"
#include "monthfile/MonthFiles.h"
#include "texts/RpxErrors.h"

#include <QDate>

#include <algorithm>
#include <limits>

qsizetype EntriesOf(const QList<TFolderPlan> &plans)
{
    qsizetype entries = 0;
    for (const TFolderPlan &plan : plans)
        entries += plan.Entries;
    return entries;
}

TFolderEntries ReadHouseholdFolder(const THousehold &household, const QString &folder,
                                   const TRegionalSettings &settings,
                                   const TReadingNoteReceiver &notes)
{
    try {
        return ReadFolderEntries(household.FolderPath(folder), settings, notes);
    } catch (const EReadingError &error) {
        throw ERpxError(ReadingErrorInFolder(error, folder));
    }
}

TPresentCount::TPresentCount(const QList<TFolderPair> &pairs, bool skipExisting)
    : FSkipExisting(skipExisting)
{
    for (const TFolderPair &pair : pairs)
        ++FFolders[pair.User.BenutzerID];
    // Count lowers FLater while FFolders stays as it is, so with the same rows NeedsEntries
    // answers alike for each folder of a user, and the countdown misses none.
    FLater = FFolders;
}

bool TPresentCount::NeedsEntries(const TFolderPlan &plan, const TPresentRows &rows) const
{
    return !rows.Counts.IsEmpty() || FFolders.value(plan.Pairing.User.BenutzerID) > 1;
}

// Must be called in run order, once per folder. Of 10 entries with 3 in the database, the other 7
// are held against the earlier folders' rows; if 2 are found there, FromEarlier is 2, Present
// becomes 3 + 2 = 5, and 5 are missing. Searching only the absent ones keeps an entry found in
// both places from counting twice.
void TPresentCount::Count(TFolderPlan &plan, const TFolderEntries &entries,
                          const TPresentRows &rows)
{
    const QString &id = plan.Pairing.User.BenutzerID;
    const auto earlier = FWritten.find(id);
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    TPresentEntries inDatabase(rows, entries);
    const QList<TPlannedEntry> absent = inDatabase.TakeEach(planned, plan.Present);
    TPresentEntries fromEarlier(earlier == FWritten.end() ? TPresentRows() : *earlier, entries);
    const QList<TPlannedEntry> missing = fromEarlier.TakeEach(absent, plan.FromEarlier);
    plan.Present += plan.FromEarlier;
    // What the last folder of a user writes, no later one meets.
    if (--FLater[id] == 0)
        return;
    // The user's rows are moved out of FWritten, extended, and put back by the insert below. With
    // FSkipExisting only the missing entries are added, 5 in the example above, otherwise all 10.
    TPresentEntries writes(earlier == FWritten.end() ? TPresentRows() : std::move(*earlier),
                           entries);
    for (const TPlannedEntry &entry : FSkipExisting ? missing : planned)
        writes.Add(entry);
    FWritten.insert(id, std::move(writes).Rows());
}

namespace {

// The notes of `folder`, for a receiver of a household's notes.
TReadingNoteReceiver NotesOf(const THouseholdNoteReceiver &notes, const QString &folder)
{
    // An unset receiver stays unset; wrapped in the lambda it would look set, and calling it would
    // throw std::bad_function_call.
    if (!notes)
        return {};
    return [&notes, folder](const TReadingNote &note) { notes(folder, note); };
}

} // namespace

QList<TFolderPlan> PlanFolders(const THousehold &household, const TRegionalSettings &settings,
                               bool skipExisting, TSqliteDatabase &connection,
                               TPresentByUser &present, const THouseholdNoteReceiver &notes,
                               TKeptFolderEntries &kept, const std::function<void()> &beforeReading)
{
    QList<TFolderPlan> plans;
    QHash<QString, TEntryDays> days;
    for (const TFolderPair &pair : household.Pairs) {
        if (beforeReading)
            beforeReading();
        TFolderEntries entries =
            ReadHouseholdFolder(household, pair.Folder, settings, NotesOf(notes, pair.Folder));
        AddEntryDays(days[pair.User.BenutzerID], PlannedEntries(entries));
        plans.append({pair, entries.Count(), 0, 0, entries.DuplicatedMonths()});
        // Offered last, because the move gives the entries away after their days, count and
        // duplicated months were taken. The place is the index in plans, by which Find asks for
        // them below.
        kept.Offer(plans.size() - 1, std::move(entries));
    }
    // The rows read take the place of entries kept, the last kept first.
    const qsizetype budget = kept.Budget();
    // Subtracts from the starting budget, not from one already lowered: of 100, calls with 10 and
    // then 30 leave 90 and then 70.
    present = ReadPresentRows(
        connection, days, [&kept, budget](qsizetype bytes) { kept.LowerBudget(budget - bytes); });
    days.clear();
    TPresentCount count(household.Pairs, skipExisting);
    for (qsizetype place = 0; place < plans.size(); ++place) {
        TFolderPlan &plan = plans[place];
        const TPresentRows &rows = present[plan.Pairing.User.BenutzerID];
        if (!count.NeedsEntries(plan, rows))
            continue;
        std::optional<TFolderEntries> read;
        const TFolderEntries *found = kept.Find(place);
        if (!found && beforeReading)
            beforeReading();
        // A folder is read again only when kept does not hold it, and without notes, since the
        // first reading gave them. The entries read live in this pass of the loop, so such folders
        // are in memory one at a time.
        count.Count(
            plan,
            found ? *found
                  : read.emplace(ReadHouseholdFolder(household, plan.Pairing.Folder, settings)),
            rows);
    }
    return plans;
}

QList<TFolderPlan> PlanReadFolders(const QList<TFolderPair> &pairs,
                                   const QList<const TFolderEntries *> &entries, bool skipExisting,
                                   TSqliteDatabase &connection)
{
    QHash<QString, TEntryDays> days;
    QList<TFolderPlan> plans;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        AddEntryDays(days[pairs[i].User.BenutzerID], PlannedEntries(*entries[i]));
        plans.append({pairs[i], entries[i]->Count(), 0, 0, entries[i]->DuplicatedMonths()});
    }
    TPresentByUser present = ReadPresentRows(connection, days);
    TPresentCount count(pairs, skipExisting);
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const TPresentRows &rows = present[pairs[i].User.BenutzerID];
        if (count.NeedsEntries(plans[i], rows))
            count.Count(plans[i], *entries[i], rows);
    }
    return plans;
}

// The plan counts the entries the users have; a folder none of whose
// entries falls on a day its user has rows on has none of them, whatever
// any other folder writes, so its count needs nothing of the database.
std::optional<QHash<QString, TRowDays>>
DaysForWritingWhileReading(const THousehold &household, const TRegionalSettings &settings,
                           TSqliteDatabase &connection)
{
    QList<QString> users;
    QList<QList<QDate>> months;
    // Only rows in the years the files are named for are read: an entry in
    // another year counts as on a day with rows.
    int firstJahr = std::numeric_limits<int>::max();
    int lastJahr = std::numeric_limits<int>::min();
    try {
        for (const TFolderPair &pair : household.Pairs) {
            users << pair.User.BenutzerID;
            months << MonthsOfFolder(household.FolderPath(pair.Folder), settings);
            for (const QDate &month : std::as_const(months.last())) {
                firstJahr = std::min(firstJahr, month.year());
                lastJahr = std::max(lastJahr, month.year());
            }
        }
        // Still the starting limits, so no folder gave a month. Months in 2023 and 2025 would give
        // the range 2023 to 2025.
        if (firstJahr > lastJahr)
            return std::nullopt;
        QHash<QString, TRowDays> days = ReadRowDays(connection, users, firstJahr, lastJahr);
        // users and months run parallel to Pairs, so a user of two folders is tested once for
        // each. One hit rules out the early way for the whole household.
        for (qsizetype i = 0; i < household.Pairs.size(); ++i) {
            if (days[users[i]].AnyIn(months[i]))
                return std::nullopt;
        }
        return days;
    } catch (const ERpxError &) {
        return std::nullopt;
    }
}
