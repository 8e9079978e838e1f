// The short-date rule: every text either fails or gives a date of years 1 to
// 9999 that the same settings read back from its own written form.
#include "FuzzSupport.h"
#include "ShortDate.h"

namespace {

struct TVariant
{
    char16_t Separator;
    const char16_t *Pattern;
};

// Between them the patterns reach each branch of the switch below: day first, year first by y or
// g, and month first by default.
constexpr TVariant Variants[] = {
    {u'.', u"dd.MM.yyyy"},  {u'/', u"M/d/yyyy"}, {u'-', u"yyyy-MM-dd"},
    {u'.', u"gg ee.MM.dd"}, {u'.', u".."},       {u' ', u"d M yyyy"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Byte 0 picks the variant and byte 1 sets the numbers; exactly two bytes leave an empty text.
    if (size < 2)
        return 0;
    // One settings value per variant, made once: only the numbers change.
    static TRegionalSettings variants[std::size(Variants)];
    static const bool made = [] {
        for (size_t i = 0; i < std::size(Variants); ++i) {
            variants[i].DateSeparator = QChar(Variants[i].Separator);
            variants[i].ShortDatePattern = QString::fromUtf16(Variants[i].Pattern);
        }
        return true;
    }();
    Q_UNUSED(made);
    TRegionalSettings &settings = variants[data[0] % std::size(Variants)];
    // With data[1] = 250 the window is 50 and the current year 2150; the year ranges from 1900 to
    // 2155.
    settings.TwoDigitYearCenturyWindow = data[1] % 100;
    settings.CurrentYear = 1900 + data[1];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const QDate date = ParseShortDate(text, settings);
    if (!date.isValid())
        return 0;
    FUZZ_CHECK(date.year() >= 1 && date.year() <= 9999, "year out of range");

    const QString sep(settings.DateSeparator);
    const QString d = QString::number(date.day()), m = QString::number(date.month());
    // Year 16 is written 0016, since a plain 16 is the two-digit form the century window is for.
    const QString y = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    QString written;
    // Setting bit 0x20 folds M (0x4D) to m (0x6D); a dot (0x2E) already has the bit and falls to
    // the default. front() needs a pattern that is not empty, which each variant has.
    switch (settings.ShortDatePattern.front().unicode() | 0x20) {
    case u'd':
        written = d + sep + m + sep + y;
        break;
    case u'y':
    case u'g':
        written = y + sep + m + sep + d;
        break;
    default:
        written = m + sep + d + sep + y;
    }
    FUZZ_CHECK(ParseShortDate(written, settings) == date, "written date does not read back");
    return 0;
}
