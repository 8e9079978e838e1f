#pragma once

#include <QLocale>
#include <QString>

// The parts of the user's regional settings that reading dates depends on.
// Passed into the core as a value so that tests and the CLI can choose them.
struct TRegionalSettings
{
    QChar DateSeparator = u'.';
    QString ShortDatePattern = QStringLiteral("dd.MM.yyyy");
    int TwoDigitYearCenturyWindow = 50;
    // Completes dates written with day and month only, and is the base of the
    // century window.
    int CurrentYear = 2000;
};

// German settings: "." and dd.MM.yyyy, window 50, with today's year. Both
// programs read with them whatever the system locale: the old program named
// its month files under German settings.
TRegionalSettings GermanRegionalSettings();

// Settings derived from a locale's short date format, with today's year; C
// and POSIX fall back to the German settings, since the program's users work
// with German dates.
TRegionalSettings RegionalSettingsFromLocale(const QLocale &locale);
// The same with `currentYear` as today's year.
TRegionalSettings RegionalSettingsFromLocale(const QLocale &locale, int currentYear);
