#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Decodes the bytes of a month file. A byte-order mark selects UTF-8 (EF BB BF),
// UTF-16 LE (FF FE) or UTF-16 BE (FE FF) and is dropped; without one the file
// is Windows-1252, the code page the old program wrote on German Windows.
// The text ends at the first NUL character.
QString DecodeMonthFileText(QByteArrayView bytes);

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
