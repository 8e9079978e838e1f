#include "texts/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace {

// strerror_r comes in two kinds: the GNU one returns the text (which need not
// be in the buffer), the POSIX one fills the buffer and returns a number.
// std::strerror would share one buffer between the threads that read a
// folder's files.
[[maybe_unused]] const char *ErrorString(const char *text, const char * /*buffer*/)
{
    return text;
}

[[maybe_unused]] const char *ErrorString(int /*result*/, const char *buffer)
{
    return buffer;
}

QString SystemText(int errorNumber)
{
    char buffer[256] = {};
    return QString::fromLocal8Bit(
        ErrorString(strerror_r(errorNumber, buffer, sizeof buffer), buffer));
}

} // namespace

QString SystemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("Das System kann die angegebene Datei nicht finden");
    case ENOTDIR:
        return QStringLiteral("Das System kann den angegebenen Pfad nicht finden");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet ein Verzeichnis, keine Datei");
    case ELOOP:
        return QStringLiteral("Zu viele Ebenen symbolischer Verknüpfungen");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang");
    case EMFILE:
    case ENFILE:
        return QStringLiteral(
            "Das System kann die Datei nicht öffnen, zu viele Dateien sind geöffnet");
    case EIO:
        return QStringLiteral(
            "Die Anforderung konnte wegen eines E/A-Gerätefehlers nicht ausgeführt werden");
    case ENOMEM:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Der Prozess kann nicht auf die Datei zugreifen, da sie von einem "
                              "anderen Prozess verwendet wird");
    default:
        return QStringLiteral("Systemfehler %1 (%2)").arg(errorNumber).arg(SystemText(errorNumber));
    }
}

QString NotARegularFileText()
{
    return QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei");
}
