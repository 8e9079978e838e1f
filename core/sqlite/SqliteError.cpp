/*
 * Turns an SQLite result code into a German message. FaultOf picks the fault, TDatabaseCause::Text
 * words it for its reader, and Composed puts SQLite's report and the added lines below it. An
 * error with a cause keeps these parts, so MessageFor can word it anew for another reader.
 */
#include "sqlite/SqliteError.h"

#include "texts/ProgramTexts.h"

#include <sqlite3.h>

namespace {

// The extended code first: it tells a read-only folder from a read-only
// file, and a file moved away from one that is merely read-only.
TDatabaseFault FaultOf(int extendedCode)
{
    switch (extendedCode) {
    case SQLITE_READONLY_DIRECTORY:
        return TDatabaseFault::ReadOnlyFolder;
    case SQLITE_READONLY_DBMOVED:
        return TDatabaseFault::Changed;
    case SQLITE_READONLY_ROLLBACK:
        return TDatabaseFault::Interrupted;
    // Masked to its low byte this code is SQLITE_IOERR, and the user would be sent to check the
    // disk instead of closing programs.
    case SQLITE_IOERR_NOMEM:
        return TDatabaseFault::OutOfMemory;
    case SQLITE_CANTOPEN_ISDIR:
        return TDatabaseFault::Folder;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: 1032 (SQLITE_READONLY_DBMOVED) gives
    // 8, SQLITE_READONLY. So a special case missing above still gets the general text of its
    // family.
    switch (extendedCode & 0xFF) {
    case SQLITE_CANTOPEN:
        return TDatabaseFault::CannotOpen;
    case SQLITE_NOTADB:
        return TDatabaseFault::NotADatabase;
    case SQLITE_CORRUPT:
        return TDatabaseFault::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TDatabaseFault::InUse;
    case SQLITE_READONLY:
        return TDatabaseFault::ReadOnly;
    case SQLITE_FULL:
        return TDatabaseFault::DiskFull;
    case SQLITE_IOERR:
        return TDatabaseFault::IoError;
    case SQLITE_NOMEM:
        return TDatabaseFault::OutOfMemory;
    case SQLITE_CONSTRAINT:
        return TDatabaseFault::Refused;
    default:
        return TDatabaseFault::Other;
    }
}

} // namespace

namespace {

// The cause, SQLite's report below it, then the added lines.
QString Composed(const QString &cause, int extendedCode, const QString &sqliteText,
                 const QStringList &lines)
{
    QString message = DatabaseErrorText(cause, extendedCode, sqliteText);
    for (const QString &line : lines)
        message += u'\n' + line;
    return message;
}

} // namespace

QString TDatabaseCause::Text(TReader reader) const
{
    if (Table.isEmpty())
        return DatabaseFaultText(Fault, FileName, reader);
    return Column.isEmpty() ? MissingTableText(FileName, Table, reader)
                            : MissingColumnText(FileName, Table, Column, reader);
}

// The base class is built first, so Composed reads the parameters before the members below move
// them away.
ESqliteError::ESqliteError(TDatabaseCause cause, int extendedCode, QString sqliteText,
                           QStringList lines)
    : ERpxError(Composed(cause.Text(TReader::Window), extendedCode, sqliteText, lines)),
      FCause(std::move(cause)), FLines(std::move(lines)), FExtendedCode(extendedCode),
      FSqliteText(std::move(sqliteText))
{
}

QString ESqliteError::MessageFor(TReader reader) const
{
    if (!FCause || reader == TReader::Window)
        return Message();
    return Composed(FCause->Text(reader), FExtendedCode, FSqliteText, FLines);
}

ESqliteError ESqliteError::WithLine(const QString &line) const
{
    // Without a cause the line can only join the finished text. With one it joins FLines, so that
    // MessageFor shows it to either reader.
    if (!FCause)
        return ESqliteError(Message() + u'\n' + line, FExtendedCode, FSqliteText);
    return ESqliteError(*FCause, FExtendedCode, FSqliteText, FLines + QStringList{line});
}

ESqliteError SqliteFault(const QString &fileName, int extendedCode, const QString &sqliteText)
{
    return ESqliteError(TDatabaseCause{FaultOf(extendedCode), fileName}, extendedCode, sqliteText);
}
