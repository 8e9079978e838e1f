/*
 * Writes plan rows as a terminal table, CSV or JSON through TOutput, a buffer that either feeds a
 * file in chunks or, without a file, keeps everything for Bytes(). The table needs two passes over
 * the rows, one for the column widths and one for the lines. CSV and JSON need no widths, so
 * WriteRows makes their rows in pieces on several threads, each piece in its own TOutput, and
 * appends them in row order. Only the table replaces control characters; the other two formats
 * keep the cell text and quote or escape it.
 */
#include "PlanOutput.h"

#include "monthfile/InOrder.h"
#include "sqlite/Utf8Encoder.h"

#include <algorithm>
#include <array>

namespace {

// One column of the table: its UTF-8 caption, the cell it shows and the side its padding goes to.
struct TColumn
{
    const char *Caption;
    int Cell; // -1: the row number
    bool RightAligned;
};

// Captions and alignment of the main window's list.
constexpr std::array<TColumn, 8> TableColumns{{
    {"Nr.", -1, false},
    {"Datum", TPlanEntry::Datum, false},
    {"Schicht", TPlanEntry::Schicht, false},
    {"Dienstzeit", TPlanEntry::Dienstzeit, false},
    {"Pause", TPlanEntry::Pause, false},
    {"Tätigkeit", TPlanEntry::Taetigkeit, false},
    {"Stunden", TPlanEntry::Stunden, true},
    {"Bemerkung", TPlanEntry::Bemerkung, false},
}};

// Output goes out in pieces of this size, so a long list never sits in
// memory a second time as its text.
constexpr qsizetype OutputChunk = qsizetype{64} * 1024;

// Whether a terminal gives the character two columns: ranges of East Asian scripts, fullwidth
// forms and emoji. Characters outside them count as one in TerminalWidth.
bool IsWide(char32_t u)
{
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF && u != 0x303F) ||
           (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x1F300 && u <= 0x1F64F) ||
           (u >= 0x1F900 && u <= 0x1F9FF) || (u >= 0x20000 && u <= 0x3FFFD);
}

// The text of one table column of one row, as a terminal shows it.
QString TableText(const TPlanCells &rows, qsizetype row, const TColumn &column)
{
    // The row number is counted from 1, while rows are indexed from 0.
    return column.Cell < 0 ? QString::number(row + 1)
                           : ForTerminal(rows.Cell(row, column.Cell).toString());
}

// Rows are put into text this many at a time, on several threads, and
// written in their order: a piece is about 100 KB of output.
constexpr qsizetype RowsPerPiece = 1024;

// appendRow(out, r) for every row, the pieces of rows made on several cores
// and written to `out` in the rows' order.
void WriteRows(const TPlanCells &rows, TOutput &out,
               const std::function<void(TOutput &, qsizetype)> &appendRow)
{
    // Rounded up: 2500 rows give (2500 + 1023) / 1024 = 3 pieces, the last with rows 2048 to 2499.
    // No rows give no piece.
    const qsizetype pieces = (rows.Count() + RowsPerPiece - 1) / RowsPerPiece;
    // Runs on several threads at once, so appendRow may only read what it shares with other
    // pieces; what it writes goes into this piece's own buffer.
    const std::function<QByteArray(std::size_t)> make = [&](std::size_t piece) {
        TOutput text;
        const qsizetype first = qsizetype(piece) * RowsPerPiece;
        const qsizetype end = std::min(rows.Count(), first + RowsPerPiece);
        for (qsizetype r = first; r < end; ++r)
            appendRow(text, r);
        return text.Bytes();
    };
    const std::function<void(QByteArray &)> write = [&out](QByteArray &text) { out.Append(text); };
    ForEachInOrder(std::size_t(pieces), WorkThreadCount(), make, write);
}

} // namespace

// --- TOutput ----------------------------------------------------------------

TOutput::TOutput(std::FILE *file) : FFile(file)
{
    // A chunk and the largest piece that may come on top of it: the buffer
    // of a file is allocated once.
    if (FFile)
        FBuffer.reserve(2 * OutputChunk);
}

// Called before each append. A piece larger than a chunk is not split: the buffer is emptied first
// and then takes the piece whole. Without a file nothing is flushed and the buffer simply grows.
void TOutput::MakeRoom(qsizetype size)
{
    if (FFile && FBuffer.size() + size > OutputChunk)
        Flush();
}

void TOutput::Append(QByteArrayView bytes)
{
    MakeRoom(bytes.size());
    FBuffer.append(bytes);
}

void TOutput::Append(char c)
{
    MakeRoom(1);
    FBuffer.append(c);
}

void TOutput::AppendUtf8(QStringView text)
{
    // At most three bytes per UTF-16 unit.
    MakeRoom(3 * text.size());
    ::AppendUtf8(FBuffer, text);
}

void TOutput::Flush()
{
    if (!FFile || FBuffer.isEmpty())
        return;
    std::fwrite(FBuffer.constData(), 1, size_t(FBuffer.size()), FFile);
    std::fflush(FFile);
    FBuffer.resize(0); // keeps the allocation, unlike clear()
}

// --- texts ------------------------------------------------------------------

QString ForTerminal(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

// Counts terminal columns, not characters: combining marks and control or format characters take
// none, wide characters two. "e" followed by U+0301 gives 1, two Han characters give 4.
int TerminalWidth(QStringView text)
{
    int width = 0;
    // Converted to UCS-4 so that a surrogate pair is measured as the one character it stands for.
    for (const char32_t u : text.toUcs4()) {
        const QChar::Category category = QChar::category(u);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        width += IsWide(u) ? 2 : 1;
    }
    return width;
}

// --- table ------------------------------------------------------------------

void WritePlanTable(const TPlanCells &rows, TOutput &out)
{
    // Widths first, from every row; then the rows, one line each.
    std::array<int, TableColumns.size()> widths{};
    // Decoded before measuring: "Tätigkeit" has 10 bytes in UTF-8 but takes 9 columns.
    for (size_t c = 0; c < TableColumns.size(); ++c)
        widths[c] = TerminalWidth(QString::fromUtf8(TableColumns[c].Caption));
    for (qsizetype r = 0; r < rows.Count(); ++r) {
        for (size_t c = 0; c < TableColumns.size(); ++c)
            widths[c] = std::max(widths[c], TerminalWidth(TableText(rows, r, TableColumns[c])));
    }

    // Shared by the caption line and the rows; textOf supplies the text of a column. Every text
    // passed through here was measured above, so the padding count is never negative.
    const auto writeLine = [&](const auto &textOf) {
        QString text;
        for (size_t c = 0; c < TableColumns.size(); ++c) {
            const QString cell = textOf(TableColumns[c]);
            const QString padding(widths[c] - TerminalWidth(cell), u' ');
            if (c > 0)
                text += QStringLiteral("  ");
            text += TableColumns[c].RightAligned ? padding + cell : cell + padding;
        }
        // The last column is padded too, so an empty or short remark would leave blanks at the end
        // of the line.
        while (text.endsWith(u' '))
            text.chop(1);
        text += u'\n';
        out.AppendUtf8(text);
    };
    writeLine([](const TColumn &column) { return QString::fromUtf8(column.Caption); });
    for (qsizetype r = 0; r < rows.Count(); ++r)
        writeLine([&](const TColumn &column) { return TableText(rows, r, column); });
}

// --- csv --------------------------------------------------------------------

namespace {

void AppendCsvField(TOutput &out, QStringView text)
{
    // Only a comma, a quote or a line break character forces quotes; any other text is written as
    // it is, in one go.
    bool quote = false;
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out.AppendUtf8(text);
        return;
    }
    out.Append('"');
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"') {
            // The run includes the quote itself, and the next line adds the second one: a"b is
            // written as "a""b" with its enclosing quotes.
            out.AppendUtf8(text.sliced(runStart, i + 1 - runStart));
            out.Append('"');
            runStart = i + 1;
        }
    }
    out.AppendUtf8(text.sliced(runStart));
    out.Append('"');
}

} // namespace

QByteArray CsvField(QStringView text)
{
    TOutput out;
    AppendCsvField(out, text);
    return out.Bytes();
}

void WritePlanCsv(const TPlanCells &rows, TOutput &out)
{
    for (int c = 0; c < TPlanEntry::CellCount; ++c) {
        if (c > 0)
            out.Append(',');
        AppendCsvField(out, TPlanEntry::CellName(c));
    }
    // CRLF ends each record, as RFC 4180 has it, on every platform.
    out.Append("\r\n");
    WriteRows(rows, out, [&rows](TOutput &text, qsizetype r) {
        for (int c = 0; c < TPlanEntry::CellCount; ++c) {
            if (c > 0)
                text.Append(',');
            AppendCsvField(text, rows.Cell(r, c));
        }
        text.Append("\r\n");
    });
}

// --- json -------------------------------------------------------------------

void AppendJsonString(TOutput &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out.Append('"');
    // Start of the text not yet written. Characters that need no escape are only passed over and
    // go out together as one run, which flush writes up to the next escape.
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out.AppendUtf8(text.sliced(runStart, end - runStart));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\' && !QChar::isSurrogate(u))
            continue;
        // A complete surrogate pair stays in the run, both halves together, so that it is encoded
        // as one character. A half without its partner falls through to the escape.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        // Quotes, backslashes, controls and lone surrogates (possible in a
        // broken UTF-16 file) are escaped so that the output stays valid
        // UTF-8 and exact.
        flush(i);
        switch (u) {
        case u'"':
            out.Append("\\\"");
            break;
        case u'\\':
            out.Append("\\\\");
            break;
        case u'\n':
            out.Append("\\n");
            break;
        case u'\r':
            out.Append("\\r");
            break;
        case u'\t':
            out.Append("\\t");
            break;
        default: {
            char escape[6] = {'\\', 'u'};
            for (int k = 0, shift = 12; shift >= 0; ++k, shift -= 4)
                escape[2 + k] = hex[(u >> shift) & 0xF];
            out.Append(QByteArrayView(escape, 6));
        }
        }
        runStart = i + 1;
    }
    flush(text.size());
    out.Append('"');
}

void AppendJsonString(QByteArray &out, QStringView text)
{
    TOutput string;
    AppendJsonString(string, text);
    out += string.Bytes();
}

QByteArray JsonString(QStringView text)
{
    TOutput out;
    AppendJsonString(out, text);
    return out.Bytes();
}

void WritePlanJson(const TPlanCells &rows, TOutput &out)
{
    if (rows.Count() == 0) {
        out.Append("[]\n");
        return;
    }
    // The keys are the same in every row, so they are escaped once, with the separating comma
    // already in front of all but the first.
    QByteArray keys[TPlanEntry::CellCount];
    for (int c = 0; c < TPlanEntry::CellCount; ++c)
        keys[c] = (c > 0 ? ", " : "") + JsonString(TPlanEntry::CellName(c)) + ": ";
    out.Append("[\n");
    WriteRows(rows, out, [&rows, &keys](TOutput &text, qsizetype r) {
        text.Append("  {");
        for (int c = 0; c < TPlanEntry::CellCount; ++c) {
            text.Append(keys[c]);
            AppendJsonString(text, rows.Cell(r, c));
        }
        // r counts through the whole list, not within a piece, so only the very last row goes
        // without a comma.
        text.Append(r + 1 < rows.Count() ? "},\n" : "}\n");
    });
    out.Append("]\n");
}
