/*
 * Checks after a transfer that the database holds the entries of the expected lists. Expect adds
 * each list's digest and days to its user's totals; Check reads the digests of the users' rows and
 * fetches the rows themselves just for users who need a closer look. Those are compared key by
 * key, and ProofText words the result.
 */
#include "transfer/TransferProof.h"

#include "entries/PlannedEntries.h"
#include "texts/ProgramTexts.h"

TListExpectation ExpectationOf(const TPlanCells &entries)
{
    // Entries whose Datum does not read are left out here as in the transfer, so they are not
    // reported as missing.
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    TListExpectation expected;
    expected.Entries = planned.size();
    TPresentEntries(TPresentRows(), entries).AddToDigest(planned, expected.Digest);
    AddEntryDays(expected.Days, planned);
    return expected;
}

void TTransferProof::Expect(const QString &benutzerId, TListExpectation expected,
                            const QString &folder)
{
    FLists.append({benutzerId, folder, expected.Entries});
    TRowDigest &digest = FDigests[benutzerId];
    digest.Sum += expected.Digest.Sum;
    digest.Count += expected.Digest.Count;
    // A user whose lists are all empty gets no days and so is never looked at closer in Check.
    if (expected.Entries > 0) {
        // A user's first list gives its days as they are.
        if (!FDays.contains(benutzerId))
            FDays.emplace(benutzerId, std::move(expected.Days));
        else
            AddEntryDays(FDays[benutzerId], expected.Days);
    }
    ++FListsOf[benutzerId];
}

namespace {

// The list's entries held against the user's rows, key by key.
void CompareList(TUserProof &proof, const TPlanCells &entries, TPresentRows &found)
{
    const QList<TPlannedEntry> planned = PlannedEntries(entries);
    TPresentEntries listed(TPresentRows(), entries);
    for (const TPlannedEntry &entry : planned)
        listed.Add(entry);
    const TPresentRows expected = std::move(listed).Rows();
    // A list with a key twice and one row there gives Missing 1; a key listed once with three rows
    // gives Doubled 2. Keys that only the rows have are not visited.
    expected.Counts.ForEach([&](std::string_view key, int count) {
        const int *there = found.Counts.Find(key);
        const int have = there ? *there : 0;
        if (have == count)
            return;
        const TKeyEntry entry = EntryOfKey(key);
        (have < count ? proof.Missing : proof.Doubled)
            .append({entry.Jahr, entry.Monat, entry.Tag, entry.Schicht,
                     have < count ? count - have : have - count});
    });
}

} // namespace

QList<TUserProof> TTransferProof::Check(TSqliteDatabase &connection, const TListAgain &again,
                                        std::optional<qint64> since) const
{
    const QHash<QString, TRowDigest> digests = ReadRowDigests(connection, FDays, since);
    // The users whose rows are not just their one list's entries.
    QHash<QString, TEntryDays> closer;
    // Several lists need the closer look even when the digests agree: if two lists each hold the
    // same entry and both were inserted, the sums match, yet each list finds two rows for its one
    // entry.
    for (auto user = FDays.cbegin(); user != FDays.cend(); ++user) {
        if (FListsOf.value(user.key()) > 1 ||
            !(digests.value(user.key()) == FDigests.value(user.key())))
            closer.insert(user.key(), user.value());
    }
    QHash<QString, TPresentRows> rows;
    if (!closer.isEmpty())
        rows = ReadPresentRows(connection, closer, {}, since);
    QList<TUserProof> proofs;
    for (qsizetype place = 0; place < FLists.size(); ++place) {
        const TExpected &list = FLists[place];
        TUserProof proof{list.BenutzerId, list.Folder, list.Entries, {}, {}};
        if (closer.contains(list.BenutzerId)) {
            // A user for whom no rows were read gets an empty set here, so every planned entry
            // counts as missing.
            TPresentRows &found = rows[list.BenutzerId];
            // `place` counts the Expect calls from 0, and `again` must hand over that same list.
            // The callback refers to locals of this loop, so it must not be kept after `again`
            // returns.
            again(place, [&](const TPlanCells &entries) { CompareList(proof, entries, found); });
        }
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
        // Schicht is filled in last, so a percent sign in it is not taken for a placeholder;
        // trimming drops the blank an empty Schicht leaves.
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

// With a single Expect the list's place is 0, so the callback ignores it and value(0) is the one
// proof.
TUserProof ProveTransfer(TSqliteDatabase &connection, const QString &benutzerId,
                         const TPlanCells &entries, std::optional<qint64> since)
{
    TTransferProof proof;
    proof.Expect(benutzerId, entries);
    return proof
        .Check(
            connection,
            [&entries](qsizetype, const std::function<void(const TPlanCells &)> &compare) {
                compare(entries);
            },
            since)
        .value(0);
}
