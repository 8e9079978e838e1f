/*
 * Runs one prepared statement: bind the values, call Step until it returns false, and read the
 * columns after each true. Bound texts live in FTexts, one buffer per parameter, and SQLite reads
 * them there without a copy. Step resets the statement when it is done or has failed, which
 * readies it for new values. Failures are thrown as errors made by the connection.
 */
#include "sqlite/SqliteStatement.h"

#include "sqlite/SqliteDatabase.h"

#include <sqlite3.h>

void TSqliteStatement::TFinalizer::operator()(sqlite3_stmt *statement) const noexcept
{
    sqlite3_finalize(statement);
}

TSqliteStatement::TSqliteStatement(TSqliteDatabase &database, const QString &sql)
    : FDatabase(&database)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(database.FHandle.get(), text.constData(), int(text.size()),
                                      &raw, nullptr);
    FStatement.reset(raw);
    if (rc != SQLITE_OK)
        throw database.LastError(rc);
    // One buffer for each parameter, made once: growing the vector later could move what SQLite
    // points at.
    FTexts.resize(size_t(sqlite3_bind_parameter_count(raw)));
}

TSqliteStatement::~TSqliteStatement() = default;
// Moving the vector leaves its buffers where they are, so the addresses bound in SQLite stay
// valid.
TSqliteStatement::TSqliteStatement(TSqliteStatement &&) noexcept = default;
TSqliteStatement &TSqliteStatement::operator=(TSqliteStatement &&) noexcept = default;

void TSqliteStatement::BindText(int index, QStringView value)
{
    // Checked before FTexts is indexed; parameter 1 uses element 0.
    if (index < 1 || size_t(index) > FTexts.size()) {
        // No such parameter: SQLite says so in its own words.
        const int rc = sqlite3_bind_text(FStatement.get(), index, "", 0, SQLITE_STATIC);
        throw FDatabase->LastError(rc);
    }
    QByteArray &text = FTexts[size_t(index - 1)];
    // Size 0 keeps the memory, so the next text of similar length needs no allocation.
    text.resize(0);
    AppendUtf8(text, value);
    // A null pointer would bind NULL; the empty text must stay a text.
    const int rc =
        sqlite3_bind_text(FStatement.get(), index, text.isEmpty() ? "" : text.constData(),
                          int(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throw FDatabase->LastError(rc);
}

void TSqliteStatement::BindInteger(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(FStatement.get(), index, value);
    if (rc != SQLITE_OK)
        throw FDatabase->LastError(rc);
}

bool TSqliteStatement::Step()
{
    const int rc = sqlite3_step(FStatement.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // A reset keeps the bound values: a parameter that stays the same from run to run need not
        // be bound again. The row's columns are gone after it.
        sqlite3_reset(FStatement.get());
        return false;
    }
    // Take the message before the reset; the reset would report the error again.
    ESqliteError error = FDatabase->LastError(rc);
    sqlite3_reset(FStatement.get());
    throw error;
}

int TSqliteStatement::ColumnCount() const noexcept
{
    return sqlite3_column_count(FStatement.get());
}

int TSqliteStatement::ColumnIndex(const QString &name) const
{
    // Searches all columns on each call, so a loop over many rows does better to look the position
    // up once. Of two columns with the same name the first is found.
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf8(sqlite3_column_name(FStatement.get(), i))
                .compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw FDatabase->Error(QStringLiteral("no such column: %1").arg(name), SQLITE_ERROR);
}

QString TSqliteStatement::ColumnText(int column) const
{
    const auto *text =
        reinterpret_cast<const char *>(sqlite3_column_text(FStatement.get(), column));
    if (!text)
        return QString();
    // The length is passed along, so a text with a NUL inside is read whole.
    return QString::fromUtf8(text, sqlite3_column_bytes(FStatement.get(), column));
}

QByteArrayView TSqliteStatement::ColumnUtf8(int column) const noexcept
{
    // column_text before column_bytes: the text conversion sets the length.
    const auto *text =
        reinterpret_cast<const char *>(sqlite3_column_text(FStatement.get(), column));
    if (!text)
        return QByteArrayView();
    return QByteArrayView(text, sqlite3_column_bytes(FStatement.get(), column));
}

bool TSqliteStatement::ColumnIsInteger(int column) const noexcept
{
    // Ask for the type before reading the value as something else: after a conversion SQLite no
    // longer defines what the type call returns. The same holds for the other type checks here.
    return sqlite3_column_type(FStatement.get(), column) == SQLITE_INTEGER;
}

bool TSqliteStatement::ColumnIsText(int column) const noexcept
{
    return sqlite3_column_type(FStatement.get(), column) == SQLITE_TEXT;
}

bool TSqliteStatement::ColumnIsNull(int column) const noexcept
{
    return sqlite3_column_type(FStatement.get(), column) == SQLITE_NULL;
}

qint64 TSqliteStatement::ColumnInteger(int column) const noexcept
{
    // SQLite converts what is not an integer: the text "12" reads as 12, NULL as 0.
    // ColumnIsInteger and ColumnIsNull tell these apart.
    return sqlite3_column_int64(FStatement.get(), column);
}

bool TSqliteStatement::ColumnIsReal(int column) const noexcept
{
    return sqlite3_column_type(FStatement.get(), column) == SQLITE_FLOAT;
}

double TSqliteStatement::ColumnReal(int column) const noexcept
{
    return sqlite3_column_double(FStatement.get(), column);
}

QString QuoteSqlName(QStringView name)
{
    // Backticks, not double quotes: SQLite reads a double-quoted name that
    // matches no column as a text, so a missing "Name" column would make
    // every user read as "Name" instead of failing.
    QString quoted = name.toString();
    // Inner backticks are doubled before the outer ones are added, or those would double too: a`b
    // becomes `a``b`.
    quoted.replace(u'`', QStringLiteral("``"));
    return u'`' + quoted + u'`';
}
