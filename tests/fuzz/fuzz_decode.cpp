// Decoding and line splitting: the text holds no NUL, no line holds a line
// break, and the lines put back together with LF give the text with its line
// breaks made LF (less one final break).
#include "FuzzSupport.h"
#include "MonthFileText.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        DecodeMonthFileText(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(!text.contains(QChar(u'\0')), "decoded text holds a NUL");

    QStringList lines;
    TLineReader reader(text);
    QStringView line;
    while (reader.Next(line)) {
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'), "a line holds a break");
        lines << line.toString();
    }
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (normalised.endsWith(u'\n'))
        normalised.chop(1);
    FUZZ_CHECK(lines.join(u'\n') == normalised, "lines do not rebuild the text");
    return 0;
}
