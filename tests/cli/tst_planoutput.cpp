// The list's output written to a file in pieces from packed entries is the
// same, byte for byte, as the whole text kept in memory from rows.
#include "PlanOutput.h"
#include "entries/PlanEntryTable.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

namespace {

QString Units(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
}

// Cells that stress every escape and every UTF-8 length.
QStringList HardTexts()
{
    return {QString(),
            QStringLiteral("Früh"),
            QStringLiteral("a,b"),
            QStringLiteral("sagte \"ja\""),
            QStringLiteral("zwei\r\nZeilen"),
            QStringLiteral("Tab\tund \x01 Steuerzeichen"),
            QStringLiteral("€ ü ß 日本"),
            QString::fromUtf8("\xF0\x9F\x98\x80 Lachen"),
            Units({u'a', 0xD83D}),           // a lone high surrogate at the end
            Units({0xDE00, u'b'}),           // a lone low surrogate at the start
            Units({0xD83D, 0xD83D, 0xDE00}), // one lone, then a pair
            QStringLiteral("\\ Backslash")};
}

TPlanEntry Entry(int i)
{
    const QStringList texts = HardTexts();
    TPlanEntry entry;
    entry.Cells[TPlanEntry::Datum] =
        QStringLiteral("2016-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    for (int c = 1; c < TPlanEntry::CellCount; ++c)
        entry.Cells[size_t(c)] = texts[(i + c) % texts.size()];
    return entry;
}

// The packed table read back row by row.
class TTableCells : public TPlanCells
{
public:
    explicit TTableCells(const TPlanEntryTable &table) : FTable(table) {}
    qsizetype Count() const override { return FTable.Count(); }
    QStringView Cell(qsizetype row, int cell) const override { return FTable.Cell(row, cell); }

private:
    const TPlanEntryTable &FTable;
};

using TWrite = void (*)(const TPlanCells &, TOutput &);

// The whole output of `write` kept in memory: an output without a file.
QByteArray WholeText(TWrite write, const TPlanCells &cells)
{
    TOutput out;
    write(cells, out);
    return out.Bytes();
}

} // namespace

Q_DECLARE_METATYPE(TWrite)

class tst_PlanOutput : public QObject
{
    Q_OBJECT
private slots:
    void utf8IsWhatQtWrites_data();
    void utf8IsWhatQtWrites();
    void packedEntriesReadBackExactly();
    void streamedOutputEqualsTheWholeText_data();
    void streamedOutputEqualsTheWholeText();
    void rowsComeInTheirOrder_data();
    void rowsComeInTheirOrder();
};

void tst_PlanOutput::utf8IsWhatQtWrites_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &text : HardTexts())
        QTest::addRow("%s", text.toUtf8().toHex().constData()) << text;
}

void tst_PlanOutput::utf8IsWhatQtWrites()
{
    QFETCH(QString, text);
    TOutput out;
    out.AppendUtf8(text);
    QCOMPARE(out.Bytes(), text.toUtf8());
}

void tst_PlanOutput::packedEntriesReadBackExactly()
{
    TPlanEntryTable table;
    TPlanEntry big;
    big.Cells[TPlanEntry::Bemerkung] = QString(600000, u'x'); // longer than a block
    for (int i = 0; i < 3000; ++i)
        table.Append(i == 1000 ? big : Entry(i));
    QCOMPARE(table.Count(), 3000);
    for (int i = 0; i < 3000; ++i) {
        const TPlanEntry expected = i == 1000 ? big : Entry(i);
        for (int c = 0; c < TPlanEntry::CellCount; ++c)
            QCOMPARE(table.Cell(i, c).toString(), expected.Cells[size_t(c)]);
    }
}

void tst_PlanOutput::streamedOutputEqualsTheWholeText_data()
{
    QTest::addColumn<TWrite>("write");
    QTest::newRow("csv") << TWrite(WritePlanCsv);
    QTest::newRow("json") << TWrite(WritePlanJson);
    QTest::newRow("table") << TWrite(WritePlanTable);
}

void tst_PlanOutput::streamedOutputEqualsTheWholeText()
{
    QFETCH(TWrite, write);
    // Enough rows for many output pieces.
    TPlanEntryTable table;
    QList<TPlanRow> rows;
    for (int i = 0; i < 5000; ++i) {
        table.Append(Entry(i));
        rows.append(TPlanRow::FromEntry(Entry(i)));
    }
    const QByteArray whole = WholeText(write, TPlanRowCells(rows));
    QVERIFY(whole.size() > 4 * 64 * 1024);

    QTemporaryFile file;
    QVERIFY(file.open());
    std::FILE *stream = std::fopen(QFile::encodeName(file.fileName()).constData(), "wb");
    QVERIFY(stream);
    {
        TOutput out(stream);
        write(TTableCells(table), out);
    }
    std::fclose(stream);
    QCOMPARE(file.readAll(), whole);
}

// Rows are put into text on several threads, a piece at a time: the text
// must be each row's own, one after the other, built here field by field.
void tst_PlanOutput::rowsComeInTheirOrder_data()
{
    QTest::addColumn<TWrite>("write");
    QTest::addColumn<int>("count");
    QTest::newRow("csv, many pieces") << TWrite(WritePlanCsv) << 5000;
    QTest::newRow("csv, one row") << TWrite(WritePlanCsv) << 1;
    QTest::newRow("json, many pieces") << TWrite(WritePlanJson) << 5000;
    QTest::newRow("json, one row") << TWrite(WritePlanJson) << 1;
}

void tst_PlanOutput::rowsComeInTheirOrder()
{
    QFETCH(TWrite, write);
    QFETCH(int, count);
    const bool csv = write == TWrite(WritePlanCsv);
    QList<TPlanRow> rows;
    QByteArray expected =
        csv ? "Datum,Schicht,Dienstzeit,Pause,Taetigkeit,Stunden,Bemerkung\r\n" : "[\n";
    for (int i = 0; i < count; ++i) {
        const TPlanEntry entry = Entry(i);
        rows.append(TPlanRow::FromEntry(entry));
        QByteArrayList fields;
        for (int c = 0; c < TPlanEntry::CellCount; ++c)
            fields << (csv ? CsvField(entry.Cells[size_t(c)])
                           : JsonString(TPlanEntry::CellName(c)) + ": " +
                                 JsonString(entry.Cells[size_t(c)]));
        expected += csv ? fields.join(',') + "\r\n"
                        : "  {" + fields.join(", ") + (i + 1 < count ? "},\n" : "}\n");
    }
    if (!csv)
        expected += "]\n";

    QCOMPARE(WholeText(write, TPlanRowCells(rows)), expected);
}

QTEST_APPLESS_MAIN(tst_PlanOutput)
#include "tst_planoutput.moc"
