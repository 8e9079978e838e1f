/*
 * Turns a pairing refusal into one German message, chosen by its fault. Faults of the map begin
 * with what MapLineText makes of the map file and line; the others stand alone and leave `mapFile`
 * unused. Each case reads only the fields its message needs, so whoever builds the refusal must
 * fill those.
 */
#include "household/PairingTexts.h"

#include "household/FolderPairing.h"
#include "texts/ProgramTexts.h"

namespace {

QString QuotedList(const QStringList &names)
{
    // The names A and B become „A“, „B“; an empty list gives an empty string.
    QStringList quoted;
    for (const QString &name : names)
        quoted << QStringLiteral("„%1“").arg(name);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString PairingRefusalText(const TPairingRefusal &refusal, const QString &mapFile)
{
    switch (refusal.Fault) {
    case TPairingFault::NoUser:
        return QStringLiteral("Der Ordner „%1“ gehört zu keinem Benutzer: Keiner heißt so.")
            .arg(refusal.Folder);
    case TPairingFault::SeveralUsers: {
        QStringList ids;
        for (const TBenutzer &user : refusal.Users)
            ids << user.BenutzerID;
        // Both values go in with one arg call, so a folder name that itself contains %2 stays as
        // it is.
        return QStringLiteral("Der Ordner „%1“ passt zu mehreren Benutzern: %2.")
            .arg(refusal.Folder, ids.join(QStringLiteral(", ")));
    }
    case TPairingFault::SeveralFolders: {
        // The refusal must hold at least one user here, as first() needs a list that is not empty.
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
    // Reached only by a value without a case above; with no default there, a compiler can warn
    // when a new fault lacks its text.
    return QString();
}
