#include "ShortDate.h"

namespace {

enum class TDateOrder
{
    MDY,
    DMY,
    YMD
};

// The first of D, M and Y (E counts as Y) in the pattern decides the order;
// only ASCII letters count, in either case.
TDateOrder DateOrderOf(const QString &pattern)
{
    for (const QChar c : pattern) {
        switch (c.unicode() | 0x20) {
        case u'e':
        case u'y':
            return TDateOrder::YMD;
        case u'm':
            return TDateOrder::MDY;
        case u'd':
            return TDateOrder::DMY;
        default:
            break;
        }
    }
    return TDateOrder::MDY;
}

class TScanner
{
public:
    TScanner(QStringView text, qsizetype pos) : FText(text), FPos(pos) {}

    void SkipBlanks()
    {
        while (FPos < FText.size() && FText[FPos] == u' ')
            ++FPos;
    }

    // Digits until the value has reached 1000: five or more significant
    // digits leave text over, so the date fails later.
    bool Number(int &value, int &digits)
    {
        SkipBlanks();
        const qsizetype start = FPos;
        int n = 0;
        while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && n < 1000) {
            n = n * 10 + (FText[FPos].unicode() - u'0');
            ++FPos;
        }
        if (FPos == start)
            return false;
        value = n;
        digits = int(FPos - start);
        return true;
    }

    bool Char(QChar c)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    qsizetype Pos() const { return FPos; }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

// A year of one or two digits lies in the hundred years that begin `window`
// years before the current year: with 2026 and 50, "76" is 1976 and "75" is
// 2075. Window 0 puts it in the current century.
int ExpandTwoDigitYear(int year, const TRegionalSettings &settings)
{
    const int window = settings.TwoDigitYearCenturyWindow;
    const int base = settings.CurrentYear - window;
    year += base / 100 * 100;
    if (window > 0 && year < base)
        year += 100;
    return year;
}

} // namespace

QDate ScanShortDate(QStringView text, qsizetype &pos, const TRegionalSettings &settings)
{
    const TDateOrder order = DateOrderOf(settings.ShortDatePattern);
    const QChar sep = settings.DateSeparator;
    TScanner scan(text, pos);

    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!scan.Number(n1, l1) || !scan.Char(sep) || !scan.Number(n2, l2))
        return {};

    int year = 0, month = 0, day = 0;
    if (scan.Char(sep)) {
        if (!scan.Number(n3, l3))
            return {};
        int yearDigits = 0;
        switch (order) {
        case TDateOrder::MDY:
            year = n3, month = n1, day = n2, yearDigits = l3;
            break;
        case TDateOrder::DMY:
            year = n3, month = n2, day = n1, yearDigits = l3;
            break;
        case TDateOrder::YMD:
            year = n1, month = n2, day = n3, yearDigits = l1;
            break;
        }
        if (yearDigits <= 2)
            year = ExpandTwoDigitYear(year, settings);
    } else {
        year = settings.CurrentYear;
        if (order == TDateOrder::DMY)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    scan.Char(sep);

    // QDate knows year 0 and negative years; short dates do not.
    if (year < 1 || year > 9999)
        return {};
    const QDate date(year, month, day); // invalid when the day does not exist
    if (date.isValid())
        pos = scan.Pos();
    return date;
}

QDate ParseShortDate(QStringView text, const TRegionalSettings &settings)
{
    qsizetype pos = 0;
    const QDate date = ScanShortDate(text, pos, settings);
    TScanner rest(text, pos);
    rest.SkipBlanks();
    return rest.AtEnd() ? date : QDate();
}
