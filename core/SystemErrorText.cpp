/*
 * Maps an errno value to a German reason for a failed file operation. Codes with the same meaning
 * for the user share one text, and none of the texts ends in a full stop. The number comes as an
 * argument and errno itself is not read here, so a caller must save it before another call changes
 * it.
 */
#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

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
        // The number stays in the text because the wording of strerror depends on the C library
        // and its locale. Its buffer may be reused by a later call, so it is copied into a QString
        // at once.
        return QStringLiteral("Systemfehler %1 (%2)")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

QString NotARegularFileText()
{
    return QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei");
}
