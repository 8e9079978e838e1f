#include "present/PresentRows.h"

#include "rpxdb/InsertedRows.h"
#include "rpxdb/PlanColumns.h"
#include "rpxdb/RpxTables.h"
#include "sqlite/SqliteStatement.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

// Rowids from First to Last.
struct TRowIds
{
    qint64 First;
    qint64 Last;
};

// Rows with the values of an entry's key, in its order (Jahr, Monat, Tag,
// then the cells in the order of PlanColumns), read in one query: the rows
// whose always-empty columns are empty, of the user ?1 or, with `allUsers`,
// of every user, whose id then comes first, and whose Jahr lies from ?1 to
// ?2. Without `cells`, the day alone. With `ranged`, only the rows from the
// rowid ?3 to ?4, which SQLite finds without passing over the others.
QString PlanRowsText(bool allUsers, bool cells = true, bool ranged = false)
{
    QStringList values{PlanColumnName(TPlanValue::Jahr), PlanColumnName(TPlanValue::Monat),
                       PlanColumnName(TPlanValue::Tag)};
    if (allUsers)
        values.prepend(PlanColumnName(TPlanValue::BenutzerId));
    QStringList conditions;
    if (!allUsers)
        conditions << PlanColumnName(TPlanValue::BenutzerId) + QStringLiteral(" = ?1");
    else
        // By value, as DatePiece reads it: a Jahr stored as the text '2026'
        // lies between 2020 and 2030 too. Every text DatePiece takes casts to
        // its number; what else casts into the years is passed over there.
        conditions << QStringLiteral("CAST(%1 AS NUMERIC) BETWEEN ?1 AND ?2")
                          .arg(PlanColumnName(TPlanValue::Jahr));
    if (ranged)
        conditions << QStringLiteral("rowid BETWEEN ?3 AND ?4");
    for (const TPlanColumn &column : PlanColumns) {
        const QString name = QuoteSqlName(QStringView(column.Name));
        if (column.Value == TPlanValue::Cell && cells)
            values << name;
        else if (column.Value == TPlanValue::EmptyText)
            conditions << QStringLiteral("IFNULL(%1, '') = ''").arg(name);
    }
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(values.join(u','), QuoteSqlName(RpxTables::Plan), conditions.join(u" AND "));
}

// A whole number from a real: the value, when it has no fraction and lies
// where a qint64 holds it exactly.
bool WholeNumber(double number, qint64 &value)
{
    constexpr double Exact = double(qint64(1) << 53);
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > Exact)
        return false;
    value = qint64(number);
    return true;
}

// A piece of a row's date by its value, whatever type its column declares
// or the row stores: a column declared TEXT holds 2026 as '2026', and
// another program may have written '03' for March. A text counts when the
// whole of it, spaces around it aside, is a number; a real when it is whole.
// Anything else ('März', 7.5, a blob, NULL) is no day of any entry. An
// integer, which nearly every row holds, costs no conversion.
bool DatePiece(const TSqliteStatement &row, int column, qint64 &value)
{
    if (row.ColumnIsInteger(column)) {
        value = row.ColumnInteger(column);
        return true;
    }
    if (row.ColumnIsReal(column))
        return WholeNumber(row.ColumnReal(column), value);
    if (!row.ColumnIsText(column))
        return false;
    const QByteArrayView text = row.ColumnUtf8(column).trimmed();
    bool read = false;
    value = text.toLongLong(&read);
    if (read)
        return true;
    const double number = text.toDouble(&read);
    return read && WholeNumber(number, value);
}

// The day of the row the statement stands on, from column `first` on.
bool RowDay(const TSqliteStatement &row, int first, qint64 (&day)[3])
{
    return DatePiece(row, first, day[0]) && DatePiece(row, first + 1, day[1]) &&
           DatePiece(row, first + 2, day[2]);
}

// Builds into `key` the key of the row the statement stands on, its values
// from column `first` on, when its day is one of `days`; true when it did.
bool RowKeyOnDays(const TSqliteStatement &row, int first, const TEntryDays &days, std::string &key,
                  qint64 &day)
{
    qint64 pieces[3];
    if (!RowDay(row, first, pieces))
        return false;
    day = DayNumber(pieces[0], pieces[1], pieces[2]);
    if (!days.Days.Contains(day))
        return false;
    TKeyBuilder builder(key);
    for (const qint64 piece : pieces)
        builder.Integer(piece);
    for (int c = first + 3; c < row.ColumnCount(); ++c)
        builder.Text(row.ColumnUtf8(c));
    return true;
}

// Adds the row the statement stands on, its key's values from column
// `first` on, when its day is one of `days`; true when it did.
bool AddRow(TPresentRows &rows, const TSqliteStatement &row, int first, const TEntryDays &days,
            std::string &key)
{
    qint64 day = 0;
    if (!RowKeyOnDays(row, first, days, key, day))
        return false;
    ++rows.Counts[key];
    rows.Days.Append(day);
    return true;
}

// One pass over tab_plan for the users of `days`, in the years of their
// days: visit(perUser[id], days[id], row) for each row of such a user, the
// row's key values from column 1 on. `perUser` holds an entry for each
// user of `days`, which no insertion moves meanwhile. A row whose Jahr no
// entry has is no entry's: SQLite passes over it before reading its other
// values.
template <class TPerUser, class TVisit>
void ForEachUserRow(TSqliteDatabase &connection, const QHash<QString, TEntryDays> &days,
                    QHash<QString, TPerUser> &perUser, std::optional<TRowIds> ids, TVisit &&visit)
{
    // Looked up by the id's UTF-8 bytes, so that a row of another user costs
    // no text of its own.
    std::unordered_map<std::string, std::pair<const TEntryDays *, TPerUser *>> users;
    for (auto it = perUser.begin(); it != perUser.end(); ++it)
        users.emplace(it.key().toStdString(), std::pair{&*days.constFind(it.key()), &it.value()});
    if (users.empty())
        return;
    int firstJahr = std::numeric_limits<int>::max();
    int lastJahr = std::numeric_limits<int>::min();
    for (const TEntryDays &userDays : days) {
        firstJahr = std::min(firstJahr, userDays.FirstJahr);
        lastJahr = std::max(lastJahr, userDays.LastJahr);
    }
    TSqliteStatement rows =
        PrepareOnTable(connection, PlanRowsText(true, true, ids.has_value()), PlanTable());
    rows.BindInteger(1, firstJahr);
    rows.BindInteger(2, lastJahr);
    if (ids) {
        rows.BindInteger(3, ids->First);
        rows.BindInteger(4, ids->Last);
    }
    // A user's rows mostly follow one another (always so among the rows a
    // run wrote): the user is looked up again only when the id changes.
    std::string id;
    const std::pair<const TEntryDays *, TPerUser *> *user = nullptr;
    while (rows.Step()) {
        const QByteArrayView utf8 = rows.ColumnUtf8(0);
        if (!user || QByteArrayView(id.data(), qsizetype(id.size())) != utf8) {
            id.assign(utf8.data(), size_t(utf8.size()));
            const auto found = users.find(id);
            user = found == users.end() ? nullptr : &found->second;
        }
        if (user)
            visit(*user->second, *user->first, rows);
    }
}

} // namespace

namespace {

QHash<QString, TRowDigest> DigestsOf(TSqliteDatabase &connection,
                                     const QHash<QString, TEntryDays> &days,
                                     std::optional<TRowIds> ids)
{
    QHash<QString, TRowDigest> digests;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        digests.insert(it.key(), TRowDigest());
    std::string key;
    qint64 day = 0;
    ForEachUserRow(
        connection, days, digests, ids,
        [&](TRowDigest &digest, const TEntryDays &userDays, const TSqliteStatement &row) {
            if (RowKeyOnDays(row, 1, userDays, key, day))
                digest.Add(key);
        });
    return digests;
}

// The rows from `since` on, if given.
std::optional<TRowIds> RowsFrom(std::optional<qint64> since)
{
    if (!since)
        return std::nullopt;
    return TRowIds{*since, std::numeric_limits<qint64>::max()};
}

} // namespace

QHash<QString, TRowDigest> ReadRowDigests(TSqliteDatabase &connection,
                                          const QHash<QString, TEntryDays> &days,
                                          std::optional<qint64> since, qint64 halvedFrom)
{
    const std::optional<qint64> last =
        since ? HighestRowId(connection, RpxTables::Plan) : std::nullopt;
    // Unsigned, as the span of any two rowids may exceed what a qint64 holds.
    if (!last || *last < *since || quint64(*last) - quint64(*since) < quint64(halvedFrom))
        return DigestsOf(connection, days, RowsFrom(since));
    // A digest is a sum, so the run's rows can be read in two halves at
    // once: the later one through a read-only connection of its own, which
    // sees what was committed. On two cores that halves the proof's wait.
    const auto middle = qint64(quint64(*since) + (quint64(*last) - quint64(*since)) / 2);
    QHash<QString, TRowDigest> later;
    std::exception_ptr failed;
    std::jthread reader([&] {
        try {
            TSqliteDatabase own(connection.FileName(), TSqliteDatabase::TOpenMode::ReadOnly);
            later = DigestsOf(own, days, RowsFrom(middle + 1));
        } catch (...) {
            failed = std::current_exception();
        }
    });
    QHash<QString, TRowDigest> digests = DigestsOf(connection, days, TRowIds{*since, middle});
    reader.join();
    // Where a connection of its own could not read, this one reads all.
    if (failed)
        later = DigestsOf(connection, days, RowsFrom(middle + 1));
    for (auto it = digests.begin(); it != digests.end(); ++it) {
        const TRowDigest &half = later.value(it.key());
        it->Sum += half.Sum;
        it->Count += half.Count;
    }
    return digests;
}

QHash<QString, TPresentRows> ReadPresentRows(TSqliteDatabase &connection,
                                             const QHash<QString, TEntryDays> &days,
                                             const std::function<void(qsizetype bytes)> &grown,
                                             std::optional<qint64> since)
{
    // Every user first, so that no later insertion moves the rows the
    // pass points to.
    QHash<QString, TPresentRows> present;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        present.insert(it.key(), TPresentRows());
    std::string key;
    qsizetype kept = 0;
    ForEachUserRow(
        connection, days, present, RowsFrom(since),
        [&](TPresentRows &rows, const TEntryDays &userDays, const TSqliteStatement &row) {
            if (!AddRow(rows, row, 1, userDays, key))
                return;
            // Told every 4,096 rows; the memory of a user's rows
            // is counted in a few steps, whatever their number.
            constexpr qsizetype Every = 4096;
            if (grown && ++kept % Every == 0) {
                qsizetype bytes = 0;
                for (const TPresentRows &userRows : std::as_const(present))
                    bytes += userRows.Bytes();
                grown(bytes);
            }
        });
    for (TPresentRows &userRows : present)
        userRows.Days.Sort();
    return present;
}

TPresentRows ReadUserPresentRows(TSqliteDatabase &connection, const QString &benutzerId,
                                 const TEntryDays &days)
{
    TPresentRows present;
    TSqliteStatement rows = PrepareOnTable(connection, PlanRowsText(false), PlanTable());
    rows.BindText(1, benutzerId);
    std::string key;
    while (rows.Step())
        AddRow(present, rows, 0, days, key);
    present.Days.Sort();
    return present;
}

QHash<QString, TRowDays> ReadRowDays(TSqliteDatabase &connection, const QList<QString> &benutzerIds,
                                     qint64 firstJahr, qint64 lastJahr)
{
    // Every user first, so that no later insertion moves the days the
    // lookup below points to.
    QHash<QString, TRowDays> days;
    for (const QString &id : benutzerIds)
        days.insert(id, TRowDays(firstJahr, lastJahr));
    std::unordered_map<std::string, TRowDays *> users;
    for (auto it = days.begin(); it != days.end(); ++it)
        users.emplace(it.key().toStdString(), &it.value());
    if (users.empty())
        return days;
    // The rows of ReadPresentRows, their days alone.
    TSqliteStatement rows = PrepareOnTable(connection, PlanRowsText(true, false), PlanTable());
    rows.BindInteger(1, firstJahr);
    rows.BindInteger(2, lastJahr);
    // A user's rows mostly follow one another: the user is looked up again
    // only when the id changes.
    std::string id;
    TRowDays *user = nullptr;
    while (rows.Step()) {
        const QByteArrayView utf8 = rows.ColumnUtf8(0);
        if (QByteArrayView(id.data(), qsizetype(id.size())) != utf8) {
            id.assign(utf8.data(), size_t(utf8.size()));
            const auto found = users.find(id);
            user = found == users.end() ? nullptr : found->second;
        }
        qint64 day[3];
        if (user && RowDay(rows, 1, day))
            user->Add(day[0], day[1], day[2]);
    }
    for (TRowDays &userDays : days)
        userDays.Sort();
    return days;
}
