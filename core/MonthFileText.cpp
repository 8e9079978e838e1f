#include "MonthFileText.h"

#include <QStringDecoder>

namespace {

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *replaced)
{
    // The mark is already gone; a second one belongs to the text. Stateless:
    // a sequence cut off at the end of the file becomes a replacement
    // character instead of vanishing.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom |
                                         QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *replaced = decoder.hasError();
    return text;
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

// Whether the bytes are well-formed UTF-8: no stray or missing continuation
// byte, no overlong form, no surrogate, nothing above U+10FFFF. It stops at
// the first fault, so a Windows-1252 file costs only the bytes up to its
// first umlaut.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong below U+0800
            if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong below U+10000
            if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += length;
    }
    return true;
}

} // namespace

QString DecodeMonthFileText(QByteArrayView bytes, bool *replaced)
{
    bool lost = false;
    if (!replaced)
        replaced = &lost;
    *replaced = false;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = Decode(QStringConverter::Utf8, bytes.sliced(3), replaced);
    } else if (bytes.startsWith("\xFF\xFE")) {
        text = Decode(QStringConverter::Utf16LE, bytes.sliced(2), replaced);
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = Decode(QStringConverter::Utf16BE, bytes.sliced(2), replaced);
    } else {
        // In both single-byte readings a NUL byte is the NUL character, so
        // what follows it neither counts nor decides the encoding.
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArrayView used = nul >= 0 ? bytes.first(nul) : bytes;
        text = IsValidUtf8(used) ? QString::fromUtf8(used) : DecodeWindows1252(used);
    }

    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}
