#include "sqlite/Utf8Encoder.h"

void AppendUtf8(QByteArray &out, QStringView text)
{
    // At most three bytes per UTF-16 unit (a pair of two takes four). resize
    // keeps the capacity, and grows it by more than asked when it must.
    const qsizetype start = out.size();
    const qsizetype size = text.size();
    out.resize(start + 3 * size);
    char *next = out.data() + start;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            *next++ = char(u);
        } else if (u < 0x800) {
            *next++ = char(0xC0 | (u >> 6));
            *next++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *next++ = char(0xE0 | (u >> 12));
            *next++ = char(0x80 | ((u >> 6) & 0x3F));
            *next++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, text[++i].unicode());
            *next++ = char(0xF0 | (c >> 18));
            *next++ = char(0x80 | ((c >> 12) & 0x3F));
            *next++ = char(0x80 | ((c >> 6) & 0x3F));
            *next++ = char(0x80 | (c & 0x3F));
        } else {
            *next++ = '?';
        }
    }
    out.truncate(next - out.constData());
}
