#pragma once

// The column comparison of the designed list view and the two text
// conversions it relies on.

#include "RegionalSettings.h"
#include "VLMDsgCtrls.h"

#include <QLocale>
#include <QString>

class QTreeWidgetItem;

// The comparison mode of the running column sort. One sort runs at a time in
// the user-interface thread; ColumnSort sets it right before sorting.
extern TSortStyle ColumnSortStyle;

// Negative, zero or positive as Item1 sorts before, with or after Item2 by
// column P + 1 (P = -1: the caption), under ColumnSortStyle.
int CompareByColumn(const QTreeWidgetItem *Item1, const QTreeWidgetItem *Item2, int P);

// A cell read as a whole number for numeric sorting: leading blanks, a sign,
// decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X".
// IsNumber only when the text ends right after the digits and the value fits
// 32 bits. Otherwise Value still holds the digits read before the first unfit
// character, without the sign, so that a cell such as "12 Std." sorts beside
// 12 instead of at zero.
struct TValResult
{
    qint64 Value = 0;
    bool IsNumber = false;
};
TValResult ValInteger(const QString &text);

// The date and time formats the conversion follows.
struct TDateTimeFormat
{
    // Separator, pattern, century window and current year of short dates.
    TRegionalSettings Date;
    QChar TimeSeparator = u':';
    QString AmString;
    QString PmString;
};

// The formats of a locale; the C locale counts as German, as the program's
// users write German dates.
TDateTimeFormat DateTimeFormatFromLocale(const QLocale &locale);

// Days since 30 December 1899 (time as the fraction); Ok false for a text that
// is not a date, a time or both.
double StrToDateTime(const QString &text, const TDateTimeFormat &format, bool *ok);
