// The transfer round trip: any rows of up to seven cells go through
// TransferEntries into the sample successor database, kept in memory. Read
// back, every row whose Datum splits into numbers is there, in list order,
// with its cells byte for byte and its date as integers; the rows that do not
// split are left out and draw no id; the ids follow the numbering.
//
// The input: rows separated by the byte 0xFE, each a flag byte and then its
// cells separated by 0xFF (neither byte occurs in UTF-8). With the flag's
// lowest bit clear the first cell's bytes pick a valid date, as the month
// files give it; with the bit set the cell is the Datum text itself.
#include "FuzzSupport.h"
#include "SqlTestSupport.h"
#include "Unit_SQL_Utils.h"

#include <QDate>
#include <QList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int MaxRows = 8;
constexpr qint64 SampleRows = 4; // PL000001 to PL000004
const QString User = QStringLiteral("BN000001");

struct TExpected
{
    int Jahr, Monat, Tag;
};

// The rule the transfer reads a Datum by: characters 1-4, 6-7 and 9-10, each
// an optional sign and ASCII digits.
std::optional<int> DecimalPiece(const QString &piece)
{
    const qsizetype start = !piece.isEmpty() && (piece[0] == u'+' || piece[0] == u'-') ? 1 : 0;
    if (piece.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < piece.size(); ++i)
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
    return piece.toInt();
}

std::optional<TExpected> ExpectedDate(const QString &datum)
{
    const auto jahr = DecimalPiece(datum.mid(0, 4));
    const auto monat = DecimalPiece(datum.mid(5, 2));
    const auto tag = DecimalPiece(datum.mid(8, 2));
    if (!jahr || !monat || !tag)
        return std::nullopt;
    return TExpected{*jahr, *monat, *tag};
}

// A date of years 1 to 9999 chosen by the bytes, written as the reader writes it.
QString DatumFrom(QByteArrayView bytes)
{
    static const qint64 First = QDate(1, 1, 1).toJulianDay();
    static const qint64 Days = QDate(9999, 12, 31).toJulianDay() - First + 1;
    quint32 n = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes.size(), 4); ++i)
        n |= quint32(quint8(bytes[i])) << (8 * i);
    const QDate date = QDate::fromJulianDay(First + qint64(n) % Days);
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QList<TPlanRow> RowsOf(QByteArrayView input)
{
    QList<TPlanRow> rows;
    for (const QByteArrayView rowBytes :
         QByteArray::fromRawData(input.data(), input.size()).split('\xFE')) {
        if (rows.size() == MaxRows)
            break;
        if (rowBytes.isEmpty())
            continue;
        const bool rawDatum = rowBytes[0] & 1;
        TPlanRow row;
        const QList<QByteArray> cells = rowBytes.sliced(1).toByteArray().split('\xFF');
        for (qsizetype i = 0; i < std::min<qsizetype>(cells.size(), 7); ++i)
            row.Cells << (i == 0 && !rawDatum ? DatumFrom(cells[i]) : QString::fromUtf8(cells[i]));
        rows << row;
    }
    return rows;
}

QByteArrayView ColumnBytes(sqlite3_stmt *statement, int column)
{
    const auto *text = static_cast<const char *>(sqlite3_column_blob(statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(statement, column));
}

// The sample database on the RAM disk, the transfer's connection and a
// second one that reads back and clears, as another program would.
struct TDatabase
{
    QTemporaryDir Dir{FuzzTempPath() + QStringLiteral("/rpx-fuzz-XXXXXX")};
    QString Path = Dir.filePath(QStringLiteral("Rotaplex.db"));
    std::unique_ptr<TSqliteDatabase> Connection;
    std::unique_ptr<SqlTest::TRawConnection> Reader;
    sqlite3_stmt *ReadBack = nullptr;

    TDatabase()
    {
        SqlTest::CreateSampleDatabase(Path);
        Connection = std::make_unique<TSqliteDatabase>(Path);
        // Durability costs time and changes no value read back.
        Connection->Execute(
            QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"));
        Reader = std::make_unique<SqlTest::TRawConnection>(Path);
        Reader->Exec(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"));
        sqlite3_prepare_v2(
            Reader->Handle(),
            "SELECT Plan_ID, Benutzer_ID, Jahr, Monat, Tag, typeof(Jahr) || typeof(Monat)"
            " || typeof(Tag), Schicht, Dienstzeit1, Pausen, Taetigkeit, Stunden, Bemerkung,"
            " Dienstzeit2, typeof(Schicht) || typeof(Dienstzeit1) || typeof(Dienstzeit2)"
            " || typeof(Pausen) || typeof(Taetigkeit) || typeof(Stunden) || typeof(Bemerkung)"
            " FROM tab_plan WHERE rowid > 4 ORDER BY rowid",
            -1, &ReadBack, nullptr);
        FUZZ_CHECK(ReadBack, "read-back statement");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TDatabase db;
    const QList<TPlanRow> rows =
        RowsOf(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    int inserted = -1;
    const bool result = TransferEntries(rows, User, *db.Connection, &inserted);
    FUZZ_CHECK(result == !rows.isEmpty(), "result");
    FUZZ_CHECK(!db.Connection->InTransaction(), "transaction left open");

    sqlite3_stmt *read = db.ReadBack;
    qint64 number = SampleRows;
    int found = 0;
    for (const TPlanRow &row : rows) {
        const auto cell = [&row](int i) { return i < row.Cells.size() ? row.Cells[i] : QString(); };
        const auto date = ExpectedDate(cell(TPlanEntry::Datum));
        if (!date)
            continue;
        FUZZ_CHECK(sqlite3_step(read) == SQLITE_ROW, "a row that reads is missing");
        ++found;
        const QByteArray id =
            QStringLiteral("PL%1").arg(++number, 6, 10, QLatin1Char('0')).toUtf8();
        FUZZ_CHECK(ColumnBytes(read, 0) == id, "the id does not follow the numbering");
        FUZZ_CHECK(ColumnBytes(read, 1) == User.toUtf8(), "Benutzer_ID");
        FUZZ_CHECK(sqlite3_column_int64(read, 2) == date->Jahr &&
                       sqlite3_column_int64(read, 3) == date->Monat &&
                       sqlite3_column_int64(read, 4) == date->Tag,
                   "Jahr, Monat or Tag");
        FUZZ_CHECK(ColumnBytes(read, 5) == "integerintegerinteger", "a date part is no integer");
        for (int c = TPlanEntry::Schicht; c <= TPlanEntry::Bemerkung; ++c)
            FUZZ_CHECK(ColumnBytes(read, 6 + c - TPlanEntry::Schicht) == cell(c).toUtf8(),
                       "a cell does not read back byte for byte");
        FUZZ_CHECK(ColumnBytes(read, 12).isEmpty(), "Dienstzeit2 is not empty");
        FUZZ_CHECK(ColumnBytes(read, 13) == "texttexttexttexttexttexttext",
                   "a cell is not stored as text");
    }
    FUZZ_CHECK(sqlite3_step(read) == SQLITE_DONE, "a row was inserted that should not be");
    sqlite3_reset(read);
    FUZZ_CHECK(inserted == found, "inserted count");

    if (found > 0)
        db.Reader->Exec(QStringLiteral("DELETE FROM tab_plan WHERE rowid > 4"));
    return 0;
}
