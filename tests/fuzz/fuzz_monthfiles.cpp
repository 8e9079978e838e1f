// The reader on a folder of one month file made from the input: it yields
// entries whose cells are trimmed and whose Datum is a valid "yyyy-mm-dd", or
// stops with one of its two errors.
#include "FuzzSupport.h"
#include "MonthFiles.h"
#include "RpxErrors.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const char *const BaseNames[] = {"03.2016", "02.2000", "02.1900",   "3.16",
                                 "04",      "13.2016", "x.03.2016", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder(FuzzTempPath() + QStringLiteral("/rpx-fuzz-XXXXXX"));
    if (size < 1)
        return 0;
    const QString name = QString::fromLatin1(BaseNames[data[0] % std::size(BaseNames)]) + ".rox";
    const QString path = folder.filePath(name);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    }

    TRegionalSettings settings;
    settings.CurrentYear = 2026;
    try {
        ReadMonthFiles(
            folder.path() + u'/',
            [](const TPlanEntry &entry) {
                const QString &datum = entry.Cells[TPlanEntry::Datum];
                FUZZ_CHECK(datum.size() == 10 && datum[4] == u'-' && datum[7] == u'-',
                           "Datum form");
                FUZZ_CHECK(QDate::fromString(datum, Qt::ISODate).isValid(),
                           "Datum is no valid date");
                for (const QString &cell : entry.Cells)
                    FUZZ_CHECK(IsTrimmed(cell), "a cell is not trimmed");
            },
            settings);
    } catch (const EListError &) {
    }
    // An EFOpenError or anything else is a finding: the file is ordinary.
    QFile::remove(path);
    return 0;
}
