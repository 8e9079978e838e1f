#pragma once

// A disk that fails: every write to one file ends in an I/O error (EIO),
// as a failing disk or a dropped network share would end it. The file is
// named by its absolute path without symbolic links; an empty path, or
// none, makes every write succeed again.
//
// The library stands in for the C library's pwrite64, which SQLite writes
// with. Linked into a test it serves that test's own process; put in
// LD_PRELOAD it serves a child process such as rpx-convert, which takes the
// path from the environment variable below.
#define RPX_FAILING_FILE_VARIABLE "RPX_FAILING_FILE"

#ifdef __cplusplus
extern "C" {
#endif

void RpxFailWritesTo(const char *path);

#ifdef __cplusplus
}
#endif
