#include "Unit_SQL_Utils.h"

#include "MonthFiles.h"
#include "ProgramTexts.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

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
std::optional<int> DecimalPiece(const QString &piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    qsizetype start = (piece[0] == u'+' || piece[0] == u'-') ? 1 : 0;
    if (start == piece.size())
        return std::nullopt;
    for (qsizetype i = start; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
    }
    return piece.toInt();
}

struct TDatumPieces
{
    int Jahr;
    int Monat;
    int Tag;
};

// "yyyy-mm-dd" cut at fixed places; a shorter text gives shorter pieces.
std::optional<TDatumPieces> SplitDatum(const QString &datum)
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
          FPrefixHasOnlyLetters(std::all_of(prefix.cbegin(), prefix.cend(),
                                            [](QChar c) { return c.isLetter(); }))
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

ESqliteError WithNothingTransferred(const ESqliteError &error)
{
    return ESqliteError(error.Message() + u'\n' + NothingTransferredText(), error.ExtendedCode(),
                        error.SqliteText());
}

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

    void Insert(const TPlanRow &row, const TDatumPieces &datum)
    {
        const QString id = FCounter.Next();
        for (size_t i = 0; i < PlanColumns.size(); ++i)
            Bind(int(i) + 1, PlanColumns[i], row, datum, id);
        FInsert.Step();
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

// What a transfer leaves: the rows that stay in the database, and the error
// that stopped it, if one did.
struct TTransferOutcome
{
    int Inserted = 0;
    std::optional<ESqliteError> Error;
};

// One transfer in one write transaction. The transaction opens at the first
// row that reads, so a list of unreadable rows runs no statement at all, as a
// row-by-row transfer would run none. Finish is the one place that ends it.
class TPlanInserter
{
public:
    TPlanInserter(TSqliteDatabase &connection, const QString &benutzerId)
        : FConnection(connection), FBenutzerId(benutzerId)
    {
    }

    // Inserts the row under a new id; false when its Datum does not read and
    // the row is left out without drawing an id.
    bool Insert(const TPlanRow &row)
    {
        const auto datum = SplitDatum(row.Cell(TPlanEntry::Datum));
        if (!datum)
            return false;
        if (!FTransaction) {
            FTransaction.emplace(FConnection);
            FConnection.CheckFileUnchanged();
            try {
                FWriter.emplace(FConnection, FBenutzerId);
            } catch (const ESqliteError &error) {
                RethrowWithSchemaCause(FConnection, error, PlanTable());
            }
        }
        FWriter->Insert(row, *datum);
        ++FInserted;
        return true;
    }

    // Commits what was inserted, also when `stop` ended the rows early: the
    // rows before a failing one stay, as they would after committing each on
    // its own. Only when SQLite has ended the transaction itself (disk full,
    // I/O error) or the commit fails is nothing kept, and the error says so.
    TTransferOutcome Finish(std::optional<ESqliteError> stop)
    {
        if (!FTransaction)
            return {0, std::move(stop)};
        // The statements hold no lock once reset, but finishing them first
        // keeps the commit free of any reader of our own.
        FWriter.reset();
        if (stop && !FConnection.InTransaction())
            return Undo(*stop);
        try {
            FTransaction->Commit();
        } catch (const ESqliteError &error) {
            return Undo(stop ? *stop : error);
        }
        return {FInserted, std::move(stop)};
    }

private:
    TTransferOutcome Undo(const ESqliteError &error)
    {
        FTransaction->Rollback();
        return {0, WithNothingTransferred(error)};
    }

    TSqliteDatabase &FConnection;
    const QString &FBenutzerId;
    // Declared before the writer, so that on an unexpected exception the
    // statements end before the transaction rolls back.
    std::optional<TSqliteTransaction> FTransaction;
    std::optional<TPlanRowWriter> FWriter;
    int FInserted = 0;
};

TTransferOutcome TransferRows(const QList<TPlanRow> &rows, const QString &benutzerId,
                              TSqliteDatabase &connection)
{
    TPlanInserter inserter(connection, benutzerId);
    std::optional<ESqliteError> stop;
    for (const TPlanRow &row : rows) {
        try {
            inserter.Insert(row);
        } catch (const ESqliteError &error) {
            stop = error;
            break;
        }
    }
    return inserter.Finish(std::move(stop));
}

} // namespace

QString NothingTransferredText()
{
    return QStringLiteral("Die Übertragung wurde zurückgenommen. Es wurde nichts übertragen.");
}

void ReadUsers(TSqliteDatabase &connection, const TUserReceiver &receiver)
{
    const TNeededTable users{RpxTables::Benutzer,
                             {QStringLiteral("Benutzer_ID"), QStringLiteral("Name")}};
    TSqliteStatement query = Prepare(connection,
                                     QStringLiteral("SELECT %1,%2 FROM %3")
                                         .arg(QuoteSqlName(users.Columns[0]),
                                              QuoteSqlName(users.Columns[1]),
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
    TSqliteStatement query = Prepare(
        connection, QStringLiteral("SELECT MAX(CAST(LTRIM(%1, ?1) AS INTEGER)) + 1 AS ID FROM %2")
                        .arg(QuoteSqlName(column), QuoteSqlName(table)),
        {table, {column}});
    query.BindText(1, prefix);
    const QString number = query.Step() ? query.ColumnText(0) : QString();
    return PaddedId(prefix, number);
}

bool TransferEntries(const QList<TPlanRow> &rows, const QString &benutzerId,
                     TSqliteDatabase &connection, int *insertedRows)
{
    const bool refused = rows.isEmpty() || benutzerId.isEmpty();
    const TTransferOutcome outcome =
        refused ? TTransferOutcome{} : TransferRows(rows, benutzerId, connection);
    if (insertedRows)
        *insertedRows = outcome.Inserted;
    if (outcome.Error)
        throw *outcome.Error;
    return !refused;
}
