// The comma-text rule: any line splits without hanging and no field holds a
// NUL; the first field never follows another without a comma; quoting any
// list of fields (doubling inner quotes) and joining them with commas splits
// back into the same list, with every quote closed and every field after a
// comma.
//
// Nothing is allocated per input: the buffers below keep their capacity from
// one input to the next. Allocating and freeing a dozen strings per input
// cost most of the time and filled AddressSanitizer's quarantine of freed
// memory, which is what made the resident size climb.
#include "FuzzSupport.h"
#include "monthfile/CommaText.h"

#include <vector>

namespace {

// Whether a field's text, each doubled quote read as one, is `expected`.
bool FieldIs(const TCommaField &field, QStringView expected)
{
    if (!field.HasDoubledQuotes)
        return field.Raw == expected;
    qsizetype e = 0;
    for (qsizetype i = 0; i < field.Raw.size(); ++i, ++e) {
        if (e == expected.size() || field.Raw[i] != expected[e])
            return false;
        if (field.Raw[i] == u'"')
            ++i; // the second quote of the pair
    }
    return e == expected.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QString line;
    static QString stripped;
    static QString quoted;
    static std::vector<TCommaField> fields;
    static std::vector<QStringView> list;

    Utf16UnitsInto(data, size, line);
    SplitCommaFields(line, fields);
    for (const TCommaField &field : fields)
        FUZZ_CHECK(!field.Raw.contains(QChar(u'\0')), "a field holds a NUL");
    FUZZ_CHECK(fields.empty() || !fields.front().WithoutComma,
               "the first field follows one before it");

    // The same units without NUL (which would end the quoted line) read as a
    // list of fields, split at "|".
    stripped.resize(0);
    for (const QChar c : std::as_const(line))
        if (c != u'\0')
            stripped += c;
    list.clear();
    for (qsizetype start = 0, i = 0; i <= stripped.size(); ++i) {
        if (i == stripped.size() || stripped[i] == u'|') {
            list.push_back(QStringView(stripped).sliced(start, i - start));
            start = i + 1;
        }
    }
    quoted.resize(0);
    for (size_t f = 0; f < list.size(); ++f) {
        if (f > 0)
            quoted += u',';
        quoted += u'"';
        for (const QChar c : list[f]) {
            quoted += c;
            if (c == u'"')
                quoted += c;
        }
        quoted += u'"';
    }
    SplitCommaFields(quoted, fields);
    FUZZ_CHECK(fields.size() == list.size(), "quoted fields split into another number of fields");
    for (size_t f = 0; f < list.size(); ++f) {
        FUZZ_CHECK(FieldIs(fields[f], list[f]), "a quoted field does not split back");
        FUZZ_CHECK(!fields[f].OpenQuote, "a quote closed in the text is taken as open");
        FUZZ_CHECK(!fields[f].WithoutComma, "a field after a comma is taken as without one");
    }
    return 0;
}
