#include "CliCommon.h"
#include "CommandTable.h"
#include "Commands.h"
#include "FolderEntries.h"
#include "FolderPairing.h"
#include "KeptFolderEntries.h"
#include "PlanOutput.h"
#include "PresentEntries.h"
#include "ProgramTexts.h"
#include "RpxErrors.h"
#include "TransferShared.h"
#include "Unit_SQL_Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The options transfer-all shares with transfer, and its map.
struct TTransferAllArguments : TTransferArguments
{
    QString MapFile;
};

std::optional<TTransferAllArguments> ParseTransferAllArguments(const TCommandLine &line)
{
    const std::optional<TTransferArguments> shared = ParseTransferArguments(line);
    if (!shared)
        return std::nullopt;
    if (!QFileInfo(shared->Source).isDir()) {
        WriteErr(FolderFaultText(shared->Source));
        return std::nullopt;
    }
    // A data folder that cannot be listed would pair no folder at all.
    CheckFolderListable(shared->Source);
    return TTransferAllArguments{*shared, line.Value(MapOption)};
}

QString MapLineText(const QString &mapFile, int line)
{
    return QStringLiteral("Zuordnungsdatei „%1“, Zeile %2").arg(mapFile).arg(line);
}

// The map file's lines; none after saying on stderr what is wrong with it.
// A folder's name may hold ";": the last one separates the id. The name is
// kept as the line spells it, blanks included, so that of two folders that
// differ only in a blank each can be named.
std::optional<QList<TFolderMapLine>> ReadMap(const QString &mapFile)
{
    QFile file(mapFile);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteErr(QStringLiteral("Die Zuordnungsdatei „%1“ kann nicht gelesen werden: %2")
                     .arg(mapFile, file.errorString()));
        return std::nullopt;
    }
    QString content = QString::fromUtf8(file.readAll());
    if (content.startsWith(u'\uFEFF'))
        content.remove(0, 1);
    QList<TFolderMapLine> lines;
    const QStringList texts = content.split(u'\n');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int number = int(i) + 1;
        QString text = texts[i];
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(u'#'))
            continue;
        const qsizetype separator = text.lastIndexOf(u';');
        const QString folder = separator < 0 ? QString() : text.left(separator);
        if (folder.trimmed().isEmpty()) {
            WriteErr(MapLineText(mapFile, number) +
                     QStringLiteral(": Erwartet wird „Ordnername;Benutzer_ID“."));
            return std::nullopt;
        }
        lines.append({folder, text.mid(separator + 1).trimmed(), number});
    }
    return lines;
}

QString QuotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QStringLiteral("„%1“").arg(name);
    return quoted.join(QStringLiteral(", "));
}

// A refusal of the pairing in words, naming the folders, users and map lines
// it concerns.
QString RefusalText(const TPairingRefusal &refusal, const QString &mapFile)
{
    switch (refusal.Fault) {
    case TPairingFault::NoUser:
        return QStringLiteral("Der Ordner „%1“ gehört zu keinem Benutzer: Keiner heißt so.")
            .arg(refusal.Folder);
    case TPairingFault::SeveralUsers: {
        QStringList ids;
        for (const TBenutzer &user : refusal.Users)
            ids << user.BenutzerID;
        return QStringLiteral("Der Ordner „%1“ passt zu mehreren Benutzern: %2.")
            .arg(refusal.Folder, ids.join(QStringLiteral(", ")));
    }
    case TPairingFault::SeveralFolders: {
        const TBenutzer &user = refusal.Users.first();
        return QStringLiteral("Zu %1 passen mehrere Ordner: %2. Ein Benutzer bekommt nach dem "
                              "Namen nur einen Ordner.")
            .arg(UserNameText(user.Name, user.BenutzerID), QuotedList(refusal.Folders));
    }
    case TPairingFault::MapFolderTwice:
        return MapLineText(mapFile, refusal.MapLine) +
               QStringLiteral(": Der Ordner „%1“ steht schon in Zeile %2.")
                   .arg(refusal.Folder)
                   .arg(refusal.EarlierMapLine);
    case TPairingFault::MapNoFolder:
        return MapLineText(mapFile, refusal.MapLine) +
               QStringLiteral(": Den Ordner „%1“ gibt es im Datenverzeichnis nicht.")
                   .arg(refusal.Folder);
    case TPairingFault::MapSeveralFolders:
        return MapLineText(mapFile, refusal.MapLine) +
               QStringLiteral(": „%1“ passt zu mehreren Ordnern: %2. Schreiben Sie den Namen "
                              "genau so, wie der Ordner heißt.")
                   .arg(refusal.Folder, QuotedList(refusal.Folders));
    case TPairingFault::MapNoUser:
        return MapLineText(mapFile, refusal.MapLine) +
               QStringLiteral(": Den Benutzer „%1“ gibt es in der Datenbank nicht.")
                   .arg(refusal.BenutzerId);
    }
    return QString();
}

// The pairing of every sub-folder (in the order of their names); none after
// naming on stderr every refusal and how to settle it.
std::optional<TFolderPairing> PairFolders(const TTransferAllArguments &args,
                                          const QList<TBenutzer> &users)
{
    QList<TFolderMapLine> map;
    if (!args.MapFile.isEmpty()) {
        const std::optional<QList<TFolderMapLine>> read = ReadMap(args.MapFile);
        if (!read)
            return std::nullopt;
        map = *read;
    }
    const TFolderPairing pairing = PairFolders(
        InGermanOrder(QDir(args.Source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)),
        users, map);
    if (pairing.Refusals.isEmpty())
        return pairing;
    QStringList refusals;
    bool byName = false;
    for (const TPairingRefusal &refusal : pairing.Refusals) {
        refusals << RefusalText(refusal, args.MapFile);
        byName = byName || refusal.Fault == TPairingFault::NoUser ||
                 refusal.Fault == TPairingFault::SeveralUsers ||
                 refusal.Fault == TPairingFault::SeveralFolders;
    }
    // A fault of the map is mended in the map; the way to a map is for
    // folders that names do not pair.
    WriteErr(refusals.join(u'\n') + u'\n' +
             (byName ? QStringLiteral("Es wurde nichts übertragen. Ordnen Sie diese Verzeichnisse "
                                      "mit --map DATEI zu: eine Zeile je Verzeichnis, "
                                      "„Ordnername;Benutzer_ID“; eine leere Benutzer_ID lässt das "
                                      "Verzeichnis aus.")
                     : NothingWrittenText()));
    return std::nullopt;
}

// What is known of a folder before anything is written.
struct TFolderPlan
{
    TFolderPair Pairing;
    qsizetype Entries = 0;
    // The entries its user has by the time the folder's turn comes: rows in
    // the database and rows an earlier folder of the same user writes.
    qsizetype Present = 0;
    // Of those, the ones an earlier folder writes.
    qsizetype FromEarlier = 0;
};

QString PlanLineStart(const TFolderPlan &plan)
{
    return QStringLiteral("%1 → %2: ")
        .arg(plan.Pairing.Folder,
             UserNameText(plan.Pairing.User.Name, plan.Pairing.User.BenutzerID));
}

QString PlanLine(const TFolderPlan &plan)
{
    if (plan.Entries == 0)
        return PlanLineStart(plan) + QStringLiteral("keine Einträge");
    return PlanLineStart(plan) + QStringLiteral("%1, davon schon vorhanden: %2")
                                     .arg(EntryCountText(plan.Entries))
                                     .arg(plan.Present);
}

QString FolderPath(const TTransferAllArguments &args, const QString &folder)
{
    return QDir(args.Source).filePath(folder);
}

// The entries of the user folder `folder`; of twenty folders, a reading
// error names the one it stopped in.
TFolderEntries ReadUserFolder(const TTransferAllArguments &args, const QString &folder,
                              const TReadingNoteReceiver &notes = {})
{
    try {
        return ReadFolderEntries(FolderPath(args, folder), args.Settings, notes);
    } catch (const EReadingError &error) {
        throw ERpxError(ReadingErrorInFolder(error, folder));
    }
}

// What the plan needs of the database: each user's rows on the days of the
// user's entries, read in one pass over tab_plan.
using TPresentByUser = QHash<QString, TPresentRows>;

// Counts, folder after folder in the order of the run, the entries each
// user has by the folder's turn: rows in the database, and rows an earlier
// folder of the same user writes.
class TPresentCount
{
public:
    TPresentCount(const QList<TFolderPair> &pairs, bool skipExisting) : FSkipExisting(skipExisting)
    {
        for (const TFolderPair &pair : pairs)
            ++FFolders[pair.User.BenutzerID];
        FLater = FFolders;
    }

    // False when the count is known without the entries: a user of one
    // folder without rows on its days has none of them.
    bool NeedsEntries(const TFolderPlan &plan, const TPresentRows &rows) const
    {
        return !rows.Counts.IsEmpty() || FFolders.value(plan.Pairing.User.BenutzerID) > 1;
    }

    // Counts into `plan` the folder's `entries` that its user has: among
    // `rows`, the user's rows in the database on the folder's days, and
    // among what the user's earlier folders write.
    void Count(TFolderPlan &plan, const TFolderEntries &entries, const TPresentRows &rows)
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
        TPresentEntries writes(earlier == FWritten.end() ? TPresentRows() : std::move(*earlier),
                               entries);
        for (const TPlannedEntry &entry : FSkipExisting ? missing : planned)
            writes.Add(entry);
        FWritten.insert(id, std::move(writes).Rows());
    }

private:
    bool FSkipExisting;
    QHash<QString, int> FFolders; // of each user
    QHash<QString, int> FLater;   // of each user, after the one in hand
    // The rows the folders counted so far write, by user.
    TPresentByUser FWritten;
};

// Reads every folder for its count and its days (the reader's notes go to
// stderr then, each after its folder, when `notes` is set), then, after the
// one pass over tab_plan for all users, counts the entries its user has by
// its turn, from the entries `kept` holds or else read again.
QList<TFolderPlan> PlanFolders(const TTransferAllArguments &args, const QList<TFolderPair> &pairs,
                               TSqliteDatabase &connection, TPresentByUser &present, bool notes,
                               TKeptFolderEntries &kept)
{
    QList<TFolderPlan> plans;
    QHash<QString, TEntryDays> days;
    for (const TFolderPair &pair : pairs) {
        TFolderEntries entries = ReadUserFolder(
            args, pair.Folder,
            notes ? WriteNoteToStderr(pair.Folder + QStringLiteral(": ")) : TReadingNoteReceiver());
        AddEntryDays(days[pair.User.BenutzerID], PlannedEntries(entries));
        plans.append({pair, entries.Count(), 0, 0});
        kept.Offer(plans.size() - 1, std::move(entries));
    }
    // The rows read take the place of entries kept, the last kept first.
    const qsizetype budget = kept.Budget();
    present = ReadPresentRows(
        connection, days, [&kept, budget](qsizetype bytes) { kept.LowerBudget(budget - bytes); });
    days.clear();
    TPresentCount count(pairs, args.Options.SkipExisting);
    for (qsizetype place = 0; place < plans.size(); ++place) {
        TFolderPlan &plan = plans[place];
        const TPresentRows &rows = present[plan.Pairing.User.BenutzerID];
        if (!count.NeedsEntries(plan, rows))
            continue;
        std::optional<TFolderEntries> read;
        const TFolderEntries *found = kept.Find(place);
        count.Count(plan, found ? *found : read.emplace(ReadUserFolder(args, plan.Pairing.Folder)),
                    rows);
    }
    return plans;
}

// What a plain run would insert twice: entries users have already, and
// entries of a folder that an earlier folder of its user brings.
QStringList PresentLines(const QList<TFolderPlan> &plans)
{
    QStringList present;
    for (const TFolderPlan &plan : plans) {
        const QString user = UserNameText(plan.Pairing.User.Name, plan.Pairing.User.BenutzerID);
        if (const qsizetype inDatabase = plan.Present - plan.FromEarlier; inDatabase > 0)
            present << AlreadyPresentText(inDatabase, plan.Entries, user);
        if (plan.FromEarlier > 0)
            present << QStringLiteral("„%1“: %2 %3 überträgt schon ein Ordner davor an %4.")
                           .arg(plan.Pairing.Folder)
                           .arg(plan.FromEarlier)
                           .arg(plan.Entries == 1
                                    ? QStringLiteral("von 1 Eintrag")
                                    : QStringLiteral("von %1 Einträgen").arg(plan.Entries),
                                user);
    }
    return present;
}

// The refusals that come before anything is written: entries the users have
// already, or none at all. The exit status, or none when the run goes on.
std::optional<int> Refusal(const TTransferAllArguments &args, const QList<TFolderPlan> &plans)
{
    if (RefusedAsSecondTransfer(args, PresentLines(plans)))
        return ExitError;
    qsizetype entries = 0;
    for (const TFolderPlan &plan : plans)
        entries += plan.Entries;
    if (entries == 0) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    return std::nullopt;
}

// The plan: a line per folder, and one per folder left out. It goes to
// stderr with the question: stdout holds the report alone, and stays empty
// when the run fails after the plan.
void WritePlan(const QList<TFolderPlan> &plans, const QStringList &leftOut)
{
    QString plan;
    for (const TFolderPlan &folder : plans)
        plan += PlanLine(folder) + u'\n';
    for (const QString &folder : leftOut)
        plan += QStringLiteral("%1: ausgelassen (--map)\n").arg(folder);
    if (!plan.isEmpty())
        WriteErr(plan.chopped(1));
}

// True after saying on stderr which counts under the write lock are not
// those the question showed.
bool ChangedSinceTheQuestion(const QList<TFolderPlan> &asked, const QList<TFolderPlan> &now)
{
    QStringList changed;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now[i].Present != asked[i].Present)
            changed << PlanLineStart(now[i]) +
                           PresentNowText(asked[i].Present, now[i].Present, now[i].Entries);
    }
    if (changed.isEmpty())
        return false;
    WriteErr(DatabaseChangedText() + u'\n' + changed.join(u'\n') + u'\n' +
             DatabaseChangedAdviceText());
    return true;
}

// Follows the work on a terminal, when `shown`; says nothing to a pipe or a
// file.
class TProgress
{
public:
    explicit TProgress(qsizetype folders, bool shown = true)
        : FFolders(folders), FShown(shown && isatty(STDERR_FILENO))
    {
    }
    ~TProgress()
    {
        if (FShown && FStarted)
            std::fputs("\n", stderr);
    }

    void Show(qsizetype folder, qsizetype entries)
    {
        if (!FShown)
            return;
        FStarted = true;
        const QString line = QStringLiteral("\rOrdner %1 von %2, Einträge bisher: %3")
                                 .arg(folder)
                                 .arg(FFolders)
                                 .arg(entries);
        std::fputs(line.toUtf8().constData(), stderr);
        std::fflush(stderr);
    }

private:
    qsizetype FFolders;
    bool FShown;
    bool FStarted = false;
};

// The folders written so far, and what became of their entries.
struct TWritten
{
    QList<TUserReport> Users;
    // The ids only for the JSON report.
    TTransferReport Total;
    qsizetype Inserted = 0;
};

void WriteFolder(TTransferBatch &batch, const TTransferAllArguments &args, const TFolderPair &pair,
                 const TFolderEntries &entries, const TPresentRows *present, TWritten &written)
{
    const TTransferReport report = batch.Add(entries, pair.User.BenutzerID, pair.Folder, present);
    written.Users.append({pair, report.Inserted(), report.Skipped});
    written.Inserted += report.Inserted();
    written.Total.Skipped += report.Skipped;
    if (args.Format == TTransferFormat::Json)
        written.Total.Ids += report.Ids;
}

// Reads the folders of a run a few ahead of their turn, one after the
// other on a thread of its own, while the one in hand is written. The
// reader's notes wait, so that they can be let go with the entries when the
// run starts over.
class TFolderReader
{
public:
    TFolderReader(const TTransferAllArguments &args, const QList<TFolderPair> &pairs, bool notes)
        : FArgs(args), FPairs(pairs), FNotes(notes), FThread([this] { Run(); })
    {
    }

    ~TFolderReader()
    {
        {
            const std::lock_guard lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
        FThread.join();
    }

    TFolderReader(const TFolderReader &) = delete;
    TFolderReader &operator=(const TFolderReader &) = delete;

    // The next folder's entries; its reading error is thrown here, in its
    // turn, after the notes so far went to stderr.
    TFolderEntries Next()
    {
        TRead read;
        {
            std::unique_lock lock(FMutex);
            FChanged.wait(lock, [this] { return !FRead.empty(); });
            read = std::move(FRead.front());
            FRead.pop_front();
        }
        FChanged.notify_all();
        const QString prefix = FPairs[FNext++].Folder + QStringLiteral(": ");
        for (const TReadingNote &note : read.Notes)
            FNoteLines << prefix + note.Text();
        if (read.Error) {
            WriteNotes();
            std::rethrow_exception(read.Error);
        }
        return std::move(*read.Entries);
    }

    // The notes of the folders read so far go to stderr, each after its folder.
    void WriteNotes()
    {
        for (const QString &line : std::as_const(FNoteLines))
            WriteErr(line);
        FNoteLines.clear();
    }

private:
    // Folders read ahead of the one written.
    static constexpr size_t Ahead = 3;

    struct TRead
    {
        std::optional<TFolderEntries> Entries;
        std::vector<TReadingNote> Notes;
        std::exception_ptr Error;
    };

    void Run()
    {
        for (const TFolderPair &pair : FPairs) {
            {
                std::unique_lock lock(FMutex);
                FChanged.wait(lock, [this] { return FStopped || FRead.size() < Ahead; });
                if (FStopped)
                    return;
            }
            TRead read;
            TReadingNoteReceiver keep;
            if (FNotes)
                keep = [&read](const TReadingNote &note) { read.Notes.push_back(note); };
            try {
                read.Entries.emplace(ReadUserFolder(FArgs, pair.Folder, keep));
            } catch (...) {
                read.Error = std::current_exception();
            }
            const bool failed = bool(read.Error);
            {
                const std::lock_guard lock(FMutex);
                FRead.push_back(std::move(read));
            }
            FChanged.notify_all();
            if (failed)
                return;
        }
    }

    const TTransferAllArguments &FArgs;
    const QList<TFolderPair> &FPairs;
    bool FNotes;
    qsizetype FNext = 0;
    QStringList FNoteLines;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<TRead> FRead;
    bool FStopped = false;
    // Last, so that it starts once the rest is there.
    std::thread FThread;
};

// Whether the run may write while it reads. A backup is made before the
// first row, and is not wanted for a run the plan refuses; --skip-existing
// leaves out entries by the rows themselves.
bool MayWriteWhileReading(const TTransferAllArguments &args)
{
    return !args.Options.SkipExisting && args.Options.BackupFile.isEmpty();
}

// The days each user of the run has rows on, when writing while reading
// looks worth trying. The plan counts the entries the users have; a folder
// none of whose entries falls on a day its user has rows on has none of
// them, whatever any other folder writes, so its count needs nothing of the
// database. A user with rows in a month a file of the folder is named for,
// as in a second run, would most likely stop the try at that folder: none
// then, as when no file is named for a month, or when tab_plan or a folder
// cannot be read, whose fault the plan names in its turn.
std::optional<QHash<QString, TRowDays>>
DaysForWritingWhileReading(const TTransferAllArguments &args, TSqliteDatabase &connection,
                           const QList<TFolderPair> &pairs)
{
    QList<QString> users;
    QList<QList<QDate>> months;
    // Only rows in the years the files are named for are read: an entry in
    // another year counts as on a day with rows.
    int firstJahr = std::numeric_limits<int>::max();
    int lastJahr = std::numeric_limits<int>::min();
    try {
        for (const TFolderPair &pair : pairs) {
            users << pair.User.BenutzerID;
            months << MonthsOfFolder(FolderPath(args, pair.Folder), args.Settings);
            for (const QDate &month : std::as_const(months.last())) {
                firstJahr = std::min(firstJahr, month.year());
                lastJahr = std::max(lastJahr, month.year());
            }
        }
        if (firstJahr > lastJahr)
            return std::nullopt;
        QHash<QString, TRowDays> days = ReadRowDays(connection, users, firstJahr, lastJahr);
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            if (days[users[i]].AnyIn(months[i]))
                return std::nullopt;
        }
        return days;
    } catch (const ERpxError &) {
        return std::nullopt;
    }
}

// The plan, with each folder written into the open transaction as soon as
// it is read, while the next ones are read. Nothing is committed before the
// plan is through: a reading error takes all of it back with the
// transaction, as a refusal does. The error of a row waits in `stop` until
// every folder is read, so that a reading error or a refusal comes first,
// as when the plan precedes the first row. None when a folder has entries
// on days its user has rows on: then the plan needs those rows, and what
// was written must go before they are read.
std::optional<QList<TFolderPlan>> WriteWhileReading(const TTransferAllArguments &args,
                                                    const QList<TFolderPair> &pairs,
                                                    TFolderReader &reader,
                                                    const QHash<QString, TRowDays> &rowDays,
                                                    TTransferBatch &batch, bool progressShown,
                                                    TWritten &written, std::exception_ptr &stop)
{
    QList<TFolderPlan> plans;
    TPresentCount count(pairs, args.Options.SkipExisting);
    const TPresentRows none;
    TProgress progress(pairs.size(), progressShown);
    for (const TFolderPair &pair : pairs) {
        const TFolderEntries entries = reader.Next();
        const auto days = rowDays.constFind(pair.User.BenutzerID);
        if (days != rowDays.cend() && days->AnyOn(PlannedEntries(entries)))
            return std::nullopt;
        plans.append({pair, entries.Count(), 0, 0});
        if (count.NeedsEntries(plans.last(), none))
            count.Count(plans.last(), entries, none);
        if (stop)
            continue;
        progress.Show(plans.size(), written.Inserted + written.Total.Skipped);
        try {
            WriteFolder(batch, args, pair, entries, nullptr, written);
        } catch (const ERpxError &) {
            stop = std::current_exception();
        }
    }
    if (!stop)
        progress.Show(plans.size(), written.Inserted + written.Total.Skipped);
    reader.WriteNotes();
    return plans;
}

// Each user's part of the report after a stop.
QList<TUserReport> NothingKept(const QList<TFolderPair> &pairs)
{
    QList<TUserReport> users;
    for (const TFolderPair &pair : pairs)
        users.append({pair, 0, 0});
    return users;
}

} // namespace

int RunTransferAll(const TCommandLine &line)
{
    const std::optional<TTransferAllArguments> args = ParseTransferAllArguments(line);
    if (!args)
        return ExitError;
    TSqliteDatabase connection(args->Database);
    const std::optional<TFolderPairing> pairing = PairFolders(*args, ReadUsers(connection));
    if (!pairing)
        return ExitError;

    const bool asking = args->Asking();
    std::optional<QList<TFolderPlan>> asked;
    if (asking) {
        TPresentByUser present;
        // Read again under the write lock: nothing is kept for the writing.
        TKeptFolderEntries none(0);
        QList<TFolderPlan> plans =
            PlanFolders(*args, pairing->Pairs, connection, present, true, none);
        if (const std::optional<int> refused = Refusal(*args, plans))
            return *refused;
        WritePlan(plans, pairing->LeftOut);
        qsizetype entries = 0;
        for (const TFolderPlan &plan : plans)
            entries += plan.Entries;
        const QString facts = QStringLiteral("Datenbank: %1\n%2 Benutzer, %3")
                                  .arg(args->Database)
                                  .arg(plans.size())
                                  .arg(EntryCountText(entries));
        if (const std::optional<int> refused = RefusedAtTheQuestion(facts))
            return *refused;
        asked = std::move(plans);
    }

    // From here on the write lock is held: the entries the users have are
    // counted under it, before anything is committed, so no other writer can
    // come between the count and the rows. Without a question this count is
    // the only one. Where no folder has entries on days its user has rows
    // on, as in a first migration, each folder is written as soon as it is
    // read; otherwise the folders' entries read for the count are kept for
    // the writing as far as they fit the memory budget, the others read
    // again one at a time. All of it in one transaction.
    TWritten written;
    // Once the plan is through, a stop is reported as transfer reports it.
    bool writing = false;
    try {
        std::optional<TTransferBatch> batch(std::in_place, connection, args->Options);
        std::exception_ptr stop;
        std::optional<QList<TFolderPlan>> early;
        if (MayWriteWhileReading(*args)) {
            if (const auto rowDays =
                    DaysForWritingWhileReading(*args, connection, pairing->Pairs)) {
                TFolderReader reader(*args, pairing->Pairs, !asking);
                // The progress follows the writing, which starts after the
                // plan is out: with a question, that is while reading again.
                early = WriteWhileReading(*args, pairing->Pairs, reader, *rowDays, *batch, asking,
                                          written, stop);
            }
            if (!early && (!written.Users.isEmpty() || stop)) {
                // The rows on the folders' days are read as they were before
                // the run.
                batch.reset();
                batch.emplace(connection, args->Options);
                written = TWritten();
                stop = nullptr;
            }
        }
        const bool writtenEarly = early.has_value();
        TPresentByUser present;
        TKeptFolderEntries kept;
        const QList<TFolderPlan> plans =
            writtenEarly ? *std::move(early)
                         : PlanFolders(*args, pairing->Pairs, connection, present, !asking, kept);
        if (asked) {
            if (ChangedSinceTheQuestion(*asked, plans))
                return ExitError;
        } else {
            if (const std::optional<int> refused = Refusal(*args, plans))
                return *refused;
            WritePlan(plans, pairing->LeftOut);
        }
        writing = true;
        if (stop)
            std::rethrow_exception(stop);
        if (!writtenEarly) {
            TProgress progress(plans.size());
            for (qsizetype i = 0; i < plans.size(); ++i) {
                const TFolderPair &pair = plans[i].Pairing;
                progress.Show(i + 1, written.Inserted + written.Total.Skipped);
                std::optional<TFolderEntries> folderEntries = kept.Take(i);
                if (!folderEntries)
                    folderEntries.emplace(ReadUserFolder(*args, pair.Folder));
                WriteFolder(*batch, *args, pair, *folderEntries, &present[pair.User.BenutzerID],
                            written);
            }
            progress.Show(plans.size(), written.Inserted + written.Total.Skipped);
        }
        batch->Finish();
    } catch (const ERpxError &error) {
        // All or nothing: no row stays, for any user.
        if (writing && args->Format == TTransferFormat::Json)
            WriteOut(
                ReportJson(TTransferReport(), NothingKept(pairing->Pairs), CommandLineText(error)));
        throw;
    }
    WriteOut(args->Format == TTransferFormat::Json
                 ? ReportJson(written.Total, written.Users)
                 : ReportText(written.Inserted, written.Total.Skipped, args->Options, written.Users)
                       .toUtf8());
    return ExitOk;
}
