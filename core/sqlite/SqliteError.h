#pragma once

#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the German cause of a database error is made from: the fault and the
// file, or the table or column the database lacks. Kept with the error, so
// that the cause is worded for its reader (TReader).
struct TDatabaseCause
{
    TDatabaseFault Fault = TDatabaseFault::Other;
    QString FileName;
    // A table the database lacks, or the table of a column it lacks.
    QString Table = {};
    QString Column = {};

    QString Text(TReader reader) const;
};

// A failure of the database. The message says in German what happened and
// what to do, chosen by SQLite's result code; SQLite's own text follows on a
// line of its own, kept for support; then the lines added on the way out.
class ESqliteError : public ERpxError
{
public:
    // An error whose cause is a text of its own, the same for every reader.
    ESqliteError(QString message, int extendedCode, QString sqliteText = QString())
        : ERpxError(std::move(message)), FExtendedCode(extendedCode),
          FSqliteText(std::move(sqliteText))
    {
    }
    // An error of a fault of the database: its message is worded from
    // `cause`, Message() as the window shows it.
    ESqliteError(TDatabaseCause cause, int extendedCode, QString sqliteText = QString(),
                 QStringList lines = {});

    // SQLite's extended result code (SQLITE_BUSY, SQLITE_CONSTRAINT_PRIMARYKEY, ...),
    // or 0 when the error did not come from an SQLite call.
    int ExtendedCode() const noexcept { return FExtendedCode; }
    // SQLite's own (English) text; empty for the program's own checks.
    const QString &SqliteText() const noexcept { return FSqliteText; }

    QString MessageFor(TReader reader) const override;

    // The same error with `line` added to its message on a line of its own:
    // what became of the work it stopped. The code and SQLite's text stay.
    ESqliteError WithLine(const QString &line) const;

private:
    std::optional<TDatabaseCause> FCause;
    QStringList FLines;
    int FExtendedCode;
    QString FSqliteText;
};

// The error for a failure SQLite reported on the database `fileName`.
ESqliteError SqliteFault(const QString &fileName, int extendedCode, const QString &sqliteText);
