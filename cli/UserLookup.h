#pragma once

#include <QString>

#include <optional>

class TJsonOutcome;
class TSqliteDatabase;

// The name of the user `benutzerId`; none after refusing into `outcome`
// that the database has no such user. The window only ever offers the ids
// of tab_benutzer; a mistyped id here would give rows to nobody.
std::optional<QString> KnownUserName(TSqliteDatabase &connection, const QString &benutzerId,
                                     TJsonOutcome &outcome);
