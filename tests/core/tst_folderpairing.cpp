// Which user each folder of a household goes to: by name, never two folders
// to one user by name, and as a map says.
#include "household/FolderPairing.h"

#include <QTest>

namespace {

// Names in brackets, so that blanks around them show.
QString Shown(const QString &name)
{
    return u'[' + name + u']';
}

// The list form brackets each name before joining, so an empty list gives an empty text while a
// list with one blank name still shows its brackets.
QString Shown(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown << Shown(name);
    return shown.join(u'|');
}

// Turns a refusal into one line of text, so that a row of pairs_data() can state what it expects
// as a plain string. Folders and users keep the order the refusal has them in, so the comparison
// also fixes that order.
QString RefusalText(const TPairingRefusal &refusal)
{
    // Only the four faults that come from a map line use this prefix; the by-name faults drop it.
    const QString line = QStringLiteral("Zeile %1 ").arg(refusal.MapLine);
    switch (refusal.Fault) {
    case TPairingFault::NoUser:
        return QStringLiteral("keiner: ") + Shown(refusal.Folder);
    // The braces give ids a scope of its own; without them the later case labels would jump past
    // its initialisation, which C++ forbids.
    case TPairingFault::SeveralUsers: {
        QStringList ids;
        for (const TBenutzer &user : refusal.Users)
            ids << user.BenutzerID;
        // Both values go into one arg call, so a percent sign in a folder's name is not taken for
        // a marker of the second value.
        return QStringLiteral("mehrere Benutzer: %1: %2")
            .arg(Shown(refusal.Folder), ids.join(u','));
    }
    // value(0) yields an empty user when the list is empty, so a refusal that names no user fails
    // the comparison instead of ending the run.
    case TPairingFault::SeveralFolders:
        return QStringLiteral("mehrere Ordner: %1: %2")
            .arg(refusal.Users.value(0).BenutzerID, Shown(refusal.Folders));
    case TPairingFault::MapFolderTwice:
        // The number goes in first and can bring no marker with it, so the second arg finds only
        // %2 to fill.
        return line + QStringLiteral("doppelt (Zeile %1): %2")
                          .arg(refusal.EarlierMapLine)
                          .arg(Shown(refusal.Folder));
    case TPairingFault::MapNoFolder:
        return line + QStringLiteral("kein Ordner: ") + Shown(refusal.Folder);
    case TPairingFault::MapSeveralFolders:
        return line + QStringLiteral("mehrere Ordner: %1: %2")
                          .arg(Shown(refusal.Folder), Shown(refusal.Folders));
    // The id is read from the refusal and not from a user, since no user has it.
    case TPairingFault::MapNoUser:
        return line + QStringLiteral("kein Benutzer: ") + refusal.BenutzerId;
    }
    // The switch has no default, so a compiler can warn of an unhandled fault; at run time such a
    // value gives a text that no row expects.
    return QStringLiteral("?");
}

// "BN000001=Name" a user.
QList<TBenutzer> Users(const QStringList &texts)
{
    QList<TBenutzer> users;
    for (const QString &text : texts)
        users.append({text.section(u'=', 0, 0), text.section(u'=', 1)});
    // Splits at the first equals sign: section 0 is the id, all from section 1 on is the name.
    // Blanks stay, so "BN000003= Beispiel " has the name " Beispiel ", and "BN000008=" makes a
    // nameless user.
    return users;
}

// "3:Folder;ID" a map line.
QList<TFolderMapLine> Map(const QStringList &texts)
{
    QList<TFolderMapLine> map;
    for (const QString &text : texts) {
        // The folder lies between the first colon and the last semicolon. In "3:Bespiel;BN000003"
        // these are at 1 and 9, so mid(2, 7) gives "Bespiel" and mid(10) the id. The leading
        // number is the line a refusal reports; it need not match the position in the list.
        const qsizetype colon = text.indexOf(u':');
        const qsizetype separator = text.lastIndexOf(u';');
        map.append({text.mid(colon + 1, separator - colon - 1), text.mid(separator + 1),
                    text.left(colon).toInt()});
    }
    return map;
}

// Decomposes letters with marks: the ö of "Größer" becomes o and a combining diaeresis, so six
// characters become seven. The result looks the same but compares unequal as a plain string.
const QString Nfd(const QString &text)
{
    return text.normalized(QString::NormalizationForm_D);
}

} // namespace

// Nearly all cases are rows of one table, run through PairFolders by pairs(); the last test checks
// PairingName, the comparison form of a name, by itself.
class tst_FolderPairing : public QObject
{
    Q_OBJECT
private slots:
    void pairs_data();
    void pairs();
    void pairingNameIgnoresCaseBlanksAndNormalForm();
};

// Qt Test calls this before pairs() because of the _data suffix. Each row streams its values in
// the order of the columns: three inputs, then the three expected results.
void tst_FolderPairing::pairs_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QStringList>("map");
    QTest::addColumn<QStringList>("pairs"); // "[folder]→id"
    // Plain folder names without brackets, as pairing.LeftOut is compared directly.
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QStringList>("refusals");

    const QStringList household{"BN000001=Mustermann", "BN000002=Größer", "BN000003=Beispiel"};
    // Has the column's type, which a row's value must match, so it can stand for an empty list in
    // each column.
    const QStringList none;

    // By name.
    QTest::newRow("by name, in the order of the folders")
        << QStringList{"Beispiel", "Mustermann"} << household << none
        << QStringList{"[Beispiel]→BN000003", "[Mustermann]→BN000001"} << none << none;
    // The pair keeps the folder's own spelling, not the user's.
    QTest::newRow("case does not matter") << QStringList{"bEISPIEL"} << household << none
                                          << QStringList{"[bEISPIEL]→BN000003"} << none << none;
    QTest::newRow("blanks around the folder's name do not matter")
        << QStringList{" Beispiel\t"} << household << none << QStringList{"[ Beispiel\t]→BN000003"}
        << none << none;
    QTest::newRow("blanks around the user's name do not matter")
        << QStringList{"Beispiel"} << QStringList{"BN000003= Beispiel "} << none
        << QStringList{"[Beispiel]→BN000003"} << none << none;
    // This row and the next put the decomposed form on either side, so normalising only the folder
    // or only the user would fail one of them.
    QTest::newRow("a folder in NFD pairs with a name in NFC")
        << QStringList{Nfd("Größer")} << household << none
        << QStringList{"[" + Nfd("Größer") + "]→BN000002"} << none << none;
    QTest::newRow("a folder in NFC pairs with a name in NFD")
        << QStringList{"Größer"} << QStringList{"BN000002=" + Nfd("Größer")} << none
        << QStringList{"[Größer]→BN000002"} << none << none;
    // A refusal does not stop the rest: the other folder is still paired.
    QTest::newRow("a folder of no user is refused")
        << QStringList{"Beispiel", "Fremde"} << household << none
        << QStringList{"[Beispiel]→BN000003"} << none << QStringList{"keiner: [Fremde]"};
    // Neither user is preferred by order; the refusal names both ids.
    QTest::newRow("two users of one name are refused")
        << QStringList{"Größer"} << (household + QStringList{"BN000004=Größer"}) << none << none
        << none << QStringList{"mehrere Benutzer: [Größer]: BN000002,BN000004"};
    QTest::newRow("two users whose names differ in case and blanks are refused")
        << QStringList{"Größer"} << (household + QStringList{"BN000004=größer "}) << none << none
        << none << QStringList{"mehrere Benutzer: [Größer]: BN000002,BN000004"};
    // A blank folder name and a nameless user both reduce to an empty pairing name. Comparing
    // alone would match them, and with two such users even give "mehrere Benutzer".
    QTest::newRow("nameless users pair with no folder, not even a blank one")
        << QStringList{" ", "Fremde"} << QStringList{"BN000008=", "BN000007= "} << none << none
        << none << QStringList{"keiner: [ ]", "keiner: [Fremde]"};

    // Never two folders to one user by name.
    QTest::newRow("two folders of one user, differing in case, are refused")
        << QStringList{"Beispiel", "Mustermann", "beispiel"} << household << none
        << QStringList{"[Mustermann]→BN000001"} << none
        << QStringList{"mehrere Ordner: BN000003: [Beispiel]|[beispiel]"};
    QTest::newRow("two folders of one user, differing in a blank, are refused")
        << QStringList{"Weiß", "Weiß "} << QStringList{"BN000005=Weiß"} << none << none << none
        << QStringList{"mehrere Ordner: BN000005: [Weiß]|[Weiß ]"};
    QTest::newRow("two folders of one user, in NFC and NFD, are refused")
        << QStringList{"Jürgen", Nfd("Jürgen")} << QStringList{"BN000006=Jürgen"} << none << none
        << none << QStringList{"mehrere Ordner: BN000006: [Jürgen]|[" + Nfd("Jürgen") + "]"};
    // The refusal is made per user and not per pair of folders, so a third folder lengthens it and
    // adds no second one.
    QTest::newRow("three folders of one user are named in one refusal")
        << QStringList{"BEISPIEL", "Beispiel", "beispiel"} << household << none << none << none
        << QStringList{"mehrere Ordner: BN000003: [BEISPIEL]|[Beispiel]|[beispiel]"};

    // The map.
    QTest::newRow("the map overrides the name")
        << QStringList{"Beispiel", "Mustermann"} << household
        << QStringList{"1:Mustermann;BN000003", "2:Beispiel;BN000001"}
        << QStringList{"[Beispiel]→BN000001", "[Mustermann]→BN000003"} << none << none;
    QTest::newRow("the map pairs a folder no name pairs")
        << QStringList{"Fremde"} << household << QStringList{"1:Fremde;BN000003"}
        << QStringList{"[Fremde]→BN000003"} << none << none;
    // The map goes by id, so an empty name is no obstacle here.
    QTest::newRow("the map pairs a nameless user")
        << QStringList{"Fremde"} << QStringList{"BN000008="} << QStringList{"1:Fremde;BN000008"}
        << QStringList{"[Fremde]→BN000008"} << none << none;
    QTest::newRow("an empty id leaves a folder out")
        << QStringList{"Beispiel", "Fremde"} << household << QStringList{"1:Fremde;"}
        << QStringList{"[Beispiel]→BN000003"} << QStringList{"Fremde"} << none;
    // Once "beispiel" is left out, "Beispiel" is the only folder of that name and pairs by name as
    // usual.
    QTest::newRow("leaving one of two folders out settles them")
        << QStringList{"Beispiel", "beispiel"} << household << QStringList{"4:beispiel;"}
        << QStringList{"[Beispiel]→BN000003"} << QStringList{"beispiel"} << none;
    // The limit of one folder per user holds for names only. The pairs come in the order of the
    // folders, although the map lists "Kopie" first.
    QTest::newRow("the map may give one user two folders")
        << QStringList{"Beispiel", "Kopie"} << household
        << QStringList{"1:Kopie;BN000003", "2:Beispiel;BN000003"}
        << QStringList{"[Beispiel]→BN000003", "[Kopie]→BN000003"} << none << none;
    QTest::newRow("a map line gives a further folder to a user who has one by name")
        << QStringList{"Beispiel", "Kopie"} << household << QStringList{"1:Kopie;BN000003"}
        << QStringList{"[Beispiel]→BN000003", "[Kopie]→BN000003"} << none << none;
    // "Kopie" is paired by the map and stays out of the refusal, which names only the folders that
    // claim the user by name.
    QTest::newRow("a map line does not settle two folders of a name it leaves alone")
        << QStringList{"Beispiel", "Kopie", "beispiel"} << household
        << QStringList{"1:Kopie;BN000003"} << QStringList{"[Kopie]→BN000003"} << none
        << QStringList{"mehrere Ordner: BN000003: [Beispiel]|[beispiel]"};
    // The mapped folder no longer competes by name, so the remaining one pairs by name and the
    // user gets both.
    QTest::newRow("a map line may give one of two folders of a name to their user")
        << QStringList{"Beispiel", "beispiel"} << household << QStringList{"1:beispiel;BN000003"}
        << QStringList{"[Beispiel]→BN000003", "[beispiel]→BN000003"} << none << none;
    QTest::newRow("a map line names a folder in NFD by its NFC spelling")
        << QStringList{Nfd("Jürgen")} << household << QStringList{"1:Jürgen;BN000001"}
        << QStringList{"[" + Nfd("Jürgen") + "]→BN000001"} << none << none;
    QTest::newRow("a map line names a folder but for blanks around it")
        << QStringList{" Fremde "} << household << QStringList{"1:Fremde;BN000001"}
        << QStringList{"[ Fremde ]→BN000001"} << none << none;
    // Both folders fit either line when blanks are ignored, so the exact spelling must be tried
    // first. By name alone the two users would also clash.
    QTest::newRow("a map line spelt exactly names that folder, not its twin with a blank")
        << QStringList{"Weiß", "Weiß "} << QStringList{"BN000005=Weiß", "BN000009=Weiß"}
        << QStringList{"1:Weiß ;BN000009", "2:Weiß;BN000005"}
        << QStringList{"[Weiß]→BN000005", "[Weiß ]→BN000009"} << none << none;

    // The map's errors.
    QTest::newRow("a map line for a folder that is not there")
        << QStringList{"Beispiel"} << household << QStringList{"3:Bespiel;BN000003"}
        << QStringList{"[Beispiel]→BN000003"} << none
        << QStringList{"Zeile 3 kein Ordner: [Bespiel]"};
    // A folder named by a faulty line is not reported again as a folder without a user.
    QTest::newRow("a map line for an id that is not there, and nothing else for its folder")
        << QStringList{"Fremde"} << household << QStringList{"2:Fremde;BN000042"} << none << none
        << QStringList{"Zeile 2 kein Benutzer: BN000042"};
    // The first line counts; the later one is refused and names the earlier.
    QTest::newRow("a folder named twice in the map")
        << QStringList{"Beispiel"} << household
        << QStringList{"1:Beispiel;BN000003", "2:Beispiel;BN000001"}
        << QStringList{"[Beispiel]→BN000003"} << none
        << QStringList{"Zeile 2 doppelt (Zeile 1): [Beispiel]"};
    // The repeat is found by the folder a line leads to, not by its text. The refused line's empty
    // id has no effect, so the folder is paired and not left out.
    QTest::newRow("a folder named twice in two spellings")
        << QStringList{"Beispiel"} << household
        << QStringList{"1:Beispiel;BN000003", "5: Beispiel;"} << QStringList{"[Beispiel]→BN000003"}
        << none << QStringList{"Zeile 5 doppelt (Zeile 1): [ Beispiel]"};
    // No folder has the exact spelling and two fit loosely, so the line settles neither. Both then
    // go on to pairing by name, which refuses them for their shared user.
    QTest::newRow("a map line that fits two folders only but for blanks")
        << QStringList{" Weiß", "Weiß "} << QStringList{"BN000005=Weiß"}
        << QStringList{"1:Weiß;BN000005"} << none << none
        << QStringList{"Zeile 1 mehrere Ordner: [Weiß]: [ Weiß]|[Weiß ]",
                       "mehrere Ordner: BN000005: [ Weiß]|[Weiß ]"};
    // "Zweite" is settled by its faulty line, so only "Fremde" gets a refusal by name, after those
    // of the map.
    QTest::newRow("the map's refusals come first, each once")
        << QStringList{"Fremde", "Zweite"} << household
        << QStringList{"1:Fehlt;BN000001", "2:Zweite;BN000099"} << none << none
        << QStringList{"Zeile 1 kein Ordner: [Fehlt]", "Zeile 2 kein Benutzer: BN000099",
                       "keiner: [Fremde]"};
}

void tst_FolderPairing::pairs()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, users);
    QFETCH(QStringList, map);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, leftOut);
    QFETCH(QStringList, refusals);

    // The helpers turn the row's short texts into the types PairFolders takes; its result is
    // turned back into texts for comparison.
    const TFolderPairing pairing = PairFolders(folders, Users(users), Map(map));
    QStringList gotPairs;
    for (const TFolderPair &pair : pairing.Pairs)
        gotPairs << Shown(pair.Folder) + QStringLiteral("→") + pair.User.BenutzerID;
    QStringList gotRefusals;
    for (const TPairingRefusal &refusal : pairing.Refusals)
        gotRefusals << RefusalText(refusal);
    // QCOMPARE leaves the test at the first difference, so the refusals come first: they tell why
    // a pair is missing.
    QCOMPARE(gotRefusals, refusals);
    QCOMPARE(gotPairs, pairs);
    QCOMPARE(pairing.LeftOut, leftOut);
    // The pairs carry the user's name as the database has it.
    for (const TFolderPair &pair : pairing.Pairs) {
        const QList<TBenutzer> all = Users(users);
        QVERIFY(all.contains(pair.User));
    }
}

void tst_FolderPairing::pairingNameIgnoresCaseBlanksAndNormalForm()
{
    QCOMPARE(PairingName(QStringLiteral(" GRÖßER\t")), PairingName(Nfd(QStringLiteral("größer"))));
    // Letters are not transliterated: ö stays apart from oe.
    QVERIFY(PairingName(QStringLiteral("Größer")) != PairingName(QStringLiteral("Groesser")));
    // A blank name reduces to nothing, which is why pairing must treat the empty form as no match.
    QCOMPARE(PairingName(QStringLiteral("  ")), QString());
}

// Runs without a display. The moc include below is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(tst_FolderPairing)
#include "tst_folderpairing.moc"
