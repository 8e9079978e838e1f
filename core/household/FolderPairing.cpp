#include "household/FolderPairing.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

QString Nfc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// The folders a map line's name fits, in the first of three ways that finds
// any: spelt byte for byte alike, alike in normal form C, or alike in it but
// for blanks around the names. A folder whose name two spellings share can
// so still be named on its own.
QList<qsizetype> FoldersNamedBy(const QString &name, const QStringList &folders)
{
    const std::function<bool(const QString &)> ways[] = {
        [&name](const QString &folder) { return folder == name; },
        [nfc = Nfc(name)](const QString &folder) { return Nfc(folder) == nfc; },
        [trimmed = Nfc(name).trimmed()](const QString &folder) {
            return Nfc(folder).trimmed() == trimmed;
        },
    };
    for (const auto &alike : ways) {
        QList<qsizetype> found;
        for (qsizetype i = 0; i < folders.size(); ++i) {
            if (alike(folders[i]))
                found << i;
        }
        if (!found.isEmpty())
            return found;
    }
    return {};
}

std::optional<TBenutzer> UserOfId(const QList<TBenutzer> &users, const QString &benutzerId)
{
    const auto user = std::find_if(users.cbegin(), users.cend(),
                                   [&](const TBenutzer &u) { return u.BenutzerID == benutzerId; });
    if (user == users.cend())
        return std::nullopt;
    return *user;
}

// The map line that names a folder, and whether its id is a user's: a
// folder whose line is refused is not paired by name either.
struct TMapped
{
    const TFolderMapLine *Line = nullptr;
    bool Refused = false;
};

// Which folder each map line names; the lines that name none, several, one
// an earlier line names, or a user who does not exist, are refused.
QList<TMapped> MapFolders(const QStringList &folders, const QList<TBenutzer> &users,
                          const QList<TFolderMapLine> &map, QList<TPairingRefusal> &refusals)
{
    QList<TMapped> mapped(folders.size());
    for (const TFolderMapLine &line : map) {
        const QList<qsizetype> named = FoldersNamedBy(line.Folder, folders);
        if (named.isEmpty()) {
            refusals.append(
                {.Fault = TPairingFault::MapNoFolder, .Folder = line.Folder, .MapLine = line.Line});
            continue;
        }
        if (named.size() > 1) {
            QStringList several;
            for (const qsizetype i : named)
                several << folders[i];
            refusals.append({.Fault = TPairingFault::MapSeveralFolders,
                             .Folder = line.Folder,
                             .Folders = several,
                             .MapLine = line.Line});
            continue;
        }
        TMapped &target = mapped[named.first()];
        if (target.Line) {
            refusals.append({.Fault = TPairingFault::MapFolderTwice,
                             .Folder = line.Folder,
                             .MapLine = line.Line,
                             .EarlierMapLine = target.Line->Line});
            continue;
        }
        target.Line = &line;
        if (!line.BenutzerId.isEmpty() && !UserOfId(users, line.BenutzerId)) {
            target.Refused = true;
            refusals.append({.Fault = TPairingFault::MapNoUser,
                             .Folder = line.Folder,
                             .BenutzerId = line.BenutzerId,
                             .MapLine = line.Line});
        }
    }
    return mapped;
}

// The users whose name (PairingName) is the folder's.
QList<TBenutzer> UsersNamedLike(const QString &folder, const QList<TBenutzer> &users)
{
    const QString name = PairingName(folder);
    QList<TBenutzer> named;
    for (const TBenutzer &user : users) {
        const QString userName = PairingName(user.Name);
        if (!userName.isEmpty() && userName == name)
            named << user;
    }
    return named;
}

// Every folder paired by its map line or by name; the folders left out go to
// `pairing`, and so do the refusals of those that find no user or several.
QList<TFolderPair> PairEachFolder(const QStringList &folders, const QList<TBenutzer> &users,
                                  const QList<TMapped> &mapped, TFolderPairing &pairing)
{
    QList<TFolderPair> pairs;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString &folder = folders[i];
        if (const TFolderMapLine *line = mapped[i].Line) {
            if (mapped[i].Refused)
                continue;
            if (line->BenutzerId.isEmpty())
                pairing.LeftOut << folder;
            else
                pairs.append({folder, *UserOfId(users, line->BenutzerId), true});
            continue;
        }
        const QList<TBenutzer> named = UsersNamedLike(folder, users);
        if (named.size() == 1)
            pairs.append({folder, named.first(), false});
        else if (named.isEmpty())
            pairing.Refusals.append({.Fault = TPairingFault::NoUser, .Folder = folder});
        else
            pairing.Refusals.append(
                {.Fault = TPairingFault::SeveralUsers, .Folder = folder, .Users = named});
    }
    return pairs;
}

// Keeps the pairs in `pairing` but those that give a user a further folder
// by name, which are refused, one refusal for each such user.
void KeepPairsOfOneFolderByName(const QList<TFolderPair> &pairs, TFolderPairing &pairing)
{
    QHash<QString, QList<qsizetype>> byName;
    QStringList userOrder;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (pairs[i].ByMap)
            continue;
        const QString &id = pairs[i].User.BenutzerID;
        if (!byName.contains(id))
            userOrder << id;
        byName[id] << i;
    }
    QList<bool> refused(pairs.size(), false);
    for (const QString &id : userOrder) {
        const QList<qsizetype> &own = byName[id];
        if (own.size() < 2)
            continue;
        QStringList several;
        for (const qsizetype i : own) {
            several << pairs[i].Folder;
            refused[i] = true;
        }
        pairing.Refusals.append({.Fault = TPairingFault::SeveralFolders,
                                 .Folders = several,
                                 .Users = {pairs[own.first()].User}});
    }
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!refused[i])
            pairing.Pairs.append(pairs[i]);
    }
}

} // namespace

QString PairingName(const QString &name)
{
    return Nfc(name).trimmed().toCaseFolded();
}

TFolderPairing PairFolders(const QStringList &folders, const QList<TBenutzer> &users,
                           const QList<TFolderMapLine> &map)
{
    TFolderPairing pairing;
    // The map first: which folder each line names.
    const QList<TMapped> mapped = MapFolders(folders, users, map, pairing.Refusals);
    // Then every folder, by the map or by name.
    const QList<TFolderPair> pairs = PairEachFolder(folders, users, mapped, pairing);
    // Names never give a user two folders; a map line gives one on purpose.
    KeepPairsOfOneFolderByName(pairs, pairing);
    return pairing;
}

QStringList InGermanOrder(QStringList folders)
{
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    std::sort(folders.begin(), folders.end(), [&collator](const QString &a, const QString &b) {
        // Names equal to the collator (two normal forms) keep a fixed order.
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return folders;
}
