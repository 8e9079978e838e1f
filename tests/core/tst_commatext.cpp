/*
 * Pins down how a line of comma text is cut into fields and how a single field is trimmed. The
 * first table runs through SplitCommaText; the second goes through SplitCommaFields and asks the
 * field for its trimmed view and for blankness, which must agree.
 */
#include "monthfile/CommaText.h"

#include <QTest>

class tst_CommaText : public QObject
{
    Q_OBJECT
private slots:
    void splitsFieldsAtCommasBlanksAndQuotes_data();
    void splitsFieldsAtCommasBlanksAndQuotes();
    void trimmedTextDropsEveryControlCharacter_data();
    void trimmedTextDropsEveryControlCharacter();
};

void tst_CommaText::splitsFieldsAtCommasBlanksAndQuotes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("empty line gives no field") << "" << QStringList{};
    QTest::newRow("only blanks give no field") << "   \t " << QStringList{};
    QTest::newRow("plain fields") << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("two commas give an empty field") << "a,,c" << QStringList{"a", "", "c"};
    // Compare with the row "a, " further down: a comma at the very end opens an empty field, a
    // comma followed by blanks does not.
    QTest::newRow("trailing comma gives a last empty field") << "a,b," << QStringList{"a", "b", ""};
    QTest::newRow("six commas give seven empty fields")
        << ",,,,,," << QStringList{"", "", "", "", "", "", ""};
    QTest::newRow("leading comma gives an empty first field") << ",a" << QStringList{"", "a"};
    QTest::newRow("blank inside unquoted text splits")
        << "0,Früh Dienst,x" << QStringList{"0", "Früh", "Dienst", "x"};
    QTest::newRow("tab separates too") << "a\tb" << QStringList{"a", "b"};
    QTest::newRow("blanks around commas are skipped") << " a , b ,c " << QStringList{"a", "b", "c"};
    QTest::newRow("quoted comma stays one field") << "\"a,b\",c" << QStringList{"a,b", "c"};
    QTest::newRow("quoted blank stays one field")
        << "\"Früh Dienst\"" << QStringList{"Früh Dienst"};
    QTest::newRow("doubled quote inside quotes is one quote")
        << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
    QTest::newRow("unclosed quote takes the rest of the line")
        << "a,\"b,c d" << QStringList{"a", "b,c d"};
    // After ab, the two quotes count as one literal quote, and the line then ends inside the
    // quoted field.
    QTest::newRow("unclosed quote ending in a doubled quote") << "\"ab\"\"" << QStringList{"ab\""};
    // The closing quote ends the field by itself, so b needs no comma before it.
    QTest::newRow("text right after a closing quote starts a new field")
        << "\"a\"b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("empty quotes give an empty field") << "\"\",x" << QStringList{"", "x"};
    QTest::newRow("quote in the middle of unquoted text is kept")
        << "ab\"c,d" << QStringList{"ab\"c", "d"};
    QTest::newRow("quoted field keeps its inner blanks") << "\" a \",b" << QStringList{" a ", "b"};
    QTest::newRow("trailing comma then blanks gives no extra field") << "a, " << QStringList{"a"};
    // QStringLiteral takes its length from the array and so keeps the NUL; a plain char pointer
    // would end there and the case would not be tested.
    QTest::newRow("NUL ends the line") << QStringLiteral("a,b\0,c") << QStringList{"a", "b"};
    QTest::newRow("NUL right after a field ends the line")
        << QString(QStringLiteral("a")).append(QChar(0)).append(QStringLiteral("b"))
        << QStringList{"a"};
    QTest::newRow("non-breaking space is text")
        << QString::fromUtf8("a\u00a0b,c") << QStringList{QString::fromUtf8("a\u00a0b"), "c"};
}

void tst_CommaText::splitsFieldsAtCommasBlanksAndQuotes()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitCommaText(line), fields);
}

void tst_CommaText::trimmedTextDropsEveryControlCharacter_data()
{
    // The lines are quoted so that outer blanks survive the splitting and are left for the
    // trimming.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("quoted blanks") << "\"  x  \""
                                   << "x";
    // Cuts the controls 0x01 and 0x1F and the blanks around them. 0x7F lies above the blank and
    // stays, which makes the blank before it an inner one.
    QTest::newRow("quoted controls")
        << QStringLiteral("\"\x01\x1f x \x7f\"") << QStringLiteral("x \x7f");
    QTest::newRow("doubled quotes at the ends") << "\" \"\"x\"\" \""
                                                << "\"x\"";
    QTest::newRow("all blank") << "\"   \""
                               << "";
}

void tst_CommaText::trimmedTextDropsEveryControlCharacter()
{
    QFETCH(QString, line);
    QFETCH(QString, trimmed);
    std::vector<TCommaField> fields;
    SplitCommaFields(line, fields);
    // Stops the test before fields[0] is read from an empty list.
    QCOMPARE(fields.size(), size_t(1));
    // Handed to TrimmedView as working space, so it must outlive the view; toString() then makes a
    // copy.
    QString scratch;
    QCOMPARE(fields[0].TrimmedView(scratch).toString(), trimmed);
    QCOMPARE(fields[0].IsBlank(), trimmed.isEmpty());
}

QTEST_APPLESS_MAIN(tst_CommaText)
#include "tst_commatext.moc"
