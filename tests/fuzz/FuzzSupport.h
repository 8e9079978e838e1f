#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sanitizer/common_interface_defs.h>

// A broken invariant: report it and stop, so libFuzzer keeps the input. The
// report goes where the sanitizers write theirs, which is libFuzzer's own
// stderr also when a target's output is thrown away (-close_fd_mask).
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            char report[512];                                                                      \
            std::snprintf(report, sizeof report, "invariant broken: %s (%s:%d)", what, __FILE__,   \
                          __LINE__);                                                               \
            __sanitizer_report_error_summary(report);                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The input as UTF-16 text, unit by unit, so that every code unit (lone
// surrogates and NUL included) can occur. Written into `text`, which keeps
// its capacity, so a target that calls this for every input allocates once.
inline void Utf16UnitsInto(const uint8_t *data, size_t size, QString &text)
{
    text.resize(qsizetype(size / 2));
    char16_t *units = reinterpret_cast<char16_t *>(text.data());
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
}

inline bool IsTrimmed(const QString &cell)
{
    return cell.isEmpty() || (cell.front().unicode() > 0x20 && cell.back().unicode() > 0x20);
}

// Where a target keeps its files: in memory where the machine has a RAM
// disk, since writing the disk only slows every input down.
inline QString FuzzTempPath()
{
    const QString ram = QStringLiteral("/dev/shm");
    return QDir(ram).exists() ? ram : QDir::tempPath();
}
