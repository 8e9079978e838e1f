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

// A disk that stalls, for a test's own process: every write to one file
// (named as above) waits until RpxReleaseWrites. A writer on another thread
// is so held at a point the test knows, in the middle of its transaction,
// for as long as the test needs, without a clock.
void RpxHoldWritesTo(const char *path);
// How many writes wait now.
int RpxHeldWrites(void);
// Lets the waiting writes go on, and every later one.
void RpxReleaseWrites(void);

#ifdef __cplusplus
}
#endif
