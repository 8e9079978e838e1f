// Folders' entries kept between the plan and the writing of a household, as
// far as a memory budget allows.
#include "household/KeptFolderEntries.h"

#include <QTest>

#include <vector>

namespace {

// A folder of `count` entries, each cell naming the folder, the entry and
// the cell, so that entries of different folders never look alike.
TFolderEntries Folder(int folder, int count)
{
    TPlanEntryTable table;
    QList<qsizetype> order;
    for (int row = 0; row < count; ++row) {
        QStringList texts;
        TPlanCellViews cells;
        for (int cell = 0; cell < TPlanEntry::CellCount; ++cell)
            texts << QStringLiteral("f%1 e%2 c%3").arg(folder).arg(row).arg(cell);
        for (int cell = 0; cell < TPlanEntry::CellCount; ++cell)
            cells[size_t(cell)] = texts[cell];
        table.Append(cells);
        // Listed in the reverse order of reading, as a sort may list them.
        order.prepend(row);
    }
    return TFolderEntries(std::move(table), std::move(order));
}

std::vector<TFolderEntries> Folders(const QList<int> &counts)
{
    std::vector<TFolderEntries> folders;
    for (qsizetype i = 0; i < counts.size(); ++i)
        folders.push_back(Folder(int(i), counts[i]));
    return folders;
}

// The memory of the folders at `places`: budgets are made of them.
qsizetype BytesOf(const std::vector<TFolderEntries> &folders, const QList<int> &places)
{
    qsizetype bytes = 0;
    for (const int place : places)
        bytes += folders[size_t(place)].Bytes();
    return bytes;
}

QList<int> KeptPlaces(const TKeptFolderEntries &kept, qsizetype folders)
{
    QList<int> places;
    for (int place = 0; place < folders; ++place) {
        if (kept.Find(place))
            places << place;
    }
    return places;
}

QStringList Texts(const TPlanCells &entries)
{
    QStringList texts;
    for (qsizetype row = 0; row < entries.Count(); ++row) {
        for (int cell = 0; cell < TPlanEntry::CellCount; ++cell)
            texts << entries.Cell(row, cell).toString();
    }
    return texts;
}

} // namespace

class tst_KeptFolderEntries : public QObject
{
    Q_OBJECT
private slots:
    void keepsWhatFitsAndLetsGoOfTheLastFirst_data();
    void keepsWhatFitsAndLetsGoOfTheLastFirst();
    void takenEntriesAreTheFolders();
    void aFolderIsCountedInBytesOfItsText();
};

void tst_KeptFolderEntries::keepsWhatFitsAndLetsGoOfTheLastFirst_data()
{
    QTest::addColumn<QList<int>>("counts");    // entries of each folder, offered in turn
    QTest::addColumn<QList<int>>("budgetOf");  // the budget: the memory of these folders
    QTest::addColumn<QList<int>>("kept");      // the folders kept after the offers
    QTest::addColumn<QList<int>>("loweredTo"); // then the budget lowered to these folders'
    QTest::addColumn<QList<int>>("keptAfter"); // the folders kept then

    QTest::newRow("all fit, and a lower budget lets go of the last kept first")
        << QList<int>{10, 20, 30} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2} << QList<int>{1}
        << QList<int>{0};
    QTest::newRow("a folder beyond the budget is let go, a smaller one after it kept")
        << QList<int>{10, 40, 5} << QList<int>{0, 2} << QList<int>{0, 2} << QList<int>{0, 2}
        << QList<int>{0, 2};
    QTest::newRow("the budget exactly used up")
        << QList<int>{10, 10} << QList<int>{0, 1} << QList<int>{0, 1} << QList<int>{0}
        << QList<int>{0};
    QTest::newRow("a budget of nothing keeps nothing")
        << QList<int>{1, 2} << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{};
    QTest::newRow("lowered below the first folder: nothing stays")
        << QList<int>{30, 10} << QList<int>{0, 1} << QList<int>{0, 1} << QList<int>{1}
        << QList<int>{};
}

void tst_KeptFolderEntries::keepsWhatFitsAndLetsGoOfTheLastFirst()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, budgetOf);
    QFETCH(QList<int>, kept);
    QFETCH(QList<int>, loweredTo);
    QFETCH(QList<int>, keptAfter);

    const std::vector<TFolderEntries> folders = Folders(counts);
    TKeptFolderEntries store(BytesOf(folders, budgetOf));
    for (int place = 0; place < counts.size(); ++place)
        store.Offer(place, Folder(place, counts[place]));
    QCOMPARE(KeptPlaces(store, counts.size()), kept);
    QCOMPARE(store.Bytes(), BytesOf(folders, kept));

    store.LowerBudget(BytesOf(folders, loweredTo));
    QCOMPARE(KeptPlaces(store, counts.size()), keptAfter);
    QCOMPARE(store.Bytes(), BytesOf(folders, keptAfter));
    // A budget once lowered is not raised again.
    store.LowerBudget(BytesOf(folders, {0, 1}) * 10);
    QCOMPARE(store.Budget(), BytesOf(folders, loweredTo));
}

void tst_KeptFolderEntries::takenEntriesAreTheFolders()
{
    const QList<int> counts{3, 4};
    TKeptFolderEntries store;
    store.Offer(0, Folder(0, counts[0]));
    store.Offer(1, Folder(1, counts[1]));
    // The same place offered again keeps what it holds.
    store.Offer(1, Folder(7, 1));

    const std::optional<TFolderEntries> second = store.Take(1);
    QVERIFY(second);
    QCOMPARE(Texts(*second), Texts(Folder(1, counts[1])));
    QCOMPARE(second->Cell(0, 0), QStringLiteral("f1 e3 c0"));
    QVERIFY(!store.Find(1));
    QVERIFY(!store.Take(1));
    QCOMPARE(store.Bytes(), Folder(0, counts[0]).Bytes());

    QVERIFY(store.Take(0));
    QCOMPARE(store.Bytes(), 0);
    QVERIFY(!store.Take(2));
}

void tst_KeptFolderEntries::aFolderIsCountedInBytesOfItsText()
{
    // Ten entries more cost at least their text, two bytes a character.
    const qsizetype small = Folder(0, 10).Bytes();
    const qsizetype large = Folder(0, 20).Bytes();
    qsizetype text = 0;
    // Listed last read first: the first ten listed are the ten more.
    for (const QString &cell : Texts(Folder(0, 20)).mid(0, 10 * TPlanEntry::CellCount))
        text += cell.size() * 2;
    QVERIFY2(large - small >= text,
             qPrintable(QStringLiteral("%1 - %2 < %3").arg(large).arg(small).arg(text)));
}

QTEST_GUILESS_MAIN(tst_KeptFolderEntries)
#include "tst_keptfolderentries.moc"
