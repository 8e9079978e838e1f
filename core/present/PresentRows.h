#pragma once

// The plan rows the users have, read from tab_plan by the days of their
// entries: counted by key, as a digest, or their days alone.

#include "present/DaySets.h"
#include "present/KeyCounts.h"
#include "present/PlanRowKeys.h"
#include "sqlite/SqliteDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

// A user's plan rows on the days of some entries, counted by the values an
// entry is matched on.
struct TPresentRows
{
    TKeyCounts Counts;
    TDaySet Days;

    // The memory the rows take.
    qsizetype Bytes() const { return Counts.Bytes() + Days.Bytes(); }
};

// The rows of several users on the days of their entries (`days`, by user),
// read in one pass over tab_plan: a run over many users costs one pass, not
// one for each of them, as there is no index on Benutzer_ID. `grown`, when
// set, hears now and then how much memory the rows read so far take, so
// that the caller can make room beside them. With `since`, only the rows
// from that rowid on are read (TInsertedRows::From).
QHash<QString, TPresentRows> ReadPresentRows(TSqliteDatabase &connection,
                                             const QHash<QString, TEntryDays> &days,
                                             const std::function<void(qsizetype bytes)> &grown = {},
                                             std::optional<qint64> since = std::nullopt);

// The rows of one user on the days of `days`, read in one query.
TPresentRows ReadUserPresentRows(TSqliteDatabase &connection, const QString &benutzerId,
                                 const TEntryDays &days);

// The digest of each user's rows on the days of `days` (by user), in one
// pass over tab_plan, with the keys ReadPresentRows counts; with `since`,
// of the rows from that rowid on, which, from `halvedFrom` rows on, are
// read in two halves at once (the later one on a thread and a read-only
// connection of its own, which must see them: after their commit).
QHash<QString, TRowDigest> ReadRowDigests(TSqliteDatabase &connection,
                                          const QHash<QString, TEntryDays> &days,
                                          std::optional<qint64> since = std::nullopt,
                                          qint64 halvedFrom = 20000);

// The days on which each of `benutzerIds` has rows that ReadPresentRows
// could find, in the years from `firstJahr` to `lastJahr`, whatever the
// entries' days: of a user's entries in those years on none of them, none
// is present. In one pass over tab_plan, with the errors of ReadPresentRows.
QHash<QString, TRowDays> ReadRowDays(TSqliteDatabase &connection, const QList<QString> &benutzerIds,
                                     qint64 firstJahr = std::numeric_limits<qint64>::min(),
                                     qint64 lastJahr = std::numeric_limits<qint64>::max());
