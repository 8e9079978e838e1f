/*
 * Returns fixed German messages from compile-time literals and keeps no state, so the calls need
 * no order; only the entry count depends on an argument.
 */
#include "ProgramTexts.h"

QString ProgramName()
{
    return QStringLiteral("Rotaplex Konverter");
}

QString EntryCountText(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("Keine Daten vorhanden");
    if (count == 1)
        return QStringLiteral("1 Eintrag");
    // Zero and one have returned above; %1 without L ignores the locale, so 1200 gives "1200
    // Einträge", with no thousands separator.
    return QStringLiteral("%1 Einträge").arg(count);
}

QString TransferConfirmationText()
{
    return QStringLiteral(
        "Es wird empfohlen, eine Sicherung der aktuellen Datenbank in Rotaplex 4 vorzunehmen."
        "\r\n\r\n"
        "Sollen die Einträge jetzt nach Rotaplex 4 übertragen werden?");
}

QString ChooseFolderFirstText()
{
    return QStringLiteral("Bitte wählen Sie zuerst das Benutzer-Verzeichnis des VLM Rotaplex.");
}

QString TransferDoneText()
{
    return QStringLiteral("Die Einträge wurden nach Rotaplex 4 übertragen.");
}

QString TransferFailedText()
{
    return QStringLiteral("Es sind Fehler beim Übertragen aufgetreten!");
}
