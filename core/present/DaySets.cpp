/*
 * Keeps days in two kinds of sorted vectors that are searched by bisection: TDaySet as day
 * numbers, TRowDays as one bit mask for each month. Both can be filled in any order, but bisection
 * needs sorted values, so Sort must run between filling and lookup; Insert and Merge leave a
 * TDaySet sorted by themselves. AddEntryDays gathers the days of entries together with the range
 * of their years.
 */
#include "present/DaySets.h"

#include <algorithm>

bool TDaySet::Contains(qint64 day) const
{
    return std::binary_search(FDays.begin(), FDays.end(), day);
}

void TDaySet::Insert(qint64 day)
{
    // The first place whose day is not less than `day`: among 10 and 30, 20 goes before 30, while
    // 30 is found and not added again.
    const auto place = std::lower_bound(FDays.begin(), FDays.end(), day);
    if (place == FDays.end() || *place != day)
        FDays.insert(place, day);
}

void TDaySet::Sort()
{
    std::sort(FDays.begin(), FDays.end());
    // std::unique drops only equal neighbours, so the sort must come first.
    FDays.erase(std::unique(FDays.begin(), FDays.end()), FDays.end());
    FDays.shrink_to_fit();
}

void TDaySet::Merge(const TDaySet &other)
{
    FDays.insert(FDays.end(), other.FDays.begin(), other.FDays.end());
    Sort();
}

void AddEntryDays(TEntryDays &days, const TEntryDays &more)
{
    days.Days.Merge(more.Days);
    // An untouched range runs from the largest int to the smallest, so merging an empty `more`
    // changes nothing.
    days.FirstJahr = std::min(days.FirstJahr, more.FirstJahr);
    days.LastJahr = std::max(days.LastJahr, more.LastJahr);
}

void AddEntryDays(TEntryDays &days, const QList<TPlannedEntry> &planned)
{
    for (const TPlannedEntry &entry : planned) {
        days.Days.Append(DayNumber(entry.Datum));
        days.FirstJahr = std::min(days.FirstJahr, entry.Datum.Jahr);
        days.LastJahr = std::max(days.LastJahr, entry.Datum.Jahr);
    }
    days.Days.Sort();
}

namespace {

// Beyond these no entry's date lies; a row there is no entry's.
constexpr qint64 FarthestJahr = qint64(1) << 40;

qint64 MonthNumber(qint64 jahr, qint64 monat)
{
    // Puts months on one running scale: March 2026 is 2026 * 12 + 3 - 1 = 24314, and January
    // follows December without a gap.
    return jahr * 12 + monat - 1;
}

} // namespace

quint32 TRowDays::DaysOf(qint64 month) const
{
    const auto place =
        std::lower_bound(FMonths.begin(), FMonths.end(), month,
                         [](const TMonth &m, qint64 value) { return m.Month < value; });
    return place != FMonths.end() && place->Month == month ? place->Days : 0;
}

void TRowDays::Add(qint64 jahr, qint64 monat, qint64 tag)
{
    // Checked before any arithmetic: the bound on the year keeps jahr * 12 from overflowing, and
    // the one on the day keeps the shift within 32 bits.
    if (jahr < -FarthestJahr || jahr > FarthestJahr || monat < 1 || monat > 12 || tag < 1 ||
        tag > 31)
        return;
    const qint64 month = MonthNumber(jahr, monat);
    const quint32 day = quint32(1) << (tag - 1);
    // A user's rows mostly come month by month.
    if (!FMonths.empty() && FMonths.back().Month == month)
        FMonths.back().Days |= day;
    else
        FMonths.push_back({month, day});
}

void TRowDays::Sort()
{
    std::sort(FMonths.begin(), FMonths.end(),
              [](const TMonth &a, const TMonth &b) { return a.Month < b.Month; });
    // The months that came more than once, each made one.
    std::vector<TMonth> merged;
    // After the sort equal months are neighbours. Their masks are joined by OR: day 1 (mask 1) and
    // day 3 (mask 4) give 5.
    for (const TMonth &month : FMonths) {
        if (!merged.empty() && merged.back().Month == month.Month)
            merged.back().Days |= month.Days;
        else
            merged.push_back(month);
    }
    FMonths = std::move(merged);
}

bool TRowDays::AnyOn(const QList<TPlannedEntry> &planned) const
{
    return std::any_of(planned.begin(), planned.end(), [this](const TPlannedEntry &entry) {
        const TDatumPieces &day = entry.Datum;
        // Must come before the lookup, as the shift below needs a day from 1 to 31.
        if (day.Monat < 1 || day.Monat > 12 || day.Tag < 1 || day.Tag > 31 ||
            day.Jahr < FFirstJahr || day.Jahr > FLastJahr)
            return true;
        return (DaysOf(MonthNumber(day.Jahr, day.Monat)) & (quint32(1) << (day.Tag - 1))) != 0;
    });
}

bool TRowDays::AnyIn(const QList<QDate> &months) const
{
    // A month with rows has at least one day.
    return std::any_of(months.begin(), months.end(), [this](const QDate &date) {
        return DaysOf(MonthNumber(date.year(), date.month())) != 0;
    });
}
