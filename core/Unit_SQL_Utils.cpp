#include "Unit_SQL_Utils.h"

#include "MonthFiles.h"
#include "ProgramTexts.h"

#include <sqlite3.h>

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int IdDigits = 6;

// A table and the columns of it that a statement names.
struct TNeededTable
{
    QString Name;
    QStringList Columns;
};

// What of `needed` the database lacks, as the German cause; nothing when
// all of it is there or the schema cannot be read.
std::optional<QString> MissingSchemaText(TSqliteDatabase &connection, const TNeededTable &needed)
{
    QStringList present;
    try {
        // table_xinfo lists the columns of views too, and no row at all for
        // a name that is neither.
        TSqliteStatement columns(connection,
                                 QStringLiteral("SELECT name FROM pragma_table_xinfo(?1)"));
        columns.BindText(1, needed.Name);
        while (columns.Step())
            present << columns.ColumnText(0);
    } catch (const ESqliteError &) {
        return std::nullopt;
    }
    if (present.isEmpty())
        return MissingTableText(connection.FileName(), needed.Name);
    for (const QString &column : needed.Columns) {
        if (!present.contains(column, Qt::CaseInsensitive))
            return MissingColumnText(connection.FileName(), needed.Name, column);
    }
    return std::nullopt;
}

// Called while `error`, thrown by preparing a statement on `needed`, is being
// handled. SQLite refuses a missing table or column with the plain
// SQLITE_ERROR of a syntax error; only its English text tells them apart.
// The schema tells them apart too: asked after the failure, it says what is
// missing, and the error says so in German, SQLite's text kept.
[[noreturn]] void RethrowWithSchemaCause(TSqliteDatabase &connection, const ESqliteError &error,
                                         const TNeededTable &needed)
{
    if ((error.ExtendedCode() & 0xFF) == SQLITE_ERROR) {
        if (const auto cause = MissingSchemaText(connection, needed)) {
            throw ESqliteError(DatabaseErrorText(*cause, error.ExtendedCode(), error.SqliteText()),
                               error.ExtendedCode(), error.SqliteText());
        }
    }
    throw;
}

// A prepared statement on `needed`, or the error that says what is missing.
TSqliteStatement Prepare(TSqliteDatabase &connection, const QString &sql,
                         const TNeededTable &needed)
{
    try {
        return TSqliteStatement(connection, sql);
    } catch (const ESqliteError &error) {
        RethrowWithSchemaCause(connection, error, needed);
    }
}

QString PaddedId(const QString &prefix, QString number)
{
    // The number text of SQLite's "MAX(...) + 1": NULL (no row, or no number)
    // reads as blank and means 1.
    if (number.trimmed().isEmpty())
        number = QStringLiteral("1");
    return prefix + number.rightJustified(IdDigits, u'0');
}

// An optional sign and decimal digits, nothing else.
std::optional<int> DecimalPiece(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    const bool negative = piece[0] == u'-';
    const qsizetype start = (negative || piece[0] == u'+') ? 1 : 0;
    if (start == piece.size())
        return std::nullopt;
    // The pieces are cut to four characters at most, so the value fits.
    int value = 0;
    for (qsizetype i = start; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
        value = value * 10 + (piece[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

struct TDatumPieces
{
    int Jahr;
    int Monat;
    int Tag;
};

// "yyyy-mm-dd" cut at fixed places; a shorter text gives shorter pieces.
std::optional<TDatumPieces> SplitDatum(QStringView datum)
{
    const auto jahr = DecimalPiece(datum.mid(0, 4));
    const auto monat = DecimalPiece(datum.mid(5, 2));
    const auto tag = DecimalPiece(datum.mid(8, 2));
    if (!jahr || !monat || !tag)
        return std::nullopt;
    return TDatumPieces{*jahr, *monat, *tag};
}

// Draws ids as NewPrefixedID would if it ran before every INSERT, but scans
// the table once. After the scan, the only rows that can raise the highest
// number are the ones this counter hands out (the write lock keeps every
// other writer out), so it keeps the highest number itself and folds each new
// id into it.
//
// Usually the next number is the highest plus one and the new id counts as
// exactly that number. The odd cases (a negative highest number gives
// "PL0000-4", which counts as 0; the largest integer plus one turns into a
// real number) are left to SQLite, so they come out as its own arithmetic.
class TPlanIdCounter
{
public:
    TPlanIdCounter(TSqliteDatabase &connection, const QString &prefix, const QString &table,
                   const QString &column)
        : FConnection(connection), FPrefix(prefix),
          FPrefixHasOnlyLetters(
              std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) { return c.isLetter(); }))
    {
        TSqliteStatement highest(
            connection, QStringLiteral("SELECT MAX(CAST(LTRIM(%1, ?1) AS INTEGER)) FROM %2")
                            .arg(QuoteSqlName(column), QuoteSqlName(table)));
        highest.BindText(1, prefix);
        if (highest.Step() && !highest.ColumnIsNull(0))
            FHighest = highest.ColumnInteger(0);
    }

    QString Next()
    {
        // The usual case: a number that stays within the integers and a
        // prefix that LTRIM strips whole, so the new id counts as exactly
        // its number. One allocation per id.
        if (FPrefixHasOnlyLetters &&
            (!FHighest || (*FHighest >= 0 && *FHighest < std::numeric_limits<qint64>::max()))) {
            const qint64 number = FHighest ? *FHighest + 1 : 1;
            FHighest = number;
            char digits[24];
            const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
            const qsizetype length = written.ptr - digits;
            QString id;
            id.reserve(FPrefix.size() + std::max<qsizetype>(length, IdDigits));
            id += FPrefix;
            for (qsizetype i = length; i < IdDigits; ++i)
                id += u'0';
            id += QLatin1StringView(digits, length);
            return id;
        }
        QString number;
        if (!FHighest)
            number = QStringLiteral("1");
        else if (*FHighest == std::numeric_limits<qint64>::max())
            number = Evaluate(QStringLiteral("SELECT ?1 + 1"), *FHighest);
        else
            number = QString::number(*FHighest + 1);
        const QString id = PaddedId(FPrefix, number);

        // LTRIM stops at the first digit only if no digit is in the prefix.
        const bool plain = FPrefixHasOnlyLetters && !number.isEmpty() &&
                           std::all_of(number.cbegin(), number.cend(),
                                       [](QChar c) { return c >= u'0' && c <= u'9'; });
        const qint64 value = plain ? number.toLongLong() : NumberOf(id);
        FHighest = FHighest ? std::max(*FHighest, value) : value;
        return id;
    }

private:
    QString Evaluate(const QString &sql, qint64 value)
    {
        TSqliteStatement statement(FConnection, sql);
        statement.BindInteger(1, value);
        statement.Step();
        return statement.ColumnText(0);
    }

    qint64 NumberOf(const QString &id)
    {
        TSqliteStatement statement(FConnection,
                                   QStringLiteral("SELECT CAST(LTRIM(?1, ?2) AS INTEGER)"));
        statement.BindText(1, id);
        statement.BindText(2, FPrefix);
        statement.Step();
        return statement.ColumnInteger(0);
    }

    TSqliteDatabase &FConnection;
    QString FPrefix;
    bool FPrefixHasOnlyLetters;
    std::optional<qint64> FHighest;
};

// Where a column of a new plan row takes its value from.
enum class TPlanValue
{
    NewId,
    BenutzerId,
    Jahr,
    Monat,
    Tag,
    Cell,
    EmptyText
};

struct TPlanColumn
{
    const char16_t *Name;
    TPlanValue Value;
    int Cell = -1; // the entry's cell, for TPlanValue::Cell
};

// The INSERT names these columns in this order and binds column i to ?i+1,
// so a column added or moved here is bound in step.
constexpr std::array<TPlanColumn, 12> PlanColumns{{
    {u"Plan_ID", TPlanValue::NewId},
    {u"Benutzer_ID", TPlanValue::BenutzerId},
    {u"Jahr", TPlanValue::Jahr},
    {u"Monat", TPlanValue::Monat},
    {u"Tag", TPlanValue::Tag},
    {u"Schicht", TPlanValue::Cell, TPlanEntry::Schicht},
    {u"Dienstzeit1", TPlanValue::Cell, TPlanEntry::Dienstzeit},
    // The successor keeps a second working time that the month files never
    // had; it gets the empty text, not NULL.
    {u"Dienstzeit2", TPlanValue::EmptyText},
    {u"Pausen", TPlanValue::Cell, TPlanEntry::Pause},
    {u"Taetigkeit", TPlanValue::Cell, TPlanEntry::Taetigkeit},
    {u"Stunden", TPlanValue::Cell, TPlanEntry::Stunden},
    {u"Bemerkung", TPlanValue::Cell, TPlanEntry::Bemerkung},
}};

// The plan table as the INSERT needs it, for saying what a database lacks.
TNeededTable PlanTable()
{
    TNeededTable table{RpxTables::Plan, {}};
    for (const TPlanColumn &column : PlanColumns)
        table.Columns << QString::fromUtf16(column.Name);
    return table;
}

QString InsertPlanText()
{
    QStringList names;
    QStringList markers;
    for (size_t i = 0; i < PlanColumns.size(); ++i) {
        names << QuoteSqlName(QStringView(PlanColumns[i].Name));
        markers << QStringLiteral("?%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuoteSqlName(RpxTables::Plan), names.join(u','), markers.join(u','));
}

// The statements of a transfer inside its transaction: the id counter and
// the prepared INSERT.
class TPlanRowWriter
{
public:
    TPlanRowWriter(TSqliteDatabase &connection, const QString &benutzerId)
        : FBenutzerId(benutzerId),
          FCounter(connection, RpxTables::PlanIdPrefix, RpxTables::Plan, RpxTables::PlanId),
          FInsert(connection, InsertPlanText())
    {
    }

    // Inserts the row under a new id and returns the id.
    QString Insert(const TPlanRow &row, const TDatumPieces &datum)
    {
        const QString id = FCounter.Next();
        for (size_t i = 0; i < PlanColumns.size(); ++i)
            Bind(int(i) + 1, PlanColumns[i], row, datum, id);
        FInsert.Step();
        return id;
    }

private:
    void Bind(int parameter, const TPlanColumn &column, const TPlanRow &row,
              const TDatumPieces &datum, const QString &id)
    {
        switch (column.Value) {
        case TPlanValue::NewId:
            return FInsert.BindText(parameter, id);
        case TPlanValue::BenutzerId:
            return FInsert.BindText(parameter, FBenutzerId);
        case TPlanValue::Jahr:
            return FInsert.BindInteger(parameter, datum.Jahr);
        case TPlanValue::Monat:
            return FInsert.BindInteger(parameter, datum.Monat);
        case TPlanValue::Tag:
            return FInsert.BindInteger(parameter, datum.Tag);
        case TPlanValue::Cell:
            return FInsert.BindText(parameter, row.Cell(column.Cell));
        case TPlanValue::EmptyText:
            return FInsert.BindText(parameter, QString());
        }
    }

    const QString &FBenutzerId;
    TPlanIdCounter FCounter;
    TSqliteStatement FInsert;
};

// An entry whose Datum reads, on its way into the table.
struct TPlannedRow
{
    const TPlanRow *Row;
    TDatumPieces Datum;
};

// Keys are built in place, in a buffer used again for every row: each value
// is tagged and its length comes first, so that no value can run into the
// next one whatever characters the cells hold.
class TKeyBuilder
{
public:
    explicit TKeyBuilder(std::string &key) : FKey(key) { FKey.clear(); }

    void Text(QByteArrayView utf8)
    {
        Header('t', utf8.size());
        FKey.append(utf8.data(), size_t(utf8.size()));
    }

    // Integers compare as integers, as SQLite compares them: 2016 stored as
    // a text is not the integer 2016.
    void Integer(qint64 value)
    {
        Header('i', sizeof value);
        FKey.append(reinterpret_cast<const char *>(&value), sizeof value);
    }

private:
    void Header(char tag, qsizetype size)
    {
        const quint32 length = quint32(size);
        FKey += tag;
        FKey.append(reinterpret_cast<const char *>(&length), sizeof length);
    }

    std::string &FKey;
};

// The name of the column that takes its value from `value`.
QString PlanColumnName(TPlanValue value)
{
    const auto column = std::find_if(PlanColumns.cbegin(), PlanColumns.cend(),
                                     [value](const TPlanColumn &c) { return c.Value == value; });
    return QuoteSqlName(QStringView(column->Name));
}

// The values by which an entry counts as present: Jahr, Monat and Tag, then
// the cells in the order of PlanColumns, as the UTF-8 text that the INSERT
// binds.
void EntryKey(std::string &key, QByteArray &scratch, const TPlannedRow &planned)
{
    TKeyBuilder builder(key);
    builder.Integer(planned.Datum.Jahr);
    builder.Integer(planned.Datum.Monat);
    builder.Integer(planned.Datum.Tag);
    for (const TPlanColumn &column : PlanColumns) {
        if (column.Value != TPlanValue::Cell)
            continue;
        scratch.resize(0);
        AppendUtf8(scratch, planned.Row->Cell(column.Cell));
        builder.Text(scratch);
    }
}

// The user's rows with the values of EntryKey, in its order, read in one
// query: the rows of ?1 whose always-empty columns are empty (NULL counts as
// empty, as everywhere the converter reads).
QString UserRowsText()
{
    QStringList values{PlanColumnName(TPlanValue::Jahr), PlanColumnName(TPlanValue::Monat),
                       PlanColumnName(TPlanValue::Tag)};
    QStringList conditions{PlanColumnName(TPlanValue::BenutzerId) + QStringLiteral(" = ?1")};
    for (const TPlanColumn &column : PlanColumns) {
        const QString name = QuoteSqlName(QStringView(column.Name));
        if (column.Value == TPlanValue::Cell)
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

// The entries the user has already, as a multiset: each present row stands
// for one entry, so of two equal entries and one equal row one entry is
// present and the other is not. The user's rows are read in one query; a row
// on a day without an entry is passed over at once, the others are counted
// by their values in a hash table. Entries are compared only on days that
// have such rows.
class TPresentEntries
{
public:
    TPresentEntries(TSqliteDatabase &connection, const QString &benutzerId,
                    const QList<TPlannedRow> &planned)
    {
        std::unordered_set<qint64> entryDays;
        entryDays.reserve(size_t(planned.size()));
        for (const TPlannedRow &row : planned)
            entryDays.insert(DayNumber(row.Datum.Jahr, row.Datum.Monat, row.Datum.Tag));

        TSqliteStatement rows = Prepare(connection, UserRowsText(), PlanTable());
        rows.BindText(1, benutzerId);
        // The result columns are the values of EntryKey, in its order: the
        // day's three integers first.
        const int columns = rows.ColumnCount();
        std::string key;
        while (rows.Step()) {
            if (!rows.ColumnIsInteger(0) || !rows.ColumnIsInteger(1) || !rows.ColumnIsInteger(2))
                continue;
            const qint64 day =
                DayNumber(rows.ColumnInteger(0), rows.ColumnInteger(1), rows.ColumnInteger(2));
            if (!entryDays.contains(day))
                continue;
            TKeyBuilder builder(key);
            for (int c = 0; c < 3; ++c)
                builder.Integer(rows.ColumnInteger(c));
            for (int c = 3; c < columns; ++c)
                builder.Text(rows.ColumnUtf8(c));
            ++FPresent[key];
            FPresentDays.insert(day);
        }
    }

    // True when a present row equals the entry and is not yet taken by an
    // equal entry before it; that row is then taken.
    bool Take(const TPlannedRow &row)
    {
        if (!FPresentDays.contains(DayNumber(row.Datum.Jahr, row.Datum.Monat, row.Datum.Tag)))
            return false;
        EntryKey(FKey, FScratch, row);
        const auto found = FPresent.find(FKey);
        if (found == FPresent.end() || found->second == 0)
            return false;
        --found->second;
        return true;
    }

private:
    std::unordered_map<std::string, int> FPresent;
    std::unordered_set<qint64> FPresentDays;
    std::string FKey;
    QByteArray FScratch;
};

// "03.05.2016": the day of an entry as the user reads it.
QString GermanDate(const TDatumPieces &datum)
{
    return QStringLiteral("%1.%2.%3")
        .arg(datum.Tag, 2, 10, QLatin1Char('0'))
        .arg(datum.Monat, 2, 10, QLatin1Char('0'))
        .arg(datum.Jahr, 4, 10, QLatin1Char('0'));
}

// What became of a transfer that stopped at an entry.
enum class TStopOutcome
{
    KeptBefore,  // the entries before the failing one stay
    TrialRun,    // a trial run: a real run would keep those before it
    NothingKept, // SQLite ended the transaction, or the commit failed
};

struct TStopPlace
{
    qsizetype Transferred; // entries inserted before the failing one
    qsizetype Total;       // entries the run was to insert
    TDatumPieces Failed;   // the failing entry's day
};

// The error a stopped transfer ends with: the database's message first and
// unchanged, then on its own line what became of the entries. Every text a
// stopped transfer adds is chosen here.
ESqliteError StoppedTransferError(const ESqliteError &cause, TStopOutcome outcome,
                                  const TStopPlace &place)
{
    QString added;
    switch (outcome) {
    case TStopOutcome::KeptBefore:
        added = TransferStoppedAtText(place.Transferred, place.Total, GermanDate(place.Failed));
        break;
    case TStopOutcome::TrialRun:
        added = TrialStoppedAtText(place.Transferred, place.Total, GermanDate(place.Failed));
        break;
    case TStopOutcome::NothingKept:
        added = NothingTransferredText();
        break;
    }
    return ESqliteError(cause.Message() + u'\n' + added, cause.ExtendedCode(), cause.SqliteText());
}

// What a transfer leaves: its report, and the error that stopped it, if one did.
struct TTransferOutcome
{
    TTransferReport Report;
    std::optional<ESqliteError> Error;
};

// One transfer in one write transaction. It opens only when a row's Datum
// reads, so a list of unreadable rows runs no statement at all, as a
// row-by-row transfer would run none.
class TPlanTransfer
{
public:
    TPlanTransfer(TSqliteDatabase &connection, const QString &benutzerId,
                  const TTransferOptions &options)
        : FConnection(connection), FBenutzerId(benutzerId), FOptions(options)
    {
    }

    TTransferOutcome Run(const QList<TPlanRow> &rows)
    {
        QList<TPlannedRow> planned;
        planned.reserve(rows.size());
        for (const TPlanRow &row : rows) {
            if (const auto datum = SplitDatum(row.Cell(TPlanEntry::Datum)))
                planned.append(TPlannedRow{&row, *datum});
            else
                ++FReport.Skipped;
        }
        if (planned.isEmpty())
            return {FReport, std::nullopt};

        // Errors before the first row end the transfer as they come: the
        // destructor of the transaction takes back what little it did.
        FTransaction.emplace(FConnection);
        FConnection.CheckFileUnchanged();
        if (!FOptions.BackupFile.isEmpty())
            MakeBackup();
        if (FOptions.SkipExisting)
            planned = LeaveOutPresent(planned);
        if (planned.isEmpty())
            return Finish(std::nullopt);

        try {
            FWriter.emplace(FConnection, FBenutzerId);
        } catch (const ESqliteError &error) {
            RethrowWithSchemaCause(FConnection, error, PlanTable());
        }
        for (const TPlannedRow &row : planned) {
            try {
                FReport.Ids.append(FWriter->Insert(*row.Row, row.Datum));
            } catch (const ESqliteError &error) {
                return Finish(
                    TStop{error, TStopPlace{FReport.Ids.size(), planned.size(), row.Datum}});
            }
        }
        return Finish(std::nullopt);
    }

private:
    struct TStop
    {
        ESqliteError Cause;
        TStopPlace Place;
    };

    void MakeBackup()
    {
        try {
            FConnection.BackupTo(FOptions.BackupFile);
        } catch (const ESqliteError &error) {
            // The write lock is held and nothing is written yet.
            throw ESqliteError(error.Message() + u'\n' + NothingWrittenText(), error.ExtendedCode(),
                               error.SqliteText());
        }
    }

    QList<TPlannedRow> LeaveOutPresent(const QList<TPlannedRow> &planned)
    {
        TPresentEntries present(FConnection, FBenutzerId, planned);
        QList<TPlannedRow> absent;
        absent.reserve(planned.size());
        for (const TPlannedRow &row : planned) {
            if (present.Take(row))
                ++FReport.Skipped;
            else
                absent.append(row);
        }
        return absent;
    }

    // Ends the transaction, the one place that does: commits what was
    // inserted, also when a row stopped the transfer (the rows before a
    // failing one stay, as they would after committing each on its own), or
    // rolls it all back in a trial run. Only when SQLite has ended the
    // transaction itself (disk full, I/O error) or the commit fails is
    // nothing kept, and the error says so.
    TTransferOutcome Finish(std::optional<TStop> stop)
    {
        // The statements hold no lock once reset, but finishing them first
        // keeps the commit free of any reader of our own.
        FWriter.reset();
        if (stop && !FConnection.InTransaction())
            return Undo(stop->Cause, stop->Place);
        if (FOptions.DryRun) {
            FTransaction->Rollback();
            if (stop)
                return {FReport,
                        StoppedTransferError(stop->Cause, TStopOutcome::TrialRun, stop->Place)};
            return {FReport, std::nullopt};
        }
        try {
            FTransaction->Commit();
        } catch (const ESqliteError &error) {
            return stop ? Undo(stop->Cause, stop->Place) : Undo(error, {});
        }
        if (stop)
            return {FReport,
                    StoppedTransferError(stop->Cause, TStopOutcome::KeptBefore, stop->Place)};
        return {FReport, std::nullopt};
    }

    TTransferOutcome Undo(const ESqliteError &error, const TStopPlace &place)
    {
        FTransaction->Rollback();
        FReport.Ids.clear();
        return {FReport, StoppedTransferError(error, TStopOutcome::NothingKept, place)};
    }

    TSqliteDatabase &FConnection;
    const QString &FBenutzerId;
    const TTransferOptions &FOptions;
    TTransferReport FReport;
    // Declared before the writer, so that on an unexpected exception the
    // statements end before the transaction rolls back.
    std::optional<TSqliteTransaction> FTransaction;
    std::optional<TPlanRowWriter> FWriter;
};

} // namespace

void ReadUsers(TSqliteDatabase &connection, const TUserReceiver &receiver)
{
    const TNeededTable users{RpxTables::Benutzer,
                             {QStringLiteral("Benutzer_ID"), QStringLiteral("Name")}};
    TSqliteStatement query =
        Prepare(connection,
                QStringLiteral("SELECT %1,%2 FROM %3")
                    .arg(QuoteSqlName(users.Columns[0]), QuoteSqlName(users.Columns[1]),
                         QuoteSqlName(users.Name)),
                users);
    const int id = query.ColumnIndex(QStringLiteral("Benutzer_ID"));
    const int name = query.ColumnIndex(QStringLiteral("Name"));
    while (query.Step())
        receiver(query.ColumnText(id), query.ColumnText(name));
}

QList<TBenutzer> ReadUsers(TSqliteDatabase &connection)
{
    QList<TBenutzer> users;
    ReadUsers(connection, [&users](const QString &id, const QString &name) {
        users.append(TBenutzer{id, name});
    });
    return users;
}

QString NewPrefixedID(TSqliteDatabase &connection, const QString &prefix, const QString &table,
                      const QString &column)
{
    // LTRIM with a second argument strips any leading run of the characters
    // it holds, not the prefix as a unit; CAST takes the longest leading
    // integer or 0. The prefix is a bound value, so it is always a text.
    TSqliteStatement query =
        Prepare(connection,
                QStringLiteral("SELECT MAX(CAST(LTRIM(%1, ?1) AS INTEGER)) + 1 AS ID FROM %2")
                    .arg(QuoteSqlName(column), QuoteSqlName(table)),
                {table, {column}});
    query.BindText(1, prefix);
    const QString number = query.Step() ? query.ColumnText(0) : QString();
    return PaddedId(prefix, number);
}

bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, const TTransferOptions &options,
                     TTransferReport *report)
{
    const bool refused = rows.isEmpty() || benutzerId.isEmpty();
    const TTransferOutcome outcome =
        refused ? TTransferOutcome{} : TPlanTransfer(connection, benutzerId, options).Run(rows);
    if (report)
        *report = outcome.Report;
    if (outcome.Error)
        throw *outcome.Error;
    return !refused;
}

bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, int *insertedRows)
{
    TTransferReport report;
    const auto count = qScopeGuard([&] {
        if (insertedRows)
            *insertedRows = int(report.Ids.size());
    });
    return TransferEntries(rows, benutzerId, connection, TTransferOptions{}, &report);
}
