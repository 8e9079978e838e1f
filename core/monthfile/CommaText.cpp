#include "monthfile/CommaText.h"

namespace {

constexpr char16_t Quote = u'"';
constexpr char16_t Delimiter = u',';

inline bool IsSeparatorControl(QChar c)
{
    return c.unicode() >= 0x01 && c.unicode() <= 0x20;
}

} // namespace

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

namespace {

// `raw` with each doubled quote single, written over `out`; copied in runs up
// to and including each quote, its twin skipped.
void Unquote(QStringView raw, QString &out)
{
    out.resize(0);
    out.reserve(raw.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == Quote) {
            out.append(raw.sliced(runStart, i + 1 - runStart));
            ++i; // the second quote of the pair
            runStart = i + 1;
        }
    }
    if (runStart < raw.size())
        out.append(raw.sliced(runStart));
}

} // namespace

QString TCommaField::Text() const
{
    if (!HasDoubledQuotes)
        return Raw.toString();
    QString text;
    Unquote(Raw, text);
    return text;
}

QStringView TCommaField::TrimmedView(QString &scratch) const
{
    // Trimming the raw view first is the same as trimming the text: doubled
    // quotes are no control characters, so the ends are the same.
    const QStringView trimmed = TrimControls(Raw);
    if (!HasDoubledQuotes)
        return trimmed;
    Unquote(trimmed, scratch);
    return scratch;
}

bool TCommaField::IsBlank() const
{
    return TrimControls(Raw).isEmpty();
}

namespace {

// The first position from `p` on that holds no control or blank.
qsizetype SkipControls(QStringView line, qsizetype p)
{
    while (p < line.size() && IsSeparatorControl(line[p]))
        ++p;
    return p;
}

// The quoted field whose opening quote is at `p`; gives the position behind
// its closing quote. A doubled quote inside stays in the field.
qsizetype ReadQuotedField(QStringView line, qsizetype p, TCommaField &field)
{
    const qsizetype size = line.size();
    ++p;
    const qsizetype start = p;
    qsizetype end = size; // an unclosed quote takes the rest of the line
    field.OpenQuote = true;
    while (p < size) {
        if (line[p] == Quote) {
            if (p + 1 < size && line[p + 1] == Quote) {
                field.HasDoubledQuotes = true;
                p += 2;
                continue;
            }
            end = p;
            field.OpenQuote = false;
            ++p;
            break;
        }
        ++p;
    }
    field.Raw = line.sliced(start, end - start);
    return p;
}

// The unquoted field that starts at `p`, up to a blank, a control or a
// comma; gives the position behind it.
qsizetype ReadBareField(QStringView line, qsizetype p, TCommaField &field)
{
    const qsizetype start = p;
    bool open = false;
    while (p < line.size() && line[p].unicode() > 0x20 && line[p] != Delimiter) {
        if (line[p] == Quote)
            open = !open;
        ++p;
    }
    field.Raw = line.sliced(start, p - start);
    field.OpenQuote = open;
    return p;
}

} // namespace

void SplitCommaFields(QStringView line, std::vector<TCommaField> &fields)
{
    fields.clear();
    // A NUL ends the field list; past it nothing is a field (and an unquoted
    // run could not step over it).
    if (const qsizetype nul = line.indexOf(QChar(u'\0')); nul >= 0)
        line = line.first(nul);
    const qsizetype size = line.size();
    qsizetype p = SkipControls(line, 0);
    // Whether the next field follows a comma (or starts the line).
    bool afterComma = true;
    while (p < size) {
        TCommaField field;
        field.WithoutComma = !afterComma;
        p = line[p] == Quote ? ReadQuotedField(line, p, field) : ReadBareField(line, p, field);
        fields.push_back(field);

        p = SkipControls(line, p);
        afterComma = p < size && line[p] == Delimiter;
        if (afterComma) {
            if (p + 1 == size)
                fields.push_back(TCommaField{});
            p = SkipControls(line, p + 1);
        }
    }
}

QStringList SplitCommaText(QStringView line)
{
    std::vector<TCommaField> fields;
    SplitCommaFields(line, fields);
    QStringList texts;
    texts.reserve(qsizetype(fields.size()));
    for (const TCommaField &field : fields)
        texts.append(field.Text());
    return texts;
}
