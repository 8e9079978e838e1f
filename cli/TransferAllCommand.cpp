#include "CliCommon.h"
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

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <unistd.h>

namespace {

struct TTransferAllArguments
{
    QString DataFolder;
    QString Database;
    QString MapFile;
    bool Yes = false;
    bool AllowDuplicates = false;
    TRegionalSettings Settings;
    TTransferOptions Options;
    TTransferFormat Format = TTransferFormat::Text;
};

std::optional<TTransferAllArguments> ParseTransferAllArguments(const QStringList &arguments)
{
    const TCommandSyntax &command = TransferAllSyntax();
    QCommandLineParser parser;
    if (!ParseArguments(parser, arguments, command))
        return std::nullopt;
    TTransferOptions options;
    TTransferFormat format = TTransferFormat::Text;
    if (!ParseTransferOptions(parser, options, format))
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    if (!QFileInfo(positional[0]).isDir()) {
        WriteErr(FolderFaultText(positional[0]));
        return std::nullopt;
    }
    // A data folder that cannot be listed would pair no folder at all.
    CheckFolderListable(positional[0]);
    const std::optional<TRegionalSettings> settings = ApplyLocaleOption(parser, command);
    if (!settings)
        return std::nullopt;
    return TTransferAllArguments{positional[0],
                                 positional[1],
                                 parser.value(QStringLiteral("map")),
                                 parser.isSet(QStringLiteral("yes")),
                                 parser.isSet(QStringLiteral("allow-duplicates")),
                                 *settings,
                                 options,
                                 format};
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
    const QStringList folders =
        QDir(args.DataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    TFolderPairing pairing = PairFolders(folders, users, map);
    if (pairing.Refusals.isEmpty())
        return pairing;
    QStringList refusals;
    for (const TPairingRefusal &refusal : pairing.Refusals)
        refusals << RefusalText(refusal, args.MapFile);
    WriteErr(refusals.join(u'\n') + u'\n' +
             QStringLiteral("Es wurde nichts übertragen. Ordnen Sie diese Verzeichnisse mit --map "
                            "DATEI zu: eine Zeile je Verzeichnis, „Ordnername;Benutzer_ID“; eine "
                            "leere Benutzer_ID lässt das Verzeichnis aus."));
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
    return PlanLineStart(plan) + QStringLiteral("%1, davon schon vorhanden: %2")
                                     .arg(EntryCountText(plan.Entries))
                                     .arg(plan.Present);
}

QString FolderPath(const TTransferAllArguments &args, const QString &folder)
{
    return QDir(args.DataFolder).filePath(folder);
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

// Reads every folder for its count and its days (the reader's notes go to
// stderr then, each after its folder, when `notes` is set), then, after the
// one pass over tab_plan for all users, counts the entries its user has by
// its turn, from the entries `kept` holds or else read again. A later folder
// of a user counts what the earlier ones write as present, as the transfer
// will find it.
QList<TFolderPlan> PlanFolders(const TTransferAllArguments &args, const QList<TFolderPair> &pairs,
                               TSqliteDatabase &connection, TPresentByUser &present, bool notes,
                               TKeptFolderEntries &kept)
{
    QList<TFolderPlan> plans;
    QHash<QString, TEntryDays> days;
    QHash<QString, int> folders; // of each user
    for (const TFolderPair &pair : pairs) {
        ++folders[pair.User.BenutzerID];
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
    // The rows the folders planned so far write, by user.
    TPresentByUser written;
    QHash<QString, int> later = folders; // of each user, after the one in hand
    for (qsizetype place = 0; place < plans.size(); ++place) {
        TFolderPlan &plan = plans[place];
        const QString &id = plan.Pairing.User.BenutzerID;
        const TPresentRows &rows = present[id];
        // A user of one folder without rows on its days has none of its
        // entries; the folder need not be read again.
        if (rows.Counts.empty() && folders.value(id) == 1)
            continue;
        const auto earlier = written.find(id);
        std::optional<TFolderEntries> read;
        const TFolderEntries *found = kept.Find(place);
        const TFolderEntries &entries =
            found ? *found : read.emplace(ReadUserFolder(args, plan.Pairing.Folder));
        const QList<TPlannedEntry> planned = PlannedEntries(entries);
        TPresentEntries inDatabase(rows, entries);
        QList<TPlannedEntry> absent;
        for (const TPlannedEntry &entry : planned) {
            if (inDatabase.Take(entry))
                ++plan.Present;
            else
                absent.append(entry);
        }
        TPresentEntries fromEarlier(earlier == written.end() ? TPresentRows() : *earlier, entries);
        QList<TPlannedEntry> missing;
        for (const TPlannedEntry &entry : absent) {
            if (fromEarlier.Take(entry))
                ++plan.FromEarlier;
            else
                missing.append(entry);
        }
        plan.Present += plan.FromEarlier;
        // What the last folder of a user writes, no later one meets.
        if (--later[id] == 0)
            continue;
        TPresentEntries writes(earlier == written.end() ? TPresentRows() : std::move(*earlier),
                               entries);
        for (const TPlannedEntry &entry : args.Options.SkipExisting ? missing : planned)
            writes.Add(entry);
        written.insert(id, std::move(writes).Rows());
    }
    return plans;
}

// A plain run over users who have entries already would insert them twice,
// and so would a folder whose entries an earlier folder of its user brings.
bool RefusedAsSecondTransfer(const TTransferAllArguments &args, const QList<TFolderPlan> &plans)
{
    if (args.Options.SkipExisting || args.AllowDuplicates)
        return false;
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
    if (present.isEmpty())
        return false;
    WriteErr(present.join(u'\n') + u'\n' + SecondTransferAdviceText());
    return true;
}

// The refusals that come before anything is written: entries the users have
// already, or none at all. The exit status, or none when the run goes on.
std::optional<int> Refusal(const TTransferAllArguments &args, const QList<TFolderPlan> &plans)
{
    if (RefusedAsSecondTransfer(args, plans))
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

// The plan: a line per folder, and one per folder left out. With JSON,
// stdout holds the report alone, so the plan goes to stderr.
void WritePlan(const TTransferAllArguments &args, const QList<TFolderPlan> &plans,
               const QStringList &leftOut)
{
    QString plan;
    for (const TFolderPlan &folder : plans)
        plan += PlanLine(folder) + u'\n';
    for (const QString &folder : leftOut)
        plan += QStringLiteral("%1: ausgelassen (--map)\n").arg(folder);
    if (args.Format == TTransferFormat::Json)
        WriteErr(plan.chopped(1));
    else
        WriteOut(plan.toUtf8());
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

// One user's part of the report.
struct TUserReport
{
    TFolderPair Pairing;
    int Inserted = 0;
    int Skipped = 0;
};

// Follows the work on a terminal; says nothing to a pipe or a file.
class TProgress
{
public:
    explicit TProgress(qsizetype folders) : FFolders(folders), FShown(isatty(STDERR_FILENO)) {}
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

QByteArray ReportJson(const TTransferReport &total, const QList<TUserReport> &users)
{
    QByteArray out = '{' + ReportJsonMembers(total) + ", \"users\": [";
    for (qsizetype i = 0; i < users.size(); ++i) {
        const TUserReport &user = users[i];
        out += i > 0 ? ", {\"folder\": " : "{\"folder\": ";
        AppendJsonString(out, user.Pairing.Folder);
        out += ", \"user\": ";
        AppendJsonString(out, user.Pairing.User.BenutzerID);
        out += ", \"name\": ";
        AppendJsonString(out, user.Pairing.User.Name);
        out += ", \"inserted\": " + QByteArray::number(user.Inserted) +
               ", \"skipped\": " + QByteArray::number(user.Skipped) + '}';
    }
    out += "]}\n";
    return out;
}

QString UserReportLines(const QList<TUserReport> &users)
{
    QString text;
    for (const TUserReport &user : users)
        text += QStringLiteral("%1 → %2: eingefügt %3, ausgelassen %4\n")
                    .arg(user.Pairing.Folder,
                         UserNameText(user.Pairing.User.Name, user.Pairing.User.BenutzerID))
                    .arg(user.Inserted)
                    .arg(user.Skipped);
    return text;
}

} // namespace

int RunTransferAll(const QStringList &arguments)
{
    const std::optional<TTransferAllArguments> args = ParseTransferAllArguments(arguments);
    if (!args)
        return ExitError;
    TSqliteDatabase connection(args->Database);
    const std::optional<TFolderPairing> pairing = PairFolders(*args, ReadUsers(connection));
    if (!pairing)
        return ExitError;

    // A trial run changes nothing, so there is nothing to confirm.
    const bool asking = !args->Yes && !args->Options.DryRun;
    std::optional<QList<TFolderPlan>> asked;
    if (asking) {
        TPresentByUser present;
        // Read again under the write lock: nothing is kept for the writing.
        TKeptFolderEntries none(0);
        QList<TFolderPlan> plans =
            PlanFolders(*args, pairing->Pairs, connection, present, true, none);
        if (const std::optional<int> refused = Refusal(*args, plans))
            return *refused;
        WritePlan(*args, plans, pairing->LeftOut);
        qsizetype entries = 0;
        for (const TFolderPlan &plan : plans)
            entries += plan.Entries;
        const QString facts = QStringLiteral("Datenbank: %1\n%2 Benutzer, %3")
                                  .arg(args->Database)
                                  .arg(plans.size())
                                  .arg(EntryCountText(entries));
        switch (AskToTransfer(facts)) {
        case TAnswer::CannotAsk:
            return ExitError;
        case TAnswer::No:
            return ExitOk;
        case TAnswer::Yes:
            break;
        }
        asked = std::move(plans);
    }

    // From here on the write lock is held: the entries the users have are
    // counted under it, before the first row, so no other writer can come
    // between the count and the rows. Without a question this count is the
    // only one. The folders' entries read for it are kept for the writing
    // as far as they fit the memory budget, the others read again one at a
    // time; all of them in one transaction; the ids are kept only for the
    // JSON report.
    TTransferReport total;
    qsizetype inserted = 0;
    QList<TUserReport> users;
    {
        TTransferBatch batch(connection, args->Options);
        TPresentByUser present;
        TKeptFolderEntries kept;
        const QList<TFolderPlan> plans =
            PlanFolders(*args, pairing->Pairs, connection, present, !asking, kept);
        if (asked) {
            if (ChangedSinceTheQuestion(*asked, plans))
                return ExitError;
        } else {
            if (const std::optional<int> refused = Refusal(*args, plans))
                return *refused;
            WritePlan(*args, plans, pairing->LeftOut);
        }
        TProgress progress(plans.size());
        for (qsizetype i = 0; i < plans.size(); ++i) {
            const TFolderPair &pair = plans[i].Pairing;
            progress.Show(i + 1, inserted + total.Skipped);
            std::optional<TFolderEntries> folderEntries = kept.Take(i);
            if (!folderEntries)
                folderEntries.emplace(ReadUserFolder(*args, pair.Folder));
            const TTransferReport report = batch.Add(*folderEntries, pair.User.BenutzerID,
                                                     pair.Folder, &present[pair.User.BenutzerID]);
            users.append({pair, report.Inserted(), report.Skipped});
            inserted += report.Inserted();
            total.Skipped += report.Skipped;
            if (args->Format == TTransferFormat::Json)
                total.Ids += report.Ids;
        }
        progress.Show(plans.size(), inserted + total.Skipped);
        batch.Finish();
    }
    WriteOut(args->Format == TTransferFormat::Json
                 ? ReportJson(total, users)
                 : (ReportText(inserted, total.Skipped, args->Options) + UserReportLines(users))
                       .toUtf8());
    return ExitOk;
}
