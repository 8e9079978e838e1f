// Decoding and line splitting: the text holds no NUL, no line holds a line
// break, and the lines put back together with LF give the text with its line
// breaks made LF (less one final break). That is: the text is the lines, each
// but the first after one break (CR LF, CR or LF), and at most one break
// after the last.
//
// Beyond the decoded text nothing is allocated per input: the lines are
// checked in place, as views into the text.
#include "FuzzSupport.h"
#include "MonthFileText.h"

namespace {

// The length of the line break at `p`, or 0 when there is none.
qsizetype BreakAt(QStringView text, qsizetype p)
{
    if (p >= text.size())
        return 0;
    if (text[p] == u'\r')
        return p + 1 < text.size() && text[p + 1] == u'\n' ? 2 : 1;
    return text[p] == u'\n' ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        DecodeMonthFileText(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(!text.contains(QChar(u'\0')), "decoded text holds a NUL");

    TLineReader reader(text);
    QStringView line;
    qsizetype p = 0;
    bool first = true;
    while (reader.Next(line)) {
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'), "a line holds a break");
        if (!first) {
            const qsizetype lineBreak = BreakAt(text, p);
            FUZZ_CHECK(lineBreak > 0, "lines do not rebuild the text: no break between two lines");
            p += lineBreak;
        }
        first = false;
        FUZZ_CHECK(QStringView(text).sliced(p).startsWith(line), "lines do not rebuild the text");
        p += line.size();
    }
    p += BreakAt(text, p);
    FUZZ_CHECK(p == text.size(), "lines do not rebuild the text: text left over");
    return 0;
}
