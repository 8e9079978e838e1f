#pragma once

#include "RegionalSettings.h"

#include <QDate>
#include <QStringView>

// The one reading of short dates in the program: the month files' dates and
// the date column sort of the controls both go through it, so "01.01.80"
// means the same year everywhere.

// Reads a short date ("5.03.2016" under German settings) starting at `pos`:
// numbers in the order of the settings' pattern, blanks before each number
// and separator, a year of one or two digits completed by the century window,
// one trailing separator allowed. On success `pos` moves past what was read;
// otherwise it stays and the result is an invalid QDate.
QDate ScanShortDate(QStringView text, qsizetype &pos, const TRegionalSettings &settings);

// A text that is a short date and nothing else (trailing blanks allowed).
// Returns an invalid QDate when the text is not a date.
QDate ParseShortDate(QStringView text, const TRegionalSettings &settings);
