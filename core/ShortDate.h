#pragma once

#include "RegionalSettings.h"

#include <QDate>
#include <QStringView>

// Reads a short date ("5.03.2016" under German settings) the way the old
// roster program read the date it built from a day number and a file name.
// Returns an invalid QDate when the text is not a date.
QDate ParseShortDate(QStringView text, const TRegionalSettings &settings);
