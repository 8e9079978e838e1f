/*
 * Turns an SQLite result code into the error the program throws. The code is first sorted into a
 * kind of fault; the kind and the file name give the cause, which is joined with the code and
 * SQLite's text into one message. The error object also keeps the code and that text unchanged.
 */
#include "SqliteError.h"

#include "ProgramTexts.h"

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
    // By family this is an I/O error, so it has to be caught before the mask below would turn it
    // into IoError.
    case SQLITE_IOERR_NOMEM:
        return TDatabaseFault::OutOfMemory;
    default:
        break;
    }
    // The low byte of an extended code is its primary code, so variants not singled out above fall
    // back to their family: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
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

ESqliteError SqliteFault(const QString &fileName, int extendedCode, const QString &sqliteText)
{
    const QString cause = DatabaseFaultText(FaultOf(extendedCode), fileName);
    return ESqliteError(DatabaseErrorText(cause, extendedCode, sqliteText), extendedCode,
                        sqliteText);
}
