#pragma once

class TSqliteDatabase;

// A write transaction that ends in a rollback unless committed. BEGIN
// IMMEDIATE takes the write lock at once, so no other connection can write
// between our statements.
class TSqliteTransaction
{
public:
    explicit TSqliteTransaction(TSqliteDatabase &database);
    ~TSqliteTransaction();

    TSqliteTransaction(const TSqliteTransaction &) = delete;
    TSqliteTransaction &operator=(const TSqliteTransaction &) = delete;

    // Throws ESqliteError when the commit fails; the transaction may then
    // still be open, and the destructor rolls it back.
    void Commit();
    // Rolls back now if SQLite has not already done so. Never throws.
    void Rollback() noexcept;

private:
    TSqliteDatabase &FDatabase;
    bool FOpen = true;
};
