#pragma once

#include "RpxErrors.h"

#include <QString>

// A failure of the database. The message says in German what happened and
// what to do, chosen by SQLite's result code; SQLite's own text follows on a
// line of its own, kept for support.
class ESqliteError : public ERpxError
{
public:
    ESqliteError(QString message, int extendedCode, QString sqliteText = QString())
        : ERpxError(std::move(message)), FExtendedCode(extendedCode),
          FSqliteText(std::move(sqliteText))
    {
    }

    // SQLite's extended result code (SQLITE_BUSY, SQLITE_CONSTRAINT_PRIMARYKEY, ...),
    // or 0 when the error did not come from an SQLite call.
    int ExtendedCode() const noexcept { return FExtendedCode; }
    // SQLite's own (English) text; empty for the program's own checks.
    const QString &SqliteText() const noexcept { return FSqliteText; }

    // The same error with `line` added to its message on a line of its own:
    // what became of the work it stopped. The code and SQLite's text stay.
    ESqliteError WithLine(const QString &line) const
    {
        return ESqliteError(Message() + u'\n' + line, FExtendedCode, FSqliteText);
    }

private:
    int FExtendedCode;
    QString FSqliteText;
};

// The error for a failure SQLite reported on the database `fileName`.
ESqliteError SqliteFault(const QString &fileName, int extendedCode, const QString &sqliteText);
