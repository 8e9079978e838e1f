/*
 * Compares two tree rows by one column, as text, whole numbers or dates and times. CompareByColumn
 * takes the mode from the global ColumnSortStyle, which has to stay the same for the whole of a
 * sort. Numeric cells go through ValInteger, date cells through StrToDateTime, whose date and time
 * scanners move the shared position only when they succeed. Collation and formats follow the
 * default QLocale.
 */
#include "VLMColumnSort.h"

#include "ShortDate.h"

#include <QCollator>
#include <QDate>
#include <QTreeWidgetItem>

#include <cmath>
#include <optional>

TSortStyle ColumnSortStyle = sAlphaNum;

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Reduces a difference to -1, 0 or 1 in its own type. A plain cast to int would turn 0.25, six
// hours between two dates, into 0.
template <typename T> int sign(T v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A row without the requested column counts as an empty cell.
QString cellText(const QTreeWidgetItem *item, int p)
{
    const int column = p + 1;
    if (column < 0 || column >= item->columnCount())
        return {};
    return item->text(column);
}

// Reads an unsigned decimal number of at most maxDigits digits at pos.
std::optional<int> readNumber(const QString &s, qsizetype &pos, int maxDigits = 9)
{
    qsizetype start = pos;
    int value = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII, which the
    // subtraction needs. At most nine digits always fit an int. Further digits stay unread: with
    // maxDigits 2, "123" gives 12 and leaves pos at the "3".
    while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128 &&
           pos - start < maxDigits) {
        value = value * 10 + (s[pos].unicode() - '0');
        ++pos;
    }
    if (pos == start)
        return std::nullopt;
    return value;
}

void skipBlanks(const QString &s, qsizetype &pos)
{
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
}

// The date part goes through the program's one short-date reader, so a
// two-digit year lands in the same century here as anywhere else.
bool scanDate(const QString &s, qsizetype &pos, const TDateTimeFormat &f, double &days)
{
    qsizetype p = pos;
    const QDate date = ScanShortDate(s, p, f.Date);
    if (!date.isValid())
        return false;
    // Day 0 is 30 December 1899, so 1 January 1900 gives 2 and earlier dates are negative.
    days = double(QDate(1899, 12, 30).daysTo(date));
    pos = p;
    return true;
}

// Reads hours, then optional minutes, seconds and milliseconds, then an optional AM or PM marker.
// It works on a copy of pos, so a failed attempt changes neither pos nor fraction.
bool scanTime(const QString &s, qsizetype &pos, const TDateTimeFormat &f, double &fraction)
{
    qsizetype p = pos;
    skipBlanks(s, p);
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    auto h = readNumber(s, p, 2);
    if (!h)
        return false;
    parts[count++] = *h;
    // A separator has to be followed by a number: "8:" fails as a whole instead of being read as
    // 8.
    while (count < 3 && p < s.size() && s[p] == f.TimeSeparator) {
        ++p;
        auto v = readNumber(s, p, 2);
        if (!v)
            return false;
        parts[count++] = *v;
    }
    if (count == 3 && p < s.size() && s[p] == u'.') {
        ++p;
        auto v = readNumber(s, p, 3);
        if (!v)
            return false;
        parts[3] = *v;
    }
    skipBlanks(s, p);
    bool ampm = false;
    bool pm = false;
    // The first marker that matches wins. An empty one has to be skipped, as it would match at any
    // position.
    auto tryMarker = [&](const QString &marker, bool isPm) {
        if (marker.isEmpty() || ampm)
            return;
        if (s.mid(p, marker.size()).compare(marker, Qt::CaseInsensitive) == 0) {
            ampm = true;
            pm = isPm;
            p += marker.size();
        }
    };
    tryMarker(f.AmString.isEmpty() ? QStringLiteral("AM") : f.AmString, false);
    tryMarker(f.PmString.isEmpty() ? QStringLiteral("PM") : f.PmString, true);
    // A lone number is a time only with a marker: "8" is refused, "8 PM" is 20:00.
    if (count < 2 && !ampm)
        return false;
    int hour = parts[0];
    if (ampm) {
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 first, so 12 AM becomes 0 and 12 PM becomes 12.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59)
        return false;
    // Milliseconds of the day over those of a full day: 6:00 is 21600000 / 86400000 = 0.25.
    fraction = (hour * 3600000.0 + parts[1] * 60000.0 + parts[2] * 1000.0 + parts[3]) / 86400000.0;
    pos = p;
    return true;
}

// A sort compares many times, so one collator is kept and rebuilt only when the locale's name
// changes. The statics are shared without a lock, which ties this to one thread.
QCollator &collatorFor(const QLocale &locale)
{
    static QCollator collator;
    static QString name;
    static bool ready = false;
    if (!ready || name != locale.name()) {
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseSensitive);
        name = locale.name();
        ready = true;
    }
    return collator;
}

} // namespace

TValResult ValInteger(const QString &text)
{
    TValResult r;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Remembered so that a text without digits, such as "", "-" or "$", is not taken for a number.
    const qsizetype firstDigit = i;
    qint64 value = 0;
    bool overflow = false;
    while (i < n) {
        const int d = hex ? hexDigit(text[i])
                          : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - '0' : -1);
        if (d < 0)
            break;
        // The value never exceeds 32 bits before this step, so the 64-bit product cannot overflow
        // ahead of the check.
        const qint64 next = value * (hex ? 16 : 10) + d;
        // Hexadecimal fills all 32 bits; decimal stops at the signed range.
        const qint64 limit = hex ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
        if (next > limit) {
            overflow = true;
            break;
        }
        value = next;
        ++i;
    }
    const bool complete = !overflow && i == n && i > firstDigit;
    if (!complete) {
        // After an overflow the digits that still fitted remain: "3000000000" leaves 300000000.
        r.Value = value;
        return r;
    }
    qint64 v = negative ? -value : value;
    // The 32 bits are reread as a signed number, so "$FFFFFFFF" gives -1.
    if (hex)
        v = qint32(quint32(quint64(v) & 0xFFFFFFFFu));
    r.Value = v;
    r.IsNumber = true;
    return r;
}

TDateTimeFormat DateTimeFormatFromLocale(const QLocale &locale)
{
    TDateTimeFormat f;
    f.Date = RegionalSettingsFromLocale(locale);
    // The marker strings stay empty here, and scanTime then falls back to "AM" and "PM".
    if (locale.language() == QLocale::C)
        return f;
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    // The first character that is no letter, blank or quote is the separator: "HH:mm" gives ":",
    // "H.mm" gives ".". If there is none, ":" stays.
    for (const QChar c : time) {
        if (!c.isLetter() && c != u' ' && c != u'\'') {
            f.TimeSeparator = c;
            break;
        }
    }
    f.AmString = locale.amText();
    f.PmString = locale.pmText();
    return f;
}

double StrToDateTime(const QString &text, const TDateTimeFormat &format, bool *ok)
{
    const QString s = text.trimmed();
    double days = 0;
    double fraction = 0;
    qsizetype pos = 0;
    bool good = false;
    // A date is tried first, alone or followed by a time; failing that, the whole text has to be a
    // time, which then counts from day 0. Text left over after either makes the conversion fail.
    if (scanDate(s, pos, format, days)) {
        skipBlanks(s, pos);
        good = pos == s.size() ||
               (scanTime(s, pos, format, fraction) && (skipBlanks(s, pos), pos == s.size()));
    } else {
        pos = 0;
        days = 0;
        good = scanTime(s, pos, format, fraction) && (skipBlanks(s, pos), pos == s.size());
    }
    if (ok)
        *ok = good;
    if (!good)
        return 0.0;
    // Before 30 December 1899 the day count is negative and the time goes
    // further from zero (-1.25 is 29 December, 6:00), so the whole part is
    // always the day and the fraction always the time of day.
    return days < 0 ? days - fraction : days + fraction;
}

int CompareByColumn(const QTreeWidgetItem *Item1, const QTreeWidgetItem *Item2, int P)
{
    if (!Item1 || !Item2)
        return 0;
    const QString s1 = cellText(Item1, P);
    const QString s2 = cellText(Item2, P);
    switch (ColumnSortStyle) {
    case sAlphaNum:
        return sign(collatorFor(QLocale()).compare(s1, s2));
    case sNumeric: {
        const TValResult a = ValInteger(s1);
        const TValResult b = ValInteger(s2);
        if (!a.IsNumber && !b.IsNumber)
            return 0;
        // The difference is taken in 64 bits: -2147483648 against 2147483647 gives -4294967295,
        // which an int could not hold.
        return sign(a.Value - b.Value);
    }
    case sDateTime: {
        const TDateTimeFormat f = DateTimeFormatFromLocale(QLocale());
        bool ok1 = false;
        bool ok2 = false;
        const double a = StrToDateTime(s1, f, &ok1);
        const double b = StrToDateTime(s2, f, &ok2);
        if (!ok1 && !ok2)
            return 0;
        return sign(a - b);
    }
    }
    return 0;
}
