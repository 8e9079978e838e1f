/*
 * Compares the plan rows a transfer should have left in the database with those found there.
 * Expect must come first: it counts the planned entries by key and notes the days they touch for
 * each user. Check then reads the rows for those days and returns one proof for each Expect call,
 * in the same order, with the missing and surplus entries. Nothing here writes to the database.
 */
#include "TransferProof.h"

#include "PlannedEntries.h"
#include "ProgramTexts.h"

void TTransferProof::Expect(const QString &benutzerId, const TPlanCells &entries,
                            const QString &folder)
{
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    // Starting from no rows at all makes the result the counts of the planned entries alone, under
    // the same kind of key that Check looks up among the rows found.
    TPresentEntries expected(TPresentRows(), entries);
    for (const TPlannedEntry &entry : planned)
        expected.Add(entry);
    // The list is kept even when nothing is planned, so that Check still returns a proof for this
    // call; only the days are left out.
    FLists.append({benutzerId, folder, std::move(expected).Rows(), planned.size()});
    if (!planned.isEmpty())
        AddEntryDays(FDays[benutzerId], planned);
}

QList<TUserProof> TTransferProof::Check(TSqliteDatabase &connection) const
{
    QHash<QString, TPresentRows> rows = ReadPresentRows(connection, FDays);
    QList<TUserProof> proofs;
    for (const TExpected &expected : FLists) {
        // A user for whom no rows were read gets an empty set here, so all the expected entries
        // come out as missing.
        TPresentRows &found = rows[expected.BenutzerId];
        TUserProof proof{expected.BenutzerId, expected.Folder, expected.Entries, {}, {}};
        // Only expected keys are visited; other rows of the user are not reported. Count holds the
        // difference: 2 expected and 1 found is Missing with 1, 1 expected and 3 found is Doubled
        // with 2.
        expected.Rows.Counts.ForEach([&](std::string_view key, int count) {
            const int *there = found.Counts.Find(key);
            const int have = there ? *there : 0;
            if (have == count)
                return;
            const TKeyEntry entry = EntryOfKey(key);
            (have < count ? proof.Missing : proof.Doubled)
                .append({entry.Jahr, entry.Monat, entry.Tag, entry.Schicht,
                         have < count ? count - have : have - count});
        });
        proofs << proof;
    }
    return proofs;
}

namespace {

// "03.05.2016 Früh", with "(2 mal)" when it counts for more than one row.
QStringList Named(const QList<TProofEntry> &entries)
{
    QStringList names;
    for (const TProofEntry &entry : entries) {
        // Schicht is filled in last, so a "%1" inside it is not taken for a placeholder. An empty
        // Schicht would leave a blank at the end, which trimmed() removes.
        QString name = QStringLiteral("%1.%2.%3 %4")
                           .arg(entry.Tag, 2, 10, QLatin1Char('0'))
                           .arg(entry.Monat, 2, 10, QLatin1Char('0'))
                           .arg(entry.Jahr, 4, 10, QLatin1Char('0'))
                           .arg(entry.Schicht)
                           .trimmed();
        if (entry.Count > 1)
            name += QStringLiteral(" (%1 mal)").arg(entry.Count);
        names << name;
    }
    return names;
}

} // namespace

QString ProofText(const TUserProof &proof)
{
    if (proof.Holds())
        return ProofHoldsText();
    QStringList lines;
    if (!proof.Missing.isEmpty())
        lines << ProofMissingText(Named(proof.Missing));
    if (!proof.Doubled.isEmpty())
        lines << ProofDoubledText(Named(proof.Doubled));
    return lines.join(u'\n');
}

TUserProof ProveTransfer(TSqliteDatabase &connection, const QString &benutzerId,
                         const TPlanCells &entries)
{
    TTransferProof proof;
    proof.Expect(benutzerId, entries);
    // The single Expect above yields exactly one proof.
    return proof.Check(connection).value(0);
}
