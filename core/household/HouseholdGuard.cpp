/*
 * Decides from counts already in a household's plan whether the run may go on; no database is read
 * here. CheckHouseholdCount sums Present over the folders, then goes one of two ways: it compares
 * with the plan the question showed, or, when nobody was asked, refuses a sum above zero if told
 * to. PresentLines words that second refusal, and both errors hand the sums to
 * ETransferGuardError.
 */
#include "household/HouseholdGuard.h"

#include "household/HouseholdPlan.h"
#include "texts/ProgramTexts.h"

EHouseholdChangedError::EHouseholdChangedError(const QStringList &changed, qsizetype present,
                                               qsizetype total)
    : ETransferGuardError(DatabaseChangedText() + u'\n' + changed.join(u'\n') + u'\n' +
                              DatabaseChangedAdviceText(),
                          present, total)
{
}

// The base class is initialized before FLines, so the join still reads the full list before it is
// moved away.
EHouseholdPresentError::EHouseholdPresentError(QStringList lines, qsizetype present,
                                               qsizetype total)
    : ETransferGuardError(lines.join(u'\n') + u'\n' + NothingWrittenText(), present, total),
      FLines(std::move(lines))
{
}

QStringList PresentLines(const QList<TFolderPlan> &plans)
{
    QStringList present;
    for (const TFolderPlan &plan : plans) {
        const QString user = UserNameText(plan.Pairing.User.Name, plan.Pairing.User.BenutzerID);
        // Present includes FromEarlier, so the difference is what the database holds: Present 5
        // with FromEarlier 2 gives one line for 3 entries and another for 2.
        if (const qsizetype inDatabase = plan.Present - plan.FromEarlier; inDatabase > 0)
            present << AlreadyPresentText(inDatabase, plan.Entries, user);
        if (plan.FromEarlier > 0)
            present << FromEarlierFolderText(plan.Pairing.Folder, plan.FromEarlier, plan.Entries,
                                             user);
    }
    return present;
}

void CheckHouseholdCount(const QList<TFolderPlan> &plans, const QList<TFolderPlan> *asked,
                         bool refusePresent)
{
    qsizetype present = 0;
    for (const TFolderPlan &plan : plans)
        present += plan.Present;
    const qsizetype total = EntriesOf(plans);
    if (asked) {
        // The same rule as for one user, folder by folder.
        QStringList changed;
        for (qsizetype i = 0; i < plans.size() && i < asked->size(); ++i) {
            const TFolderPlan &now = plans[i];
            // A count that fell is a change as much as one that rose: 3 shown and 0 now is listed
            // too.
            if (now.Present != asked->at(i).Present)
                changed << HouseholdFolderText(now.Pairing.Folder, now.Pairing.User.Name,
                                               now.Pairing.User.BenutzerID) +
                               PresentNowText(asked->at(i).Present, now.Present, now.Entries);
        }
        if (!changed.isEmpty())
            throw EHouseholdChangedError(changed, present, total);
        return;
    }
    if (refusePresent && present > 0)
        throw EHouseholdPresentError(PresentLines(plans), present, total);
}
