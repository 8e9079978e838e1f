#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Decodes the bytes of a month file. A byte-order mark selects UTF-8 (EF BB BF),
// UTF-16 LE (FF FE) or UTF-16 BE (FE FF) and is dropped. Without one the file
// is UTF-8 when its bytes are valid UTF-8 (as a Linux editor saves it), and
// otherwise Windows-1252, the code page the old program wrote on German
// Windows: a text in that page with umlauts is never valid UTF-8, so such
// files read the same either way. The text ends at the first NUL character.
// `replaced`, when given, tells whether bytes that do not decode in the
// encoding of the mark were replaced by U+FFFD.
QString DecodeMonthFileText(QByteArrayView bytes, bool *replaced = nullptr);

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
