#pragma once

#include "SqliteDatabase.h"

#include <QString>

#include <optional>

// Numbering new rows: a prefix and a decimal number zero-padded to at least
// six digits. NewPrefixedID (Unit_SQL_Utils.h) draws one id with one query;
// the counter draws the ids of a whole transfer.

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
