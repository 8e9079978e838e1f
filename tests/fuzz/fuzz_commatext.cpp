// The comma-text rule: any line splits without hanging; quoting any list of
// fields (doubling inner quotes) and joining them with commas splits back into
// the same list.
#include "CommaText.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = Utf16Units(data, size);
    const QStringList fields = SplitCommaText(line);
    for (const QString &field : fields)
        FUZZ_CHECK(!field.contains(QChar(u'\0')), "a field holds a NUL");

    // The same units read as a list of fields, split at "|".
    QStringList list = QString(line).remove(QChar(u'\0')).split(u'|');
    QStringList quoted;
    for (QString field : list)
        quoted << u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    FUZZ_CHECK(SplitCommaText(quoted.join(u',')) == list, "quoted fields do not split back");
    return 0;
}
