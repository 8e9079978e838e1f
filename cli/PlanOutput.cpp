#include "PlanOutput.h"

#include <QStringConverter>

#include <algorithm>
#include <array>

namespace {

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

bool IsWide(char32_t u)
{
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF && u != 0x303F) ||
           (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x1F300 && u <= 0x1F64F) ||
           (u >= 0x1F900 && u <= 0x1F9FF) || (u >= 0x20000 && u <= 0x3FFFD);
}

} // namespace

QString ForTerminal(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

int TerminalWidth(QStringView text)
{
    int width = 0;
    for (const char32_t u : text.toUcs4()) {
        const QChar::Category category = QChar::category(u);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        width += IsWide(u) ? 2 : 1;
    }
    return width;
}

QByteArray FormatPlanTable(const QList<TPlanRow> &rows)
{
    std::vector<std::array<QString, TableColumns.size()>> lines;
    lines.reserve(size_t(rows.size()) + 1);
    std::array<QString, TableColumns.size()> header;
    for (size_t c = 0; c < TableColumns.size(); ++c)
        header[c] = QString::fromUtf8(TableColumns[c].Caption);
    lines.push_back(header);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        std::array<QString, TableColumns.size()> line;
        for (size_t c = 0; c < TableColumns.size(); ++c) {
            const int cell = TableColumns[c].Cell;
            line[c] = cell < 0 ? QString::number(r + 1) : ForTerminal(rows[r].Cell(cell));
        }
        lines.push_back(std::move(line));
    }

    std::array<int, TableColumns.size()> widths{};
    for (const auto &line : lines)
        for (size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], TerminalWidth(line[c]));

    QString out;
    for (const auto &line : lines) {
        QString text;
        for (size_t c = 0; c < line.size(); ++c) {
            const QString padding(widths[c] - TerminalWidth(line[c]), u' ');
            if (c > 0)
                text += QStringLiteral("  ");
            text += TableColumns[c].RightAligned ? padding + line[c] : line[c] + padding;
        }
        while (text.endsWith(u' '))
            text.chop(1);
        out += text;
        out += u'\n';
    }
    return out.toUtf8();
}

QByteArray CsvField(QStringView text)
{
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n');
    if (!quote)
        return text.toUtf8();
    QString quoted = text.toString();
    quoted.replace(u'"', QStringLiteral("\"\""));
    return '"' + quoted.toUtf8() + '"';
}

QByteArray FormatPlanCsv(const QList<TPlanRow> &rows)
{
    QByteArray out;
    for (int c = 0; c < TPlanEntry::CellCount; ++c) {
        if (c > 0)
            out += ',';
        out += CsvField(TPlanEntry::CellName(c));
    }
    out += "\r\n";
    for (const TPlanRow &row : rows) {
        for (int c = 0; c < TPlanEntry::CellCount; ++c) {
            if (c > 0)
                out += ',';
            out += CsvField(row.Cell(c));
        }
        out += "\r\n";
    }
    return out;
}

void AppendJsonString(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += text.sliced(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\' && !QChar::isSurrogate(u))
            continue;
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
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(u >> shift) & 0xF];
        }
        runStart = i + 1;
    }
    flush(text.size());
    out += '"';
}

QByteArray JsonString(QStringView text)
{
    QByteArray out;
    AppendJsonString(out, text);
    return out;
}

QByteArray FormatPlanJson(const QList<TPlanRow> &rows)
{
    if (rows.isEmpty())
        return "[]\n";
    QByteArray keys[TPlanEntry::CellCount];
    for (int c = 0; c < TPlanEntry::CellCount; ++c)
        keys[c] = (c > 0 ? ", " : "") + JsonString(TPlanEntry::CellName(c)) + ": ";
    QByteArray out = "[\n";
    out.reserve(rows.size() * 200);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        out += "  {";
        for (int c = 0; c < TPlanEntry::CellCount; ++c) {
            out += keys[c];
            AppendJsonString(out, rows[r].Cell(c));
        }
        out += r + 1 < rows.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}
