#pragma once

// The line parser of a month file: its bytes decoded, its day lines split
// into fields and the fields into an entry's cells. The functions callers
// use are declared in MonthFiles.h.

#include "RegionalSettings.h"

#include <QDate>
#include <QString>

// The first day of the month a month file's name reads as; invalid when it
// reads as no month.
QDate MonthOfFile(const QString &fileName, const TRegionalSettings &settings);
