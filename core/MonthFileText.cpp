#include "MonthFileText.h"

#include <QStringDecoder>

namespace {

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The mark is already gone; a second one belongs to the text. Stateless:
    // a sequence cut off at the end of the file becomes a replacement
    // character instead of vanishing.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom |
                                         QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the page equals Latin-1.
// The five bytes the page leaves undefined map to the control character of
// the same number, as Windows itself does.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = (u >= 0x80 && u < 0xA0) ? Windows1252High[u - 0x80] : char16_t(u);
    }
    return text;
}

} // namespace

QString DecodeMonthFileText(QByteArrayView bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = Decode(QStringConverter::Utf8, bytes.sliced(3));
    else if (bytes.startsWith("\xFF\xFE"))
        text = Decode(QStringConverter::Utf16LE, bytes.sliced(2));
    else if (bytes.startsWith("\xFE\xFF"))
        text = Decode(QStringConverter::Utf16BE, bytes.sliced(2));
    else
        text = DecodeWindows1252(bytes);

    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}
