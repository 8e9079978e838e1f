/*
 * Cuts a date text at fixed places into three integers and formats such integers as a German date.
 * Calendar ranges are not checked: a month of 13 passes.
 */
#include "entries/DatumPieces.h"

namespace {

// An optional sign and decimal digits, nothing else.
std::optional<int> DecimalPiece(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    const bool negative = piece[0] == u'-';
    const qsizetype start = (negative || piece[0] == u'+') ? 1 : 0;
    // A sign alone is not a number.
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

std::optional<TDatumPieces> SplitDatum(QStringView datum)
{
    // The characters at 4 and 7 are skipped unread, and text after the tenth is ignored.
    // "2016-05-03" gives 2016, 5 and 3; "2016-5-3" gives none, because its month piece is "5-".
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
