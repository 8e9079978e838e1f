/*
 * Adds the outcome of the proof to a finished JSON report by reopening its object, appending one
 * member and closing it again. WithProofJson lists each user's missing and doubled entries through
 * AppendProofEntries; ProofHolds condenses the same list to one answer, for the "holds" member and
 * for callers.
 */
#include "ProofJson.h"

#include "PlanOutput.h"

#include <QString>

#include <algorithm>

namespace {

void AppendProofEntries(QByteArray &out, const QList<TProofEntry> &entries)
{
    out += '[';
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TProofEntry &entry = entries[i];
        out += i > 0 ? ", {\"date\": " : "{\"date\": ";
        // Zero-padded, year first: year 2026, month 3, day 5 give "2026-03-05".
        AppendJsonString(out, QStringLiteral("%1-%2-%3")
                                  .arg(entry.Jahr, 4, 10, QLatin1Char('0'))
                                  .arg(entry.Monat, 2, 10, QLatin1Char('0'))
                                  .arg(entry.Tag, 2, 10, QLatin1Char('0')));
        out += ", \"shift\": ";
        AppendJsonString(out, entry.Schicht);
        out += ", \"count\": " + QByteArray::number(entry.Count) + '}';
    }
    out += ']';
}

} // namespace

QByteArray WithProofJson(QByteArray json, const QList<TUserProof> &proofs)
{
    // The cut leaves the object open, and the "]}}" below closes the users, the proof and the
    // object again. The leading comma needs a report that already has a member.
    if (json.endsWith("}\n"))
        json.chop(2);
    json += QByteArray(", \"proof\": {\"holds\": ") + (ProofHolds(proofs) ? "true" : "false") +
            ", \"users\": [";
    for (qsizetype i = 0; i < proofs.size(); ++i) {
        const TUserProof &proof = proofs[i];
        json += i > 0 ? ", {\"user\": " : "{\"user\": ";
        AppendJsonString(json, proof.BenutzerId);
        if (!proof.Folder.isEmpty()) {
            json += ", \"folder\": ";
            AppendJsonString(json, proof.Folder);
        }
        json += ", \"entries\": " + QByteArray::number(proof.Entries) + ", \"missing\": ";
        AppendProofEntries(json, proof.Missing);
        json += ", \"doubled\": ";
        AppendProofEntries(json, proof.Doubled);
        json += '}';
    }
    json += "]}}\n";
    return json;
}

// An empty list counts as holding, as std::all_of is true for it.
bool ProofHolds(const QList<TUserProof> &proofs, bool doublesWanted)
{
    return std::all_of(proofs.cbegin(), proofs.cend(), [doublesWanted](const TUserProof &proof) {
        return proof.Holds(doublesWanted);
    });
}
