/*
 * Lists the sub-folders of a data folder, visible and hidden ones apart, and turns them into
 * pairs, left-out folders and refusals. ListDataFolder looks at the disk and throws on the first
 * fault. PairHousehold works only on that listing, the users and the map, and leaves the matching
 * to PairFolders. Its refusals are returned, not thrown, so the caller must check them before
 * using the pairs.
 */
#include "household/HouseholdFolders.h"

#include "monthfile/MonthFileSystem.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace {

bool IsMonthFileName(const QString &name)
{
    return name.endsWith(QStringLiteral(".rox"), Qt::CaseInsensitive);
}

// As a map line names a folder: alike in normal form C, but for blanks
// around the names.
bool SpeltAlike(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C).trimmed() ==
           b.normalized(QString::NormalizationForm_C).trimmed();
}

bool IsHidden(const QString &name)
{
    return name.startsWith(u'.');
}

// What an entry of the data folder is, a link followed to its end.
enum class TEntryKind
{
    Folder,
    Other,
};

TEntryKind KindOf(const QFileInfo &entry)
{
    struct stat info
    {
    };
    // stat goes through links, so what a link leads to decides the kind; ELOOP marks links that
    // run in a circle.
    if (::stat(QFile::encodeName(entry.absoluteFilePath()).constData(), &info) != 0) {
        // Only a link can fail here: the folder listed the entry itself.
        if (errno == ELOOP)
            throw ERpxError(LoopingLinkText(entry.absoluteFilePath()) + u'\n' +
                            NothingWrittenText());
        throw ERpxError(DanglingLinkText(entry.absoluteFilePath(), entry.symLinkTarget()) + u'\n' +
                        NothingWrittenText());
    }
    return S_ISDIR(info.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
}

} // namespace

QString THousehold::FolderPath(const QString &folder) const
{
    return QDir(DataFolder).filePath(folder);
}

bool HoldsMonthFiles(const QString &folder)
{
    // Hidden and system entries are asked for too, so that a month file whose name begins with "."
    // still marks its folder.
    const QStringList names = QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    return std::any_of(names.cbegin(), names.cend(), IsMonthFileName);
}

QStringList UserFoldersIn(const QString &folder)
{
    QStringList users;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (HoldsMonthFiles(dir.filePath(name)))
            users << name;
    }
    return InGermanOrder(users);
}

TDataFolderEntries ListDataFolder(const QString &dataFolder)
{
    // Names the system's reason when the folder cannot be listed at all.
    CheckFolderListable(dataFolder);
    if (HoldsMonthFiles(dataFolder))
        throw ERpxError(DataFolderIsUserFolderText(dataFolder));
    // Without the System filter a dangling link would drop out of the list unnoticed, and KindOf
    // could not report it. Sorting by name fixes which of two entries for one folder counts as the
    // first.
    const QFileInfoList entries =
        QDir(dataFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
    TDataFolderEntries listed;
    // By the folder it is, the first entry that names it.
    QHash<QString, QString> seen;
    for (const QFileInfo &entry : entries) {
        if (KindOf(entry) != TEntryKind::Folder)
            continue;
        const QString name = entry.fileName();
        // The canonical path has its links resolved: a folder "A" and a link "B" to it share one
        // key, so "B" is refused as the second name.
        const QString folder = entry.canonicalFilePath();
        if (const auto first = seen.constFind(folder); first != seen.cend())
            throw ERpxError(SameFolderTwiceText(*first, name) + u'\n' + NothingWrittenText());
        seen.insert(folder, name);
        (IsHidden(name) ? listed.Hidden : listed.Folders) << name;
    }
    // Hidden folders alone are enough to go on, since a map line may still name them.
    if (listed.Folders.isEmpty() && listed.Hidden.isEmpty())
        throw ERpxError(NoUserFoldersText(dataFolder));
    listed.Folders = InGermanOrder(listed.Folders);
    listed.Hidden = InGermanOrder(listed.Hidden);
    return listed;
}

THouseholdPairing PairHousehold(const QString &dataFolder, const TDataFolderEntries &entries,
                                const QList<TBenutzer> &users, const QList<TFolderMapLine> &map)
{
    // A hidden folder is transferred only where a map line names it.
    QStringList folders = entries.Folders;
    QList<TLeftOutFolder> hiddenLeftOut;
    for (const QString &hidden : entries.Hidden) {
        // As loose as the last way in which PairFolders matches a line. A stricter test here would
        // keep back a folder that the line fits, and the line would then be refused as naming
        // none.
        const bool named = std::any_of(map.cbegin(), map.cend(), [&](const TFolderMapLine &line) {
            return SpeltAlike(line.Folder, hidden);
        });
        if (named)
            folders << hidden;
        else
            hiddenLeftOut.append({hidden, TLeftOutReason::Hidden});
    }
    // Sorted again because the hidden folders were appended at the end; the pairs and refusals
    // follow the order given here.
    const TFolderPairing pairing = PairFolders(InGermanOrder(folders), users, map);
    THouseholdPairing result;
    result.Household.DataFolder = dataFolder;
    result.Household.Pairs = pairing.Pairs;
    for (const QString &folder : pairing.LeftOut)
        result.Household.LeftOut.append({folder, TLeftOutReason::Map});
    result.Household.LeftOut += hiddenLeftOut;
    // Pairs may be filled even when there are refusals: the folders without a fault are still
    // paired.
    result.Refusals = pairing.Refusals;
    return result;
}
