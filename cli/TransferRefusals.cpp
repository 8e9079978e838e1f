/*
 * Stops transfers that would write entries twice and words the refusal. The checks return true
 * only after refusing into the outcome, so a caller can end its run on true and go on otherwise.
 * --allow-duplicates switches off the check for present entries and the one for doubled months;
 * --skip-existing lifts only the first.
 */
#include "TransferRefusals.h"

#include "JsonOutcome.h"
#include "texts/ProgramTexts.h"

namespace {

QString SecondTransferAdviceText()
{
    return NothingWrittenText() +
           QStringLiteral(" Mit --skip-existing werden nur die fehlenden Einträge übertragen, mit "
                          "--allow-duplicates alle noch einmal, unter neuen IDs.");
}

} // namespace

bool RefusedAsSecondTransfer(const TTransferArguments &args, const QStringList &present,
                             TJsonOutcome &outcome)
{
    if (!args.Guarded() || present.isEmpty())
        return false;
    outcome.Refuse(QStringLiteral("present"),
                   present.join(u'\n') + u'\n' + SecondTransferAdviceText());
    return true;
}

bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<TDuplicatedMonth> &months, TJsonOutcome &outcome,
                                const QString &where)
{
    // One folder is passed on as a list of one pair; an empty `where` leaves its lines without a
    // prefix.
    return RefusedForDuplicatedMonths(args, {{where, months}}, outcome);
}

bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<std::pair<QString, QList<TDuplicatedMonth>>> &folders,
                                TJsonOutcome &outcome)
{
    QStringList lines;
    for (const auto &[where, months] : folders) {
        for (const TDuplicatedMonth &month : months)
            lines << (where.isEmpty() ? QString() : where + QStringLiteral(": ")) +
                         MonthTwiceInListText(month.MonthText(), month.Files);
    }
    // Has to be tested before the advice is added below, since that line would make the list
    // non-empty even when no month is doubled.
    if (args.AllowDuplicates || lines.isEmpty())
        return false;
    lines << NothingWrittenText() +
                 QStringLiteral(" Entfernen Sie die überzähligen Dateien aus dem Ordner, oder "
                                "übertragen Sie mit --allow-duplicates alles, wie es gelesen "
                                "wurde.");
    outcome.Refuse(QStringLiteral("duplicated-months"), lines.join(u'\n'));
    return true;
}
