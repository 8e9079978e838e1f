/*
 * One table of columns drives everything that touches the plan table: the column list a caller can
 * require, the INSERT text and the quoted name of a single column are all derived from it, so they
 * cannot drift apart. The second half turns roster rows into entries with a numeric date. Each
 * row's date text is split into year, month and day, and rows whose date does not split are
 * counted instead of passed on.
 */
#include "PlanColumns.h"

#include "MonthFiles.h"
#include "PlanCells.h"
#include "Unit_SQL_Utils.h"

#include <QStringList>

#include <algorithm>

// The position is also the SQL parameter number: Tag, the fifth entry, is bound as ?5. Reordering
// or inserting a line renumbers the parameters after it.
const std::array<TPlanColumn, 12> PlanColumns{{
    {u"Plan_ID", TPlanValue::NewId},
    {u"Benutzer_ID", TPlanValue::BenutzerId},
    {u"Jahr", TPlanValue::Jahr},
    {u"Monat", TPlanValue::Monat},
    {u"Tag", TPlanValue::Tag},
    {u"Schicht", TPlanValue::Cell, TPlanEntry::Schicht},
    {u"Dienstzeit1", TPlanValue::Cell, TPlanEntry::Dienstzeit},
    // The successor keeps a second working time that the month files never
    // had; it gets the empty text, not NULL.
    {u"Dienstzeit2", TPlanValue::EmptyText},
    {u"Pausen", TPlanValue::Cell, TPlanEntry::Pause},
    {u"Taetigkeit", TPlanValue::Cell, TPlanEntry::Taetigkeit},
    {u"Stunden", TPlanValue::Cell, TPlanEntry::Stunden},
    {u"Bemerkung", TPlanValue::Cell, TPlanEntry::Bemerkung},
}};

TNeededTable PlanTable()
{
    TNeededTable table{RpxTables::Plan, {}};
    for (const TPlanColumn &column : PlanColumns)
        table.Columns << QString::fromUtf16(column.Name);
    return table;
}

QString InsertPlanText()
{
    QStringList names;
    QStringList markers;
    for (size_t i = 0; i < PlanColumns.size(); ++i) {
        names << QuoteSqlName(QStringView(PlanColumns[i].Name));
        markers << QStringLiteral("?%1").arg(i + 1);
    }
    // The three-argument arg() substitutes in one pass, so a "%1" inside a name would stay as it
    // is.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuoteSqlName(RpxTables::Plan), names.join(u','), markers.join(u','));
}

// The value must occur in PlanColumns, since the search result is used directly. Several columns
// share Cell, for which the first, Schicht, would be returned.
QString PlanColumnName(TPlanValue value)
{
    const auto column = std::find_if(PlanColumns.cbegin(), PlanColumns.cend(),
                                     [value](const TPlanColumn &c) { return c.Value == value; });
    return QuoteSqlName(QStringView(column->Name));
}

namespace {

// An optional sign and decimal digits, nothing else.
std::optional<int> DecimalPiece(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    const bool negative = piece[0] == u'-';
    const qsizetype start = (negative || piece[0] == u'+') ? 1 : 0;
    // A sign alone is no number.
    if (start == piece.size())
        return std::nullopt;
    // The pieces are cut to four characters at most, so the value fits.
    int value = 0;
    for (qsizetype i = start; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
        value = value * 10 + (piece[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

} // namespace

// Cuts at fixed positions, so "2016-03-09" gives 2016, 3, 9, while "2016-3-9" gives nothing
// because its month piece is "3-". Separators and ranges are not checked.
std::optional<TDatumPieces> SplitDatum(QStringView datum)
{
    const auto jahr = DecimalPiece(datum.mid(0, 4));
    const auto monat = DecimalPiece(datum.mid(5, 2));
    const auto tag = DecimalPiece(datum.mid(8, 2));
    if (!jahr || !monat || !tag)
        return std::nullopt;
    return TDatumPieces{*jahr, *monat, *tag};
}

QString GermanDate(const TDatumPieces &datum)
{
    return QStringLiteral("%1.%2.%3")
        .arg(datum.Tag, 2, 10, QLatin1Char('0'))
        .arg(datum.Monat, 2, 10, QLatin1Char('0'))
        .arg(datum.Jahr, 4, 10, QLatin1Char('0'));
}

// Each result keeps its row in `entries`, as skipped rows shift the list: with row 1 of three
// unreadable, the result holds rows 0 and 2, and `unreadable`, which may be null, is set to 1.
QList<TPlannedEntry> PlannedEntries(const TPlanCells &entries, qsizetype *unreadable)
{
    QList<TPlannedEntry> planned;
    planned.reserve(entries.Count());
    qsizetype skipped = 0;
    for (qsizetype row = 0; row < entries.Count(); ++row) {
        if (const auto datum = SplitDatum(entries.Cell(row, TPlanEntry::Datum)))
            planned.append(TPlannedEntry{row, *datum});
        else
            ++skipped;
    }
    if (unreadable)
        *unreadable = skipped;
    return planned;
}
