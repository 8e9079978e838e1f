#include "CliCommon.h"
#include "Commands.h"
#include "FolderEntries.h"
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
    const TCommandSpec &spec = TransferAllSpec();
    QCommandLineParser parser;
    if (!ParseArguments(parser, arguments, spec))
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
    const std::optional<TRegionalSettings> settings = ApplyLocaleOption(parser, spec);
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

// One line of the map file: a folder and the user it belongs to, or none
// (left out on purpose).
struct TMapLine
{
    QString Folder;
    QString BenutzerId;
    int Line = 0;
};

QString MapLineText(const QString &mapFile, int line)
{
    return QStringLiteral("Zuordnungsdatei „%1“, Zeile %2").arg(mapFile).arg(line);
}

// The map file's lines; none after saying on stderr what is wrong with it.
// A folder's name may hold ";": the last one separates the id.
std::optional<QList<TMapLine>> ReadMap(const QString &mapFile)
{
    QFile file(mapFile);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteErr(QStringLiteral("Die Zuordnungsdatei „%1“ kann nicht gelesen werden: %2")
                     .arg(mapFile, file.errorString()));
        return std::nullopt;
    }
    QList<TMapLine> lines;
    const QStringList texts = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int number = int(i) + 1;
        const QString text = texts[i].trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const qsizetype separator = text.lastIndexOf(u';');
        const QString folder = separator < 0 ? QString() : text.left(separator).trimmed();
        if (folder.isEmpty()) {
            WriteErr(MapLineText(mapFile, number) +
                     QStringLiteral(": Erwartet wird „Ordnername;Benutzer_ID“."));
            return std::nullopt;
        }
        for (const TMapLine &earlier : lines) {
            if (earlier.Folder == folder) {
                WriteErr(MapLineText(mapFile, number) +
                         QStringLiteral(": Der Ordner „%1“ steht schon in Zeile %2.")
                             .arg(folder)
                             .arg(earlier.Line));
                return std::nullopt;
            }
        }
        lines.append({folder, text.mid(separator + 1).trimmed(), number});
    }
    return lines;
}

// A name as folders and users are paired by it: trimmed, in Unicode normal
// form C, without regard to case.
QString PairingKey(const QString &name)
{
    return name.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded();
}

// A user folder and the user its entries go to.
struct TPairing
{
    QString Folder; // the sub-folder's name
    TBenutzer User;
};

// The pairing of every sub-folder (in the order of their names); none after
// naming on stderr every folder that pairs with no user or with two, and how
// to settle it.
std::optional<QList<TPairing>> PairFolders(const TTransferAllArguments &args,
                                           const QList<TBenutzer> &users, QStringList &leftOut)
{
    QList<TMapLine> map;
    if (!args.MapFile.isEmpty()) {
        const std::optional<QList<TMapLine>> read = ReadMap(args.MapFile);
        if (!read)
            return std::nullopt;
        map = *read;
    }
    const QStringList folders =
        QDir(args.DataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);

    QStringList refusals;
    for (const TMapLine &line : map) {
        if (!folders.contains(line.Folder))
            refusals << MapLineText(args.MapFile, line.Line) +
                            QStringLiteral(": Den Ordner „%1“ gibt es im Datenverzeichnis nicht.")
                                .arg(line.Folder);
    }
    QList<TPairing> pairings;
    for (const QString &folder : folders) {
        const auto mapped = std::find_if(
            map.cbegin(), map.cend(), [&folder](const TMapLine &l) { return l.Folder == folder; });
        if (mapped != map.cend()) {
            if (mapped->BenutzerId.isEmpty()) {
                leftOut << folder;
                continue;
            }
            const auto user = std::find_if(users.cbegin(), users.cend(), [&](const TBenutzer &u) {
                return u.BenutzerID == mapped->BenutzerId;
            });
            if (user == users.cend())
                refusals << MapLineText(args.MapFile, mapped->Line) +
                                QStringLiteral(": Den Benutzer „%1“ gibt es in der Datenbank "
                                               "nicht.")
                                    .arg(mapped->BenutzerId);
            else
                pairings.append({folder, *user});
            continue;
        }
        QList<TBenutzer> named;
        for (const TBenutzer &user : users) {
            // A user without a name pairs only through the map.
            if (!PairingKey(user.Name).isEmpty() && PairingKey(user.Name) == PairingKey(folder))
                named << user;
        }
        if (named.size() == 1) {
            pairings.append({folder, named.first()});
        } else if (named.isEmpty()) {
            refusals << QStringLiteral("Der Ordner „%1“ gehört zu keinem Benutzer: Keiner heißt "
                                       "so.")
                            .arg(folder);
        } else {
            QStringList ids;
            for (const TBenutzer &user : named)
                ids << user.BenutzerID;
            refusals << QStringLiteral("Der Ordner „%1“ passt zu mehreren Benutzern: %2.")
                            .arg(folder, ids.join(QStringLiteral(", ")));
        }
    }
    if (refusals.isEmpty())
        return pairings;
    WriteErr(refusals.join(u'\n') + u'\n' +
             QStringLiteral("Es wurde nichts übertragen. Ordnen Sie diese Verzeichnisse mit --map "
                            "DATEI zu: eine Zeile je Verzeichnis, „Ordnername;Benutzer_ID“; eine "
                            "leere Benutzer_ID lässt das Verzeichnis aus."));
    return std::nullopt;
}

// What is known of a folder before anything is written.
struct TFolderPlan
{
    TPairing Pairing;
    qsizetype Entries = 0;
    qsizetype Present = 0;
};

QString PlanLine(const TFolderPlan &plan)
{
    return QStringLiteral("%1 → %2: %3, davon schon vorhanden: %4")
        .arg(plan.Pairing.Folder,
             UserNameText(plan.Pairing.User.Name, plan.Pairing.User.BenutzerID),
             EntryCountText(plan.Entries))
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

// Reads every folder twice, one at a time: first for its count and its days
// (the reader's notes go to stderr then, each after its folder), then,
// after the one pass over tab_plan for all users, for the entries its user
// already has.
QList<TFolderPlan> PlanFolders(const TTransferAllArguments &args, const QList<TPairing> &pairings,
                               TSqliteDatabase &connection, TPresentByUser &present)
{
    QList<TFolderPlan> plans;
    QHash<QString, TEntryDays> days;
    for (const TPairing &pairing : pairings) {
        const TFolderEntries entries = ReadUserFolder(
            args, pairing.Folder, WriteNoteToStderr(pairing.Folder + QStringLiteral(": ")));
        AddEntryDays(days[pairing.User.BenutzerID], PlannedEntries(entries));
        plans.append({pairing, entries.Count(), 0});
    }
    present = ReadPresentRows(connection, days);
    days.clear();
    for (TFolderPlan &plan : plans) {
        const TPresentRows &rows = present[plan.Pairing.User.BenutzerID];
        if (rows.Counts.empty())
            continue;
        const TFolderEntries entries = ReadUserFolder(args, plan.Pairing.Folder);
        TPresentEntries user(rows, entries);
        for (const TPlannedEntry &entry : PlannedEntries(entries))
            plan.Present += user.Take(entry) ? 1 : 0;
    }
    return plans;
}

// A plain run over users who have entries already would insert them twice.
bool RefusedAsSecondTransfer(const TTransferAllArguments &args, const QList<TFolderPlan> &plans)
{
    if (args.Options.SkipExisting || args.AllowDuplicates)
        return false;
    QStringList present;
    for (const TFolderPlan &plan : plans) {
        if (plan.Present > 0)
            present << AlreadyPresentText(
                plan.Present, plan.Entries,
                UserNameText(plan.Pairing.User.Name, plan.Pairing.User.BenutzerID));
    }
    if (present.isEmpty())
        return false;
    WriteErr(present.join(u'\n') + u'\n' + SecondTransferAdviceText());
    return true;
}

// One user's part of the report.
struct TUserReport
{
    TPairing Pairing;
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
    QStringList leftOut;
    const std::optional<QList<TPairing>> pairings =
        PairFolders(*args, ReadUsers(connection), leftOut);
    if (!pairings)
        return ExitError;

    TPresentByUser present;
    const QList<TFolderPlan> plans = PlanFolders(*args, *pairings, connection, present);
    qsizetype entries = 0;
    QString plan;
    for (const TFolderPlan &folder : plans) {
        plan += PlanLine(folder) + u'\n';
        entries += folder.Entries;
    }
    for (const QString &folder : leftOut)
        plan += QStringLiteral("%1: ausgelassen (--map)\n").arg(folder);
    // A refusal leaves stdout empty, as every error does.
    if (RefusedAsSecondTransfer(*args, plans))
        return ExitError;
    if (entries == 0) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    // The plan comes before the question; with JSON, stdout holds the
    // report alone.
    if (args->Format == TTransferFormat::Json)
        WriteErr(plan.chopped(1));
    else
        WriteOut(plan.toUtf8());
    if (!args->Yes && !args->Options.DryRun) {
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
    }

    // One folder at a time in memory, all of them in one transaction. The
    // ids are kept only for the JSON report.
    TTransferReport total;
    qsizetype inserted = 0;
    QList<TUserReport> users;
    {
        TTransferBatch batch(connection, args->Options);
        TProgress progress(plans.size());
        for (qsizetype i = 0; i < plans.size(); ++i) {
            const TPairing &pairing = plans[i].Pairing;
            progress.Show(i + 1, inserted + total.Skipped);
            const TFolderEntries folderEntries = ReadUserFolder(*args, pairing.Folder);
            const TTransferReport report =
                batch.Add(folderEntries, pairing.User.BenutzerID, pairing.Folder,
                          &present[pairing.User.BenutzerID]);
            users.append({pairing, report.Inserted(), report.Skipped});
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
