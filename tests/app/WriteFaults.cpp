/*
 * Replaces pwrite64 for the process it is loaded into. Each call first waits while its file is
 * held, then fails if its file is the failing one, and otherwise goes on to the next definition.
 * Both checks compare the path the descriptor has at that moment. The failing path lives in the
 * environment, the held one in a single object that the test and the writing threads share under a
 * mutex.
 */
#include "WriteFaults.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The file `fd` is open on, or an empty text.
std::string PathOf(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    // readlink adds no terminating zero, so its count sets the length.
    return n <= 0 ? std::string() : std::string(target, size_t(n));
}

bool IsFailingFile(int fd)
{
    const char *failing = std::getenv(RPX_FAILING_FILE_VARIABLE);
    if (!failing || !*failing)
        return false;
    return PathOf(fd) == failing;
}

// The stalling disk. The flag spares every other write the look at /proc.
struct THold
{
    std::atomic<bool> Set = false;
    std::mutex Lock;
    std::condition_variable Released;
    std::string File;
    int Waiting = 0;
};

THold &Hold()
{
    static THold hold;
    return hold;
}

void WaitIfHeld(int fd)
{
    THold &hold = Hold();
    if (!hold.Set.load())
        return;
    const std::string path = PathOf(fd);
    std::unique_lock lock(hold.Lock);
    // Checked again under the lock, as a release may have come since the flag was read.
    if (hold.File.empty() || path != hold.File)
        return;
    ++hold.Waiting;
    // Waiting gives up the lock, so other threads can count and release. Only an empty File ends
    // the wait: holding B while a write to A waits leaves that write waiting.
    hold.Released.wait(lock, [&hold] { return hold.File.empty(); });
    --hold.Waiting;
}

} // namespace

extern "C" {

void RpxFailWritesTo(const char *path)
{
    if (path && *path)
        ::setenv(RPX_FAILING_FILE_VARIABLE, path, 1);
    else
        ::unsetenv(RPX_FAILING_FILE_VARIABLE);
}

void RpxHoldWritesTo(const char *path)
{
    THold &hold = Hold();
    const std::scoped_lock lock(hold.Lock);
    hold.File = path ? path : "";
    hold.Set = !hold.File.empty();
    if (hold.File.empty())
        hold.Released.notify_all();
}

int RpxHeldWrites(void)
{
    THold &hold = Hold();
    const std::scoped_lock lock(hold.Lock);
    return hold.Waiting;
}

void RpxReleaseWrites(void)
{
    RpxHoldWritesTo(nullptr);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off64_t offset)
{
    using TPwrite = ssize_t (*)(int, const void *, size_t, off64_t);
    // RTLD_NEXT skips this definition, which would otherwise call itself without end.
    static const auto real = reinterpret_cast<TPwrite>(::dlsym(RTLD_NEXT, "pwrite64"));
    WaitIfHeld(fd);
    if (IsFailingFile(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, count, offset);
}

} // extern "C"
