/*
 * Holds SQLite's write lock from construction until Commit succeeds or Rollback runs, the
 * destructor being the last chance.
 */
#include "sqlite/SqliteTransaction.h"

#include "sqlite/SqliteDatabase.h"

#include <sqlite3.h>

TSqliteTransaction::TSqliteTransaction(TSqliteDatabase &database) : FDatabase(database)
{
    FDatabase.Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

TSqliteTransaction::~TSqliteTransaction()
{
    Rollback();
}

void TSqliteTransaction::Commit()
{
    try {
        FDatabase.Execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // A busy COMMIT leaves the transaction open, other failures may end it: SQLite's answer
        // decides.
        FOpen = FDatabase.InTransaction();
        throw;
    }
    FOpen = false;
}

void TSqliteTransaction::Rollback() noexcept
{
    if (FOpen && FDatabase.InTransaction())
        sqlite3_exec(FDatabase.FHandle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    FOpen = false;
}
