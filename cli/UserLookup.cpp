/*
 * Turns a user id into the user's name by searching the list read from the database, and refuses
 * through the caller's outcome when no entry matches.
 */
#include "UserLookup.h"

#include "JsonOutcome.h"
#include "Unit_SQL_Utils.h"

#include <QList>

#include <algorithm>

std::optional<QString> KnownUserName(TSqliteDatabase &connection, const QString &benutzerId,
                                     TJsonOutcome &outcome)
{
    const QList<TBenutzer> users = ReadUsers(connection);
    // The comparison is exact, so an id that differs only in case counts as unknown.
    const auto user = std::find_if(users.cbegin(), users.cend(), [&benutzerId](const TBenutzer &u) {
        return u.BenutzerID == benutzerId;
    });
    if (user != users.cend())
        return user->Name;
    outcome.Refuse(
        QStringLiteral("user"),
        QStringLiteral("Der Benutzer „%1“ ist in der Datenbank nicht vorhanden.").arg(benutzerId));
    return std::nullopt;
}
