#include "PresentEntries.h"

#include "PlanColumns.h"
#include "RpxTables.h"
#include "Utf8Encoder.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

// Keys are built in place, in a buffer used again for every row. Every key
// holds the same kinds of values in the same order (three integers, then
// texts), and a text's length comes first, so that no value can run into
// the next one whatever characters the cells hold. Numbers are written in
// as few bytes as they need: a household's second run keeps a key for each
// of its entries, and short keys save a fifth of its memory.
class TKeyBuilder
{
public:
    explicit TKeyBuilder(std::string &key) : FKey(key) { FKey.clear(); }

    void Text(QByteArrayView utf8)
    {
        Number(quint64(utf8.size()));
        FKey.append(utf8.data(), size_t(utf8.size()));
    }

    // The pieces of a date, by value (DatePiece). Zigzag, so a small
    // negative number is short too.
    void Integer(qint64 value) { Number((quint64(value) << 1) ^ quint64(value >> 63)); }

private:
    // Seven bits a byte, the high bit set on all but the last.
    void Number(quint64 value)
    {
        while (value >= 0x80) {
            FKey += char((value & 0x7F) | 0x80);
            value >>= 7;
        }
        FKey += char(value);
    }

    std::string &FKey;
};

// Reads back what TKeyBuilder wrote.
class TKeyReader
{
public:
    explicit TKeyReader(std::string_view key) : FKey(key) {}

    qint64 Integer()
    {
        const quint64 value = Number();
        return qint64(value >> 1) ^ -qint64(value & 1);
    }
    QString Text()
    {
        const size_t length = std::min(size_t(Number()), FKey.size() - FAt);
        QString text = QString::fromUtf8(FKey.data() + FAt, qsizetype(length));
        FAt += length;
        return text;
    }

private:
    quint64 Number()
    {
        quint64 value = 0;
        for (int shift = 0; FAt < FKey.size() && shift < 64; shift += 7) {
            const auto byte = quint8(FKey[FAt++]);
            value |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        return value;
    }

    std::string_view FKey;
    size_t FAt = 0;
};

// Rows with the values of an entry's key, in its order (Jahr, Monat, Tag,
// then the cells in the order of PlanColumns), read in one query: the rows
// whose always-empty columns are empty, of the user ?1 or, with `allUsers`,
// of every user, whose id then comes first, and whose Jahr lies from ?1 to
// ?2. Without `cells`, the day alone. With `since`, only the rows from the
// rowid ?3 on, which SQLite finds without passing over the others.
QString PlanRowsText(bool allUsers, bool cells = true, bool since = false)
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
    if (since)
        conditions << QStringLiteral("rowid >= ?3");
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

// A day as one number, to sort out quickly the rows that cannot equal any
// entry. Two days may share a number only when one of them is no date at all
// (a month of 70000); the full comparison follows anyway.
qint64 DayNumber(qint64 jahr, qint64 monat, qint64 tag)
{
    return (jahr << 32) ^ (monat << 16) ^ tag;
}

qint64 DayNumber(const TDatumPieces &datum)
{
    return DayNumber(datum.Jahr, datum.Monat, datum.Tag);
}

} // namespace

namespace {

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
                    QHash<QString, TPerUser> &perUser, std::optional<qint64> since, TVisit &&visit)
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
        PrepareOnTable(connection, PlanRowsText(true, true, since.has_value()), PlanTable());
    rows.BindInteger(1, firstJahr);
    rows.BindInteger(2, lastJahr);
    if (since)
        rows.BindInteger(3, *since);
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

// Murmur3's finalizer: every bit of the result depends on every bit of
// `value`, so that sums of many hashes spread.
constexpr quint64 Mixed(quint64 value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

} // namespace

quint64 KeyHash(std::string_view key)
{
    // Eight bytes a step: a proof hashes every key of a run twice, and a
    // byte at a time was a fifth of its cost. The length goes in first, so
    // that a key and the same key with zero bytes after it differ.
    quint64 hash = Mixed(key.size() ^ 0x9e3779b97f4a7c15ULL);
    size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        quint64 word = 0;
        std::memcpy(&word, key.data() + at, 8);
        hash = Mixed(hash ^ word) + 0x9e3779b97f4a7c15ULL;
    }
    quint64 rest = 0;
    if (at < key.size())
        std::memcpy(&rest, key.data() + at, key.size() - at);
    return Mixed(hash ^ rest);
}

QHash<QString, TRowDigest> ReadRowDigests(TSqliteDatabase &connection,
                                          const QHash<QString, TEntryDays> &days,
                                          std::optional<qint64> since)
{
    QHash<QString, TRowDigest> digests;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        digests.insert(it.key(), TRowDigest());
    std::string key;
    qint64 day = 0;
    ForEachUserRow(
        connection, days, digests, since,
        [&](TRowDigest &digest, const TEntryDays &userDays, const TSqliteStatement &row) {
            if (RowKeyOnDays(row, 1, userDays, key, day))
                digest.Add(key);
        });
    return digests;
}

TKeyEntry EntryOfKey(std::string_view key)
{
    TKeyReader reader(key);
    TKeyEntry entry;
    entry.Jahr = reader.Integer();
    entry.Monat = reader.Integer();
    entry.Tag = reader.Integer();
    // The cells follow in the order of PlanColumns; Schicht is the first.
    entry.Schicht = reader.Text();
    return entry;
}

bool TDaySet::Contains(qint64 day) const
{
    return std::binary_search(FDays.begin(), FDays.end(), day);
}

void TDaySet::Insert(qint64 day)
{
    const auto place = std::lower_bound(FDays.begin(), FDays.end(), day);
    if (place == FDays.end() || *place != day)
        FDays.insert(place, day);
}

void TDaySet::Sort()
{
    std::sort(FDays.begin(), FDays.end());
    FDays.erase(std::unique(FDays.begin(), FDays.end()), FDays.end());
    FDays.shrink_to_fit();
}

void AddEntryDays(TEntryDays &days, const QList<TPlannedEntry> &planned)
{
    for (const TPlannedEntry &entry : planned) {
        days.Days.Append(DayNumber(entry.Datum));
        days.FirstJahr = std::min(days.FirstJahr, entry.Datum.Jahr);
        days.LastJahr = std::max(days.LastJahr, entry.Datum.Jahr);
    }
    days.Days.Sort();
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
        connection, days, present, since,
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

namespace {

// Beyond these no entry's date lies; a row there is no entry's.
constexpr qint64 FarthestJahr = qint64(1) << 40;

qint64 MonthNumber(qint64 jahr, qint64 monat)
{
    return jahr * 12 + monat - 1;
}

} // namespace

quint32 TRowDays::DaysOf(qint64 month) const
{
    const auto place =
        std::lower_bound(FMonths.begin(), FMonths.end(), month,
                         [](const TMonth &m, qint64 value) { return m.Month < value; });
    return place != FMonths.end() && place->Month == month ? place->Days : 0;
}

void TRowDays::Add(qint64 jahr, qint64 monat, qint64 tag)
{
    if (jahr < -FarthestJahr || jahr > FarthestJahr || monat < 1 || monat > 12 || tag < 1 ||
        tag > 31)
        return;
    const qint64 month = MonthNumber(jahr, monat);
    const quint32 day = quint32(1) << (tag - 1);
    // A user's rows mostly come month by month.
    if (!FMonths.empty() && FMonths.back().Month == month)
        FMonths.back().Days |= day;
    else
        FMonths.push_back({month, day});
}

void TRowDays::Sort()
{
    std::sort(FMonths.begin(), FMonths.end(),
              [](const TMonth &a, const TMonth &b) { return a.Month < b.Month; });
    // The months that came more than once, each made one.
    std::vector<TMonth> merged;
    for (const TMonth &month : FMonths) {
        if (!merged.empty() && merged.back().Month == month.Month)
            merged.back().Days |= month.Days;
        else
            merged.push_back(month);
    }
    FMonths = std::move(merged);
}

bool TRowDays::AnyOn(const QList<TPlannedEntry> &planned) const
{
    return std::any_of(planned.begin(), planned.end(), [this](const TPlannedEntry &entry) {
        const TDatumPieces &day = entry.Datum;
        if (day.Monat < 1 || day.Monat > 12 || day.Tag < 1 || day.Tag > 31 ||
            day.Jahr < FFirstJahr || day.Jahr > FLastJahr)
            return true;
        return (DaysOf(MonthNumber(day.Jahr, day.Monat)) & (quint32(1) << (day.Tag - 1))) != 0;
    });
}

bool TRowDays::AnyIn(const QList<QDate> &months) const
{
    // A month with rows has at least one day.
    return std::any_of(months.begin(), months.end(), [this](const QDate &date) {
        return DaysOf(MonthNumber(date.year(), date.month())) != 0;
    });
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

TPresentEntries::TPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                                 const TPlanCells &entries, const QList<TPlannedEntry> &planned)
    : FEntries(entries)
{
    TEntryDays entryDays;
    AddEntryDays(entryDays, planned);
    TSqliteStatement rows = PrepareOnTable(connection, PlanRowsText(false), PlanTable());
    rows.BindText(1, benutzerId);
    while (rows.Step())
        AddRow(FRows, rows, 0, entryDays, FKey);
    FRows.Days.Sort();
}

TPresentEntries::TPresentEntries(TPresentRows rows, const TPlanCells &entries)
    : FEntries(entries), FRows(std::move(rows))
{
}

void TPresentEntries::BuildEntryKey(const TPlannedEntry &entry)
{
    TKeyBuilder builder(FKey);
    builder.Integer(entry.Datum.Jahr);
    builder.Integer(entry.Datum.Monat);
    builder.Integer(entry.Datum.Tag);
    for (const TPlanColumn &column : PlanColumns) {
        if (column.Value != TPlanValue::Cell)
            continue;
        FScratch.resize(0);
        AppendUtf8(FScratch, FEntries.Cell(entry.Row, column.Cell));
        builder.Text(FScratch);
    }
}

bool TPresentEntries::Take(const TPlannedEntry &entry)
{
    if (!FRows.Days.Contains(DayNumber(entry.Datum)))
        return false;
    BuildEntryKey(entry);
    int *const count = FRows.Counts.Find(FKey);
    if (!count || *count == 0)
        return false;
    --*count;
    return true;
}

void TPresentEntries::Add(const TPlannedEntry &entry)
{
    BuildEntryKey(entry);
    ++FRows.Counts[FKey];
    FRows.Days.Insert(DayNumber(entry.Datum));
}

void TPresentEntries::AddToDigest(const QList<TPlannedEntry> &planned, TRowDigest &digest)
{
    for (const TPlannedEntry &entry : planned) {
        BuildEntryKey(entry);
        digest.Add(FKey);
    }
}

qsizetype CountPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                              const TPlanCells &entries)
{
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    if (planned.isEmpty())
        return 0;
    TPresentEntries present(connection, benutzerId, entries, planned);
    qsizetype count = 0;
    for (const TPlannedEntry &entry : planned) {
        if (present.Take(entry))
            ++count;
    }
    return count;
}

QList<TPlannedEntry> TPresentEntries::TakeEach(const QList<TPlannedEntry> &planned,
                                               qsizetype &taken)
{
    QList<TPlannedEntry> left;
    left.reserve(planned.size());
    for (const TPlannedEntry &entry : planned) {
        if (Take(entry))
            ++taken;
        else
            left.append(entry);
    }
    return left;
}

int TPresentEntries::TakeSurplus(const TPlannedEntry &entry)
{
    if (!FRows.Days.Contains(DayNumber(entry.Datum)))
        return 0;
    BuildEntryKey(entry);
    int *const count = FRows.Counts.Find(FKey);
    return count ? std::exchange(*count, 0) : 0;
}

TEntryComparison CompareWithPlanRows(TSqliteDatabase &connection, const QString &benutzerId,
                                     const TPlanCells &entries)
{
    TEntryComparison comparison;
    const QList<TPlannedEntry> planned = PlannedEntries(entries, &comparison.Unreadable);
    TPresentEntries present(connection, benutzerId, entries, planned);
    for (const TPlannedEntry &entry : planned) {
        if (present.Take(entry))
            ++comparison.Present;
        else
            comparison.Missing.append(entry);
    }
    // Every entry's row has been taken above; what is left over is surplus.
    for (const TPlannedEntry &entry : planned) {
        if (const int surplus = present.TakeSurplus(entry))
            comparison.Doubled.append({entry, surplus});
    }
    return comparison;
}
