#pragma once

#include "rpxdb/Benutzer.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which user each folder of a household's data folder goes to: by name, or
// as a map says. A user is never given two folders by name, for that would
// write one person's entries twice or mix two people's under one; only a map
// line may give a user a further folder, on purpose. The result is data
// only: the words are the caller's.

// One line of a map: a folder's name as the line spells it and the id of
// the user its entries go to; an empty id leaves the folder out on purpose.
// `Line` is the line's number in its file, for the refusals.
struct TFolderMapLine
{
    QString Folder;
    QString BenutzerId;
    int Line = 0;
};

// A folder and the user its entries go to.
struct TFolderPair
{
    QString Folder;
    TBenutzer User;
    bool ByMap = false;
};

enum class TPairingFault
{
    NoUser,            // no user has the folder's name (Folder)
    SeveralUsers,      // several users have the folder's name (Folder, Users)
    SeveralFolders,    // several folders have a user's name (Users: the user; Folders)
    MapFolderTwice,    // the map line names a folder an earlier line names (Folder, MapLine,
                       // EarlierMapLine)
    MapNoFolder,       // the map line names no folder of the data folder (Folder, MapLine)
    MapSeveralFolders, // the map line's name fits several folders, none exactly (Folder, MapLine,
                       // Folders)
    MapNoUser,         // the map line's id is no user's (Folder, MapLine, BenutzerId)
};

struct TPairingRefusal
{
    TPairingFault Fault = TPairingFault::NoUser;
    QString Folder{};
    QStringList Folders{};
    QList<TBenutzer> Users{};
    QString BenutzerId{};
    int MapLine = 0;
    int EarlierMapLine = 0;

    bool operator==(const TPairingRefusal &) const = default;
};

struct TFolderPairing
{
    // In the order of the folders given.
    QList<TFolderPair> Pairs;
    // Folders a map line leaves out, in the order of the folders given.
    QStringList LeftOut;
    // The map's refusals in the order of its lines, then the folders' in
    // their order, then the users' with several folders; any refusal means
    // that nothing may be read or written.
    QList<TPairingRefusal> Refusals;
};

// The form in which names pair: without blanks around it, in Unicode normal
// form C, without regard to case. A user whose name is empty in this form
// pairs only through a map.
QString PairingName(const QString &name);

// Pairs every folder of `folders` (the sub-folders' names) with one of
// `users` (as tab_benutzer lists them).
//
// A folder a map line names goes as the line says: to the user of its id, or
// left out when the id is empty. A line names the folder spelt as it is (in
// normal form C); failing that, the one folder that is so spelt but for
// blanks around it. Every other folder goes to the one user of its name
// (PairingName); several folders of one name are refused, for the user
// of that name, until the map names all of them but one.
TFolderPairing PairFolders(const QStringList &folders, const QList<TBenutzer> &users,
                           const QList<TFolderMapLine> &map);

// A household's folders in the order a German reader looks for them:
// „Öztürk“ after „Otto“, not after „Thür“. transfer-all plans, notes and
// reports in this order, and draws the ids of the folders' entries in it.
QStringList InGermanOrder(QStringList folders);
