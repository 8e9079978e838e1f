#include "PlanIds.h"

#include "SchemaDiagnosis.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace {

constexpr int IdDigits = 6;

// `prefix` and the number text of SQLite's "MAX(...) + 1" padded to six
// digits; NULL (no row, or no number) reads as blank and means 1.
QString PaddedId(const QString &prefix, QString number)
{
    if (number.trimmed().isEmpty())
        number = QStringLiteral("1");
    return prefix + number.rightJustified(IdDigits, u'0');
}

} // namespace

TPlanIdCounter::TPlanIdCounter(TSqliteDatabase &connection, const QString &prefix,
                               const QString &table, const QString &column)
    : FConnection(connection), FPrefix(prefix),
      FPrefixHasOnlyLetters(
          std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) { return c.isLetter(); }))
{
    TSqliteStatement highest(connection,
                             QStringLiteral("SELECT MAX(CAST(LTRIM(%1, ?1) AS INTEGER)) FROM %2")
                                 .arg(QuoteSqlName(column), QuoteSqlName(table)));
    highest.BindText(1, prefix);
    if (highest.Step() && !highest.ColumnIsNull(0))
        FHighest = highest.ColumnInteger(0);
}

QString TPlanIdCounter::Next()
{
    // The usual case: a number that stays within the integers and a prefix
    // that LTRIM strips whole, so the new id counts as exactly its number.
    // One allocation per id.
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
    QString id = PaddedId(FPrefix, number);

    // LTRIM stops at the first digit only if no digit is in the prefix.
    const bool plain =
        FPrefixHasOnlyLetters && !number.isEmpty() &&
        std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const qint64 value = plain ? number.toLongLong() : NumberOf(id);
    FHighest = FHighest ? std::max(*FHighest, value) : value;
    return id;
}

QString TPlanIdCounter::Evaluate(const QString &sql, qint64 value)
{
    TSqliteStatement statement(FConnection, sql);
    statement.BindInteger(1, value);
    statement.Step();
    return statement.ColumnText(0);
}

qint64 TPlanIdCounter::NumberOf(const QString &id)
{
    TSqliteStatement statement(FConnection,
                               QStringLiteral("SELECT CAST(LTRIM(?1, ?2) AS INTEGER)"));
    statement.BindText(1, id);
    statement.BindText(2, FPrefix);
    statement.Step();
    return statement.ColumnInteger(0);
}

QString NewPrefixedID(TSqliteDatabase &connection, const QString &prefix, const QString &table,
                      const QString &column)
{
    // LTRIM with a second argument strips any leading run of the characters
    // it holds, not the prefix as a unit; CAST takes the longest leading
    // integer or 0. The prefix is a bound value, so it is always a text.
    TSqliteStatement query = PrepareOnTable(
        connection,
        QStringLiteral("SELECT MAX(CAST(LTRIM(%1, ?1) AS INTEGER)) + 1 AS ID FROM %2")
            .arg(QuoteSqlName(column), QuoteSqlName(table)),
        {table, {column}});
    query.BindText(1, prefix);
    const QString number = query.Step() ? query.ColumnText(0) : QString();
    return PaddedId(prefix, number);
}
