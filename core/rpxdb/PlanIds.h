#pragma once

#include "sqlite/SqliteDatabase.h"

#include <QString>

#include <optional>

// Numbering new rows: a prefix and a decimal number zero-padded to at least
// six digits. NewPrefixedID draws one id with one query; the counter draws the
// ids of a whole transfer.

// The next id of `table`: `prefix` followed by one more than the highest
// number found in `column`, zero-padded to at least six digits ("PL000042").
// The number of an id is what is left after removing every leading character
// that occurs in `prefix`, read as SQLite's CAST to INTEGER reads it, so
// "LP000050" counts as 50 and "XY000900" as 0. An empty table gives number 1;
// a number above 999999 keeps all its digits.
QString NewPrefixedID(TSqliteDatabase &connection, const QString &prefix, const QString &table,
                      const QString &column);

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
                   const QString &column);

    QString Next();

private:
    QString Evaluate(const QString &sql, qint64 value);
    qint64 NumberOf(const QString &id);

    TSqliteDatabase &FConnection;
    QString FPrefix;
    bool FPrefixHasOnlyLetters;
    std::optional<qint64> FHighest;
};
