#pragma once

// A folder or file the user may not read. The tests run as root in CI, and
// no mode bit keeps root from reading; so a case of missing rights runs as
// the unprivileged user "nobody" where there is one, and is skipped with the
// reason where there is none.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestRights {

struct TIds
{
    uid_t Uid;
    gid_t Gid;
};

// The user whose rights a case runs with: "nobody" when this process runs as
// root, none when it runs as an ordinary user already.
inline std::optional<TIds> UnprivilegedUser()
{
    if (geteuid() != 0)
        return std::nullopt;
    const passwd *user = getpwnam("nobody");
    if (!user)
        return std::nullopt;
    return TIds{user->pw_uid, user->pw_gid};
}

// While it lives, this process acts with the rights of an ordinary user:
// running as root, it takes the effective ids of "nobody", on every thread
// (the C library changes them for all), and gives them back at its end.
// Active() is false, with the reason in WhyNot(), when that cannot be done.
class TWithoutRights
{
public:
    TWithoutRights()
    {
        if (geteuid() != 0) {
            FActive = true;
            return;
        }
        const std::optional<TIds> user = UnprivilegedUser();
        if (!user) {
            FWhyNot = QStringLiteral("the tests run as root and there is no user \"nobody\"");
            return;
        }
        if (setegid(user->Gid) != 0) {
            FWhyNot = QStringLiteral("root may not change its group id here");
            return;
        }
        if (seteuid(user->Uid) != 0) {
            FWhyNot = QStringLiteral("root may not change its user id here");
            [[maybe_unused]] const int restored = setegid(0);
            return;
        }
        FSwitched = true;
        FActive = true;
    }
    ~TWithoutRights()
    {
        if (FSwitched) {
            [[maybe_unused]] const int user = seteuid(0);
            [[maybe_unused]] const int group = setegid(0);
        }
    }
    TWithoutRights(const TWithoutRights &) = delete;
    TWithoutRights &operator=(const TWithoutRights &) = delete;

    bool Active() const { return FActive; }
    const QString &WhyNot() const { return FWhyNot; }

private:
    bool FActive = false;
    bool FSwitched = false;
    QString FWhyNot;
};

// Whether an ordinary user may enter the folder `folder` and every folder
// above it: a temporary folder below one only root may enter cannot hold a
// case. Call it while a TWithoutRights is active.
// The effective ids decide (AT_EACCESS): access() alone asks for the real
// ones, which stay root's.
inline bool MayEnter(const QString &folder)
{
    return faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), X_OK, AT_EACCESS) == 0;
}

// Whether an ordinary user may run the program `path`. Call it while a
// TWithoutRights is active.
inline bool MayRun(const char *path)
{
    return faccessat(AT_FDCWD, path, X_OK, AT_EACCESS) == 0;
}

inline void SetMode(const QString &path, mode_t mode)
{
    chmod(QFile::encodeName(path).constData(), mode);
}

// Makes `process` start as "nobody" when this one runs as root.
inline void StartWithoutRights(QProcess &process)
{
    const std::optional<TIds> user = UnprivilegedUser();
    if (!user)
        return;
    process.setChildProcessModifier([ids = *user] {
        // Between fork and exec: only calls that are safe there. A failure
        // ends the child, which the caller sees as a program that did not run.
        if (setgroups(0, nullptr) != 0 || setgid(ids.Gid) != 0 || setuid(ids.Uid) != 0)
            _exit(126);
    });
}

} // namespace TestRights
