#include "rpxdb/PlanIds.h"

#include "rpxdb/SchemaDiagnosis.h"
#include "sqlite/SqliteStatement.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <string>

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

// The prefix's characters as bytes, when every one of them is an ASCII
// letter: then LTRIM's work on an id's UTF-8 bytes can be done byte by byte.
std::optional<std::string> AsciiLetters(const QString &prefix)
{
    std::string letters;
    for (const QChar c : prefix) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return std::nullopt;
        letters += char(u);
    }
    return letters;
}

// The number of a plain id: leading characters of `letters`, then one to 18
// digits and nothing else, where CAST(LTRIM(id, prefix) AS INTEGER) is
// simply the digits' value. Any other id gives nothing.
std::optional<qint64> PlainNumber(QByteArrayView id, const std::string &letters)
{
    qsizetype i = 0;
    while (i < id.size() && letters.find(id[i]) != std::string::npos)
        ++i;
    const qsizetype digits = id.size() - i;
    if (digits < 1 || digits > 18)
        return std::nullopt;
    qint64 number = 0;
    for (; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9')
            return std::nullopt;
        number = number * 10 + (id[i] - '0');
    }
    return number;
}

// The highest number as MAX(CAST(LTRIM(column, prefix) AS INTEGER)) gives
// it, read from the ids themselves when all of them are plain: one step per
// row instead of two SQL functions and an aggregate on each, which for half
// a million rows is most of a transfer's time before its first row. The
// first id that is not plain leaves the rest to SQLite.
std::optional<std::optional<qint64>> HighestOfPlainIds(TSqliteDatabase &connection,
                                                       const std::string &letters,
                                                       const QString &table, const QString &column)
{
    TSqliteStatement ids(
        connection,
        QStringLiteral("SELECT %1 FROM %2").arg(QuoteSqlName(column), QuoteSqlName(table)));
    std::optional<qint64> highest;
    while (ids.Step()) {
        if (ids.ColumnIsNull(0))
            continue; // MAX passes over NULL
        if (!ids.ColumnIsText(0) && !ids.ColumnIsInteger(0))
            return std::nullopt;
        const std::optional<qint64> number = PlainNumber(ids.ColumnUtf8(0), letters);
        if (!number)
            return std::nullopt;
        highest = highest ? std::max(*highest, *number) : *number;
    }
    return highest;
}

} // namespace

TPlanIdCounter::TPlanIdCounter(TSqliteDatabase &connection, const QString &prefix,
                               const QString &table, const QString &column)
    : FConnection(connection), FPrefix(prefix),
      FPrefixHasOnlyLetters(
          std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) { return c.isLetter(); }))
{
    if (const std::optional<std::string> letters = AsciiLetters(prefix)) {
        if (const auto plain = HighestOfPlainIds(connection, *letters, table, column)) {
            FHighest = *plain;
            return;
        }
    }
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
