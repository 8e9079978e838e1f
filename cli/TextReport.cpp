/*
 * Puts the result of a transfer and of its proof into German text for the terminal. Both functions
 * only build strings that end in a line break, so a caller can join the proof's lines directly to
 * the report.
 */
#include "TextReport.h"

#include "texts/ProgramTexts.h"

#include <algorithm>

QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options,
                   const QList<TUserReport> &users)
{
    // A real run prints the result and the count line; --dry-run prints its own
    // two lines instead, and --skip-existing and --backup add a line each.
    QString text =
        options.DryRun
            ? QStringLiteral("Probelauf: Die Datenbank wurde nicht verändert.\n"
                             "Zeilen, die eingefügt würden: %1\n")
                  .arg(inserted)
            : TransferDoneText() + QStringLiteral("\nEingefügte Zeilen: %1\n").arg(inserted);
    // The option decides, not the count: with --skip-existing the line appears even for 0.
    if (options.SkipExisting)
        text += QStringLiteral("Schon vorhandene Einträge übersprungen: %1\n").arg(skipped);
    if (!options.BackupFile.isEmpty())
        text += QStringLiteral("Sicherung: %1\n").arg(options.BackupFile);
    // The first arg call fills %1 to %3 together, the next two fill %4 and %5 in turn, so their
    // order matters: 12 inserted and 3 skipped end the line with "eingefügt 12, ausgelassen 3".
    for (const TUserReport &user : users)
        text += QStringLiteral("%1 → %2: %3 %4, ausgelassen %5\n")
                    .arg(user.Pairing.Folder,
                         UserNameText(user.Pairing.User.Name, user.Pairing.User.BenutzerID),
                         options.DryRun ? QStringLiteral("würden eingefügt")
                                        : QStringLiteral("eingefügt"))
                    .arg(user.Inserted)
                    .arg(user.Skipped);
    return text;
}

QString ProofReportText(const QList<TUserProof> &proofs, const QList<TBenutzer> &users)
{
    QString text;
    for (const TUserProof &proof : proofs) {
        const auto user = std::find_if(users.cbegin(), users.cend(), [&](const TBenutzer &u) {
            return u.BenutzerID == proof.BenutzerId;
        });
        // A user not found in the list is shown with the ID in place of the name. Line breaks
        // inside the proof's text become blanks, which keeps one line per proof.
        text +=
            HouseholdFolderText(proof.Folder, user == users.cend() ? proof.BenutzerId : user->Name,
                                proof.BenutzerId) +
            ProofText(proof).replace(u'\n', u' ') + u'\n';
    }
    return text;
}
