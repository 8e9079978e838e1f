// Decoding and line splitting: the text holds no NUL, no line holds a line
// break, and the lines put back together with LF give the text with its line
// breaks made LF (less one final break). That is: the text is the lines, each
// but the first after one break (CR LF, CR or LF), and at most one break
// after the last. What the decoding finds besides the text leaves the text as
// it is: a text cut short names a line of it (the last, or the one a final
// break begins), only bytes with a NUL are cut short, only bytes without a
// mark look like UTF-16 without one, and a lone surrogate is found only
// where the text holds one. Only a text that reached the file's end leaves
// anything out there: an odd last byte only of UTF-16 after a mark, a Ctrl+Z
// only of bytes that hold one.
//
// Beyond the decoded text nothing is allocated per input: the lines are
// checked in place, as views into the text.
#include "FuzzSupport.h"
#include "monthfile/MonthFileText.h"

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
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeMonthFileText(bytes);
    FUZZ_CHECK(!text.contains(QChar(u'\0')), "decoded text holds a NUL");

    TDecodeFindings findings;
    FUZZ_CHECK(DecodeMonthFileText(bytes, &findings) == text, "the findings change the text");
    FUZZ_CHECK(findings.CutShort == (findings.CutLine > 0), "cut short without a line");
    FUZZ_CHECK(!findings.CutShort || bytes.contains('\0'), "cut short without a NUL");
    const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                        bytes.startsWith("\xFE\xFF");
    FUZZ_CHECK(findings.Utf16WithoutMark == TDecodeFindings::NotUtf16 ||
                   (findings.CutShort && !marked),
               "UTF-16 without a mark where the file has one or was not cut");
    FUZZ_CHECK(!findings.CutShort || (!findings.OddLastByte && !findings.EndOfFileMark),
               "a byte left out at the end of a text cut short");
    FUZZ_CHECK(!findings.OddLastByte ||
                   ((bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) &&
                    bytes.size() % 2 != 0),
               "an odd last byte left out of other than odd UTF-16");
    FUZZ_CHECK(!findings.EndOfFileMark || bytes.contains('\x1A'),
               "a Ctrl+Z left out of bytes without one");
    if (findings.Undefined != TDecodeFindings::NoneUndefined)
        FUZZ_CHECK(HoldsUndefinedCharacter(text, findings.Undefined),
                   "undefined characters found where the text holds none");

    TLineReader reader(text);
    QStringView line;
    qsizetype p = 0;
    bool first = true;
    int lines = 0;
    while (reader.Next(line)) {
        ++lines;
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
    if (findings.CutShort) {
        const bool endsInBreak = text.isEmpty() || text.back() == u'\n' || text.back() == u'\r';
        FUZZ_CHECK(findings.CutLine == lines + (endsInBreak ? 1 : 0),
                   "a text cut short names another line than its last");
    }
    return 0;
}
