#include "monthfile/MonthFileText.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr char16_t EndOfFileMark = 0x1A; // Ctrl+Z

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

bool IsUndefinedInWindows1252(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
}

bool IsAllNul(QByteArrayView rest)
{
    return std::all_of(rest.begin(), rest.end(), [](char b) { return b == 0; });
}

bool IsAllNul(QStringView rest)
{
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.unicode() == 0; });
}

// How the bytes of a file without a mark look: like UTF-16 LE when nearly
// every pair of bytes is a character's byte followed by a NUL, like UTF-16
// BE when it is a NUL followed by a character's byte. A text of one byte per
// character has at most a few NULs, never one in every pair.
TDecodeFindings::TUtf16Shape Utf16Shape(QByteArrayView bytes)
{
    // The first kilobyte tells; the three leading lines alone are longer
    // than what the pattern needs.
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 1024) / 2;
    if (pairs < 2)
        return TDecodeFindings::NotUtf16;
    qsizetype little = 0;
    qsizetype big = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const char first = bytes[2 * i];
        const char second = bytes[2 * i + 1];
        if (first != 0 && second == 0)
            ++little;
        else if (first == 0 && second != 0)
            ++big;
    }
    // Three in four pairs: a few characters beyond Latin-1 (a euro sign, a
    // dash) do not hide the pattern.
    if (4 * little >= 3 * pairs)
        return TDecodeFindings::Utf16LE;
    if (4 * big >= 3 * pairs)
        return TDecodeFindings::Utf16BE;
    return TDecodeFindings::NotUtf16;
}

// UTF-16 bytes less an odd last byte, which is half a code unit. A Ctrl+Z
// appended byte by byte to a UTF-16 file is that byte too, and is noted as
// the mark it is.
QByteArrayView WholeCodeUnits(QByteArrayView bytes, TDecodeFindings &found)
{
    if (bytes.size() % 2 == 0)
        return bytes;
    if (quint8(bytes.back()) == EndOfFileMark)
        found.EndOfFileMark = true;
    else
        found.OddLastByte = true;
    return bytes.chopped(1);
}

// A Ctrl+Z that ends the text marks the end of the file; it is no
// character of the file, in any encoding. A text cut short ends at its NUL,
// not at the file's end: what stood there is lost with the rest.
void LeaveOutEndOfFileMark(QString &text, TDecodeFindings &found)
{
    if (found.CutShort) {
        found.OddLastByte = false;
        found.EndOfFileMark = false;
    } else if (text.endsWith(QChar(EndOfFileMark))) {
        text.chop(1);
        found.EndOfFileMark = true;
    }
}

// The line, counted from 1, that the end of `text` lies in: after a final
// line break that is the line the break began.
int LineOfEnd(QStringView text)
{
    int lines = 0;
    TLineReader reader(text);
    QStringView line;
    while (reader.Next(line))
        ++lines;
    if (text.isEmpty() || text.back() == u'\n' || text.back() == u'\r')
        ++lines;
    return lines;
}

} // namespace

QString DecodeMonthFileText(QByteArrayView bytes, TDecodeFindings *findings)
{
    TDecodeFindings unused;
    TDecodeFindings &found = findings ? *findings : unused;
    found = TDecodeFindings();
    QString text;
    bool utf16 = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = Decode(QStringConverter::Utf8, bytes.sliced(3), &found.Replaced);
    } else if (bytes.startsWith("\xFF\xFE")) {
        text = Decode(QStringConverter::Utf16LE, WholeCodeUnits(bytes.sliced(2), found),
                      &found.Replaced);
        utf16 = true;
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = Decode(QStringConverter::Utf16BE, WholeCodeUnits(bytes.sliced(2), found),
                      &found.Replaced);
        utf16 = true;
    } else {
        // In both single-byte readings a NUL byte is the NUL character, so
        // what follows it neither counts nor decides the encoding.
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArrayView used = nul >= 0 ? bytes.first(nul) : bytes;
        if (IsValidUtf8(used)) {
            text = QString::fromUtf8(used);
        } else {
            text = DecodeWindows1252(used);
            if (HoldsUndefinedCharacter(text, TDecodeFindings::UndefinedBytes))
                found.Undefined = TDecodeFindings::UndefinedBytes;
        }
        if (nul >= 0 && !IsAllNul(bytes.sliced(nul))) {
            found.CutShort = true;
            found.Utf16WithoutMark = Utf16Shape(bytes);
        }
    }

    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        if (!IsAllNul(QStringView(text).sliced(nul)))
            found.CutShort = true;
        text.truncate(nul);
    }
    LeaveOutEndOfFileMark(text, found);
    if (utf16 && HoldsUndefinedCharacter(text, TDecodeFindings::LoneSurrogates))
        found.Undefined = TDecodeFindings::LoneSurrogates;
    if (found.CutShort)
        found.CutLine = LineOfEnd(text);
    return text;
}

QString DecodeMonthFileText(QByteArrayView bytes, bool *replaced)
{
    TDecodeFindings findings;
    QString text = DecodeMonthFileText(bytes, &findings);
    if (replaced)
        *replaced = findings.Replaced;
    return text;
}

bool HoldsUndefinedCharacter(QStringView line, TDecodeFindings::TUndefined kind)
{
    switch (kind) {
    case TDecodeFindings::NoneUndefined:
        break;
    case TDecodeFindings::LoneSurrogates:
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                ++i;
            else if (line[i].isSurrogate())
                return true;
        }
        break;
    case TDecodeFindings::UndefinedBytes:
        for (const QChar c : line) {
            if (IsUndefinedInWindows1252(c))
                return true;
        }
        break;
    }
    return false;
}
