#include "WriteFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool IsFailingFile(int fd)
{
    const char *failing = std::getenv(RPX_FAILING_FILE_VARIABLE);
    if (!failing || !*failing)
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return std::strcmp(target, failing) == 0;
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

ssize_t pwrite64(int fd, const void *buffer, size_t count, off64_t offset)
{
    using TPwrite = ssize_t (*)(int, const void *, size_t, off64_t);
    static const auto real = reinterpret_cast<TPwrite>(::dlsym(RTLD_NEXT, "pwrite64"));
    if (IsFailingFile(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, count, offset);
}

} // extern "C"
