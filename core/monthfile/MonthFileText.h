#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What decoding a month file found besides its text: what it changed or
// kept without a character the file meant, and where a NUL cut it short.
struct TDecodeFindings
{
    // Bytes that do not decode in the encoding of the mark, replaced by U+FFFD.
    bool Replaced = false;

    // Characters kept although they stand for no character of the file's
    // text: lone surrogates of UTF-16, or the control characters that the
    // five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
    // 0x9D) become.
    enum TUndefined
    {
        NoneUndefined,
        LoneSurrogates,
        UndefinedBytes,
    };
    TUndefined Undefined = NoneUndefined;

    // A NUL ended the text with something other than NULs behind it.
    bool CutShort = false;
    // The line the text ended in, counted as a text editor does, when cut
    // short.
    int CutLine = 0;
    // Without a byte-order mark: the bytes show the pattern of UTF-16 text
    // (a NUL beside nearly every ASCII character), whose first NUL cut it.
    enum TUtf16Shape
    {
        NotUtf16,
        Utf16LE,
        Utf16BE,
    };
    TUtf16Shape Utf16WithoutMark = NotUtf16;

    // What was left out at the end of a text that ran to the end of the file
    // (never when cut short: behind the NUL nothing is read anyway). An odd
    // last byte after a UTF-16 mark is half a code unit; read, it would be a
    // replacement character, on a line of its own after the last break.
    bool OddLastByte = false;
    // Ctrl+Z (0x1A), which old DOS and Windows tools put at the end of a
    // text file: the last character of the text, or the odd last byte of
    // UTF-16 text.
    bool EndOfFileMark = false;
};

// Decodes the bytes of a month file. A byte-order mark selects UTF-8 (EF BB BF),
// UTF-16 LE (FF FE) or UTF-16 BE (FE FF) and is dropped. Without one the file
// is UTF-8 when its bytes are valid UTF-8 (as a Linux editor saves it), and
// otherwise Windows-1252, the code page the old program wrote on German
// Windows: a text in that page with umlauts is never valid UTF-8, so such
// files read the same either way. The text ends at the first NUL character.
// An odd last byte of UTF-16 text and a Ctrl+Z (0x1A) that ends the text are
// left out.
// `findings`, when given, gets what the decoding found besides the text; the
// text is the same either way.
QString DecodeMonthFileText(QByteArrayView bytes, TDecodeFindings *findings);
// `replaced`, when given, tells whether bytes that do not decode in the
// encoding of the mark were replaced by U+FFFD.
QString DecodeMonthFileText(QByteArrayView bytes, bool *replaced = nullptr);

// Whether `line` holds an undefined character of the kind the decoding
// found (TDecodeFindings::Undefined).
bool HoldsUndefinedCharacter(QStringView line, TDecodeFindings::TUndefined kind);

// Walks the lines of a text without copying them. A line ends at CR LF, at a
// lone LF or at a lone CR; a final line break starts no further line.
class TLineReader
{
public:
    explicit TLineReader(QStringView text) : FText(text) {}

    bool Next(QStringView &line)
    {
        const qsizetype size = FText.size();
        if (FPos >= size)
            return false;
        const qsizetype start = FPos;
        while (FPos < size && FText[FPos] != u'\n' && FText[FPos] != u'\r')
            ++FPos;
        line = FText.sliced(start, FPos - start);
        if (FPos < size && FText[FPos] == u'\r')
            ++FPos;
        if (FPos < size && FText[FPos] == u'\n')
            ++FPos;
        return true;
    }

private:
    QStringView FText;
    qsizetype FPos = 0;
};
