#include "RegionalSettings.h"

#include <QDate>

namespace {

int TodaysYear()
{
    return QDate::currentDate().year();
}

// The separator is the first character between the date fields of the
// pattern that is neither a letter nor part of a quoted literal.
QChar SeparatorOf(const QString &pattern)
{
    bool inQuote = false;
    for (const QChar c : pattern) {
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote || c.isLetter() || c.isSpace())
            continue;
        return c;
    }
    return u'.';
}

} // namespace

TRegionalSettings GermanRegionalSettings()
{
    TRegionalSettings settings;
    settings.DateSeparator = u'.';
    settings.ShortDatePattern = QStringLiteral("dd.MM.yyyy");
    settings.TwoDigitYearCenturyWindow = 50;
    settings.CurrentYear = TodaysYear();
    return settings;
}

TRegionalSettings RegionalSettingsFromLocale(const QLocale &locale)
{
    return RegionalSettingsFromLocale(locale, TodaysYear());
}

TRegionalSettings RegionalSettingsFromLocale(const QLocale &locale, int currentYear)
{
    TRegionalSettings settings; // German until the locale says otherwise
    if (locale.language() != QLocale::C) {
        settings.ShortDatePattern = locale.dateFormat(QLocale::ShortFormat);
        settings.DateSeparator = SeparatorOf(settings.ShortDatePattern);
    }
    settings.CurrentYear = currentYear;
    return settings;
}
