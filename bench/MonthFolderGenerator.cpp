/*
 * Writes folders of made-up roster files, one for each month of the years asked for. Both
 * generators walk through years, months and days, put a fixed head before one line per day, encode
 * the text and write it in one go. GenerateUserFolder derives its lines from the date alone, so
 * repeated runs give the same files; GenerateMixedUserFolder draws them from a random generator
 * seeded by the mix. Files of the same name already in the folder are overwritten.
 */
#include "MonthFolderGenerator.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <random>

namespace {

// DayLine reads Shifts and Times with the same index, so their entries must stay paired.
const char *const Shifts[] = {"Früh", "Spät", "Nacht", "Frei"};
const char *const Times[] = {"06:00-14:00;480", "14:00-22:00;480", "21:45-06:15;510", ""};

QString DayLine(int day)
{
    // Shifts repeat every four days and stations every seven: day 5 gives "Spät", 14:00-22:00 and
    // Station 6.
    const int kind = day % 4;
    if (kind == 3)
        return QStringLiteral("0,\"Frei\",,,,,");
    // The comma also separates the fields, so a value that holds one, such as 7,5, has to be
    // quoted.
    return QStringLiteral("0,\"%1\",\"%2\",0:30,\"Station %3, Flur B\",\"7,5\",\"Tag %4 – Übergabe "
                          "an \"\"Team\"\"\"")
        .arg(QString::fromUtf8(Shifts[kind]), QString::fromUtf8(Times[kind]))
        .arg(day % 7 + 1)
        .arg(day);
}

// Callers pass month - 1, so January is UTF-8, February UTF-16, March Latin-1, and April starts
// the cycle again.
QByteArray Encode(const QString &text, int variant)
{
    switch (variant % 3) {
    case 0:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case 1: {
        // The encoder writes no byte order mark by default, so it is put in front by hand.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return "\xFF\xFE" + QByteArray(encoder(text));
    }
    default:
        return text.toLatin1(); // Windows-1252 for the Latin-1 range
    }
}

void WriteMonthFile(const QString &folder, int year, int month, const QByteArray &bytes)
{
    // The month is padded to two digits: March 2020 becomes 03.2020.rox.
    QFile file(
        QStringLiteral("%1/%2.%3.rox").arg(folder).arg(month, 2, 10, QLatin1Char('0')).arg(year));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Three lines long, so the line for day n is line n + 3 of its file.
const QString MonthFileHead = QStringLiteral("VLM Rotaplex\r\nBenchmark\r\nKopf\r\n");

// Words of a ward's roster; all in Latin-1, so that every text also fits a
// Windows-1252 file.
const char *const Words[] = {
    "Station",      "Übergabe",   "Visite",      "Fortbildung", "Nachtwache",
    "Pflege",       "Aufnahme",   "Entlassung",  "Intensiv",    "Ambulanz",
    "OP",           "Kreißsaal",  "Röntgen",     "Labor",       "Springer",
    "Einarbeitung", "Team",       "Flur B",      "3",           "Tausch mit",
    "Frau Müller",  "Herrn Weiß", "Überstunden", "Schulung",    "Mentor"};
const char *const AwkwardPieces[] = {", ", "\"", " (", ") ", "; ", " - "};
const char *const MixedShifts[] = {"Früh",   "Spät",  "Nacht",       "Frei",
                                   "Urlaub", "Krank", "Bereitschaft"};
const char *const MixedTimes[] = {"06:00-14:00", "14:00-22:00", "21:45-06:15", "07:30-16:00",
                                  "08:00-12:00"};
const char *const Pauses[] = {"0:30", "0:45", "", "1:00"};
const char *const Hours[] = {"7,5", "8", "7,75", "8,5", "4"};

template <std::size_t N> QString Pick(std::mt19937 &random, const char *const (&list)[N])
{
    // The distribution includes both its ends, hence N - 1 for the last entry.
    return QString::fromUtf8(list[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)]);
}

// A text of a length drawn from the mix's range, made of words (and, for an
// awkward mix, commas, quotes and brackets), never ending in a blank.
QString MixedText(std::mt19937 &random, const TEntryMix &mix)
{
    // Needs 1 <= ShortestText <= LongestText: the last character is read below, so the text must
    // not be empty.
    const int length =
        std::uniform_int_distribution<int>(mix.ShortestText, mix.LongestText)(random);
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += mix.Awkward && random() % 3 == 0 ? Pick(random, AwkwardPieces)
                                                     : QStringLiteral(" ");
        text += Pick(random, Words);
    }
    // Whole pieces overshoot the length and are cut back. For length 8, "Station Labor" becomes
    // "Station ", and the blank at its end then turns it into "Stationx".
    text.truncate(length);
    if (text.back().isSpace())
        text.back() = u'x';
    return text;
}

// A quoted field of a day line: quotes inside are doubled.
QString Quoted(QString text)
{
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString MixedDayLine(std::mt19937 &random, const TEntryMix &mix, int day)
{
    // With EntriesPerMonth at 20, the days from 21 on are free and nothing is drawn for them. At
    // 0, about one day in DaysWithoutEntry is free, and that divisor must not be 0.
    const bool free = mix.EntriesPerMonth > 0 ? day > mix.EntriesPerMonth
                                              : random() % std::uint32_t(mix.DaysWithoutEntry) == 0;
    // GenerateMixedUserFolder knows a free day by this empty first text, so both places must
    // change together.
    if (free)
        return QStringLiteral("0,\"\",,,,,");
    const QString activity = MixedText(random, mix);
    // About one remark in EmptyRemarks is empty; 1 empties them all, and 0 is not allowed.
    const QString remark =
        random() % std::uint32_t(mix.EmptyRemarks) == 0 ? QString() : MixedText(random, mix);
    // The old program appends ";" and the minutes to the working time.
    return QStringLiteral("0,%1,%2,%3,%4,%5,%6")
        .arg(Quoted(Pick(random, MixedShifts)),
             Quoted(Pick(random, MixedTimes) + QStringLiteral(";480")), Pick(random, Pauses),
             Quoted(activity), Quoted(Pick(random, Hours)), Quoted(remark));
}

} // namespace

// Returns the number of day lines, days off included: 365 for the single year 2021.
int GenerateUserFolder(const QString &folder, int years, int firstYear)
{
    QDir().mkpath(folder);
    int lines = 0;
    for (int year = firstYear; year < firstYear + years; ++year) {
        for (int month = 1; month <= 12; ++month) {
            QString text = MonthFileHead;
            const int days = QDate(year, month, 1).daysInMonth();
            for (int day = 1; day <= days; ++day) {
                QString line = DayLine(day);
                if (month % 3 == 2)
                    line.replace(u'–', u'-'); // Windows-1252 files stay in Latin-1
                text += line + QStringLiteral("\r\n");
                ++lines;
            }
            WriteMonthFile(folder, year, month, Encode(text, month - 1));
        }
    }
    return lines;
}

// Returns the number of days with an entry, not of lines; a day whose drawn shift is "Frei" still
// counts.
int GenerateMixedUserFolder(const QString &folder, int years, int firstYear, const TEntryMix &mix)
{
    QDir().mkpath(folder);
    // One generator runs through all the months, so an added or dropped draw changes everything
    // generated after it.
    std::mt19937 random(mix.Seed);
    int entries = 0;
    for (int year = firstYear; year < firstYear + years; ++year) {
        for (int month = 1; month <= 12; ++month) {
            QString text = MonthFileHead;
            const int days = QDate(year, month, 1).daysInMonth();
            for (int day = 1; day <= days; ++day) {
                const QString line = MixedDayLine(random, mix, day);
                entries += line.startsWith(u"0,\"\",") ? 0 : 1;
                text += line + QStringLiteral("\r\n");
            }
            // A mix that is not awkward stays UTF-8 throughout; an awkward one changes encoding
            // from month to month.
            WriteMonthFile(folder, year, month, Encode(text, mix.Awkward ? month - 1 : 0));
        }
    }
    return entries;
}
