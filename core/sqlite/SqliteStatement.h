#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

struct sqlite3_stmt;
class TSqliteDatabase;

// A prepared statement. Values are bound, never pasted into the text; column
// values read as text, NULL as the empty text.
class TSqliteStatement
{
public:
    // Throws ESqliteError when the text does not prepare (syntax, missing
    // table or column).
    TSqliteStatement(TSqliteDatabase &database, const QString &sql);
    ~TSqliteStatement();

    TSqliteStatement(TSqliteStatement &&) noexcept;
    TSqliteStatement &operator=(TSqliteStatement &&) noexcept;

    // Parameters count from 1. An empty text binds as the empty text, never
    // as NULL. The text goes to SQLite as the bytes AppendUtf8 makes, so a
    // value read back with ColumnUtf8 compares with them byte for byte.
    void BindText(int index, QStringView value);
    void BindInteger(int index, qint64 value);

    // Advances to the next row: true when a row is there, false when the
    // statement is done. On failure the statement is reset and the error
    // thrown, so the connection can go on (commit, roll back).
    bool Step();

    int ColumnCount() const noexcept;
    // The position of the result column of that name (case-insensitive, as
    // SQLite compares names). Throws ESqliteError when there is none.
    int ColumnIndex(const QString &name) const;
    QString ColumnText(int column) const;
    // The column's value as SQLite's UTF-8 text, without a copy; valid until
    // the next Step. NULL gives an empty view.
    QByteArrayView ColumnUtf8(int column) const noexcept;
    QString ColumnText(const QString &name) const { return ColumnText(ColumnIndex(name)); }
    bool ColumnIsNull(int column) const noexcept;
    // True when the value is stored as a text.
    bool ColumnIsText(int column) const noexcept;
    // True when the value is stored as an integer (not as a text or a real).
    bool ColumnIsInteger(int column) const noexcept;
    qint64 ColumnInteger(int column) const noexcept;
    // True when the value is stored as a real (a floating-point number).
    bool ColumnIsReal(int column) const noexcept;
    double ColumnReal(int column) const noexcept;

private:
    struct TFinalizer
    {
        void operator()(sqlite3_stmt *statement) const noexcept;
    };

    TSqliteDatabase *FDatabase;
    // The UTF-8 text bound to each parameter. SQLite reads it in place until
    // the parameter is bound again, and a statement run row after row reuses
    // the buffers instead of allocating two copies of every value. Declared
    // before the statement, so the statement is finalized before they go.
    std::vector<QByteArray> FTexts;
    std::unique_ptr<sqlite3_stmt, TFinalizer> FStatement;
};

// Quotes a name for statement text as an identifier that can never be read
// as a text: `name`, inner backticks doubled.
QString QuoteSqlName(QStringView name);
