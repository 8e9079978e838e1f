/*
 * Checks the colour sets of the list box and the list view: the colours each style loads, the
 * state of a new set and when the change handler is called. The expected colours are kept as text
 * tables; parseTable splits them into cells, and each cell becomes one test row that reads its
 * property by name through the meta-object. makeSet returns either kind of set behind the common
 * base, so the data-driven tests cover both with the same code. The last two tests deal with
 * colour conversion and font substitution.
 */
#include "VLMDsgCtrls.h"

#include <QFontInfo>
#include <QMetaEnum>
#include <QTest>

#include <memory>

namespace {

// The styles' colour tables, one line per colour property, one column per
// style in TDSGStyle order. Kept as text, so that a wrong colour is found by
// its line and its column at a glance.
const char ListBoxTable[] = R"(
BarColor1    0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF
BarColor2    0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF
BarSelected1 0x00F0E8DF 0x00EBEBEB 0x00EADACC 0x00E1E1E1 0x00DADADA
BarSelected2 0x00E4D6C5 0x00DDDDDD 0x00EADACC 0x00E1E1E1 0x00DADADA
BarFocused1  0x00F4E3CF 0x00FDE8D5 0x00FFCB9B 0x00F7E6CC 0x00F7E6CD
BarFocused2  0x00ECD1AF 0x00FCD8BA 0x00FFCB9B 0x00F7E6CC 0x00F7E6CD
LineColor    0x00918B7B 0x00918B7B 0x00918B7B 0x00D4D4D4 0x00D4D4D4
LineFocused  0x00605B4F 0x00CEA27E 0x00CEA27E 0x00B0AEAD 0x00B0AEAD
ModsColor1   0x00F0F0F0 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC
ModsColor2   0x00F0F0F0 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC
)";

// More than the list box table with header lines added: BarSelected1 of the second style is
// 0x00F0E8DF here but 0x00EBEBEB there, and LineFocused differs too, so the two tables cannot
// share their common lines.
const char ListViewTable[] = R"(
HeaderColor1 0x00ECEBE8 0x00F8EEE7 0x00ECD3BD 0x00F0F0F0 0x00F1F1F1
HeaderColor2 0x00E2DFDA 0x00F1DECF 0x00ECD3BD 0x00F0F0F0 0x00F1F1F1
HeaderColor3 0x00DCD7D2 0x00F1DECF 0x00ECD2BD 0x00F0F0F0 0x00F1F1F1
HeaderColor4 0x00D4CDC6 0x00F8EEE7 0x00ECD3BD 0x00F0F0F0 0x00F1F1F1
BarColor1    0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF
BarColor2    0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF 0x00FFFFFF
BarSelected1 0x00F0E8DF 0x00F0E8DF 0x00EADACC 0x00E1E1E1 0x00DADADA
BarSelected2 0x00E4D6C5 0x00E4D6C5 0x00EADACC 0x00E1E1E1 0x00DADADA
BarFocused1  0x00F4E3CF 0x00F4E3CF 0x00FFCB9B 0x00F7E6CC 0x00F7E6CD
BarFocused2  0x00ECD1AF 0x00ECD1AF 0x00FFCB9B 0x00F7E6CC 0x00F7E6CD
LineColor    0x00918B7B 0x00918B7B 0x00918B7B 0x00D4D4D4 0x00D4D4D4
LineFocused  0x00605B4F 0x00605B4F 0x00605B4F 0x00B0AEAD 0x00B0AEAD
ModsColor1   0x00F0F0F0 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC
ModsColor2   0x00F0F0F0 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC 0x00FCF5EC
)";

// One expected colour. The style is the column's index from 0 to 4 and is later cast to TDSGStyle,
// so the columns must keep the order of that enum.
struct Cell
{
    QByteArray property;
    int style;
    TColor value;
};

QList<Cell> parseTable(const char *text)
{
    QList<Cell> cells;
    for (const QByteArray &line : QByteArray(text).split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // A line counts only with a name and five colours; this skips the blank lines at both ends
        // of the raw string. A sixth style needs this 6 and the 5 below raised together, or every
        // line would be skipped and no test rows made.
        if (parts.size() != 6)
            continue;
        // The name is parts[0], so style s is found at s + 1: for BarSelected1 in the list box
        // table, s = 1 reads parts[2], 0x00EBEBEB. Base 16 accepts the 0x prefix.
        for (int s = 0; s < 5; ++s)
            cells.append({parts[0], s, TColor(parts[s + 1].toUInt(nullptr, 16))});
    }
    return cells;
}

// Finds colours by their type instead of a fixed list of names, so a newly added TColor property
// is counted as well. Starting at 0 takes in the properties inherited from base classes.
QList<QByteArray> colourProperties(const QObject &set)
{
    QList<QByteArray> names;
    const QMetaObject *mo = set.metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.metaType() == QMetaType::fromType<TColor>())
            names.append(p.name());
    }
    return names;
}

std::unique_ptr<TListColorsBase> makeSet(bool listView)
{
    if (listView)
        return std::make_unique<TListViewColors>();
    return std::make_unique<TListColors>();
}

// Used for the row names only; a value the enum does not know gives an empty name.
QByteArray styleName(int s)
{
    return QMetaEnum::fromType<VLMDsgCtrls::TDSGStyle>().valueToKey(s);
}

} // namespace

class tst_VLMDsgCtrls : public QObject
{
    Q_OBJECT
private slots:
    void loadingAStyleGivesItsTableColour_data();
    void loadingAStyleGivesItsTableColour();
    void aNewSetIsBlackAndReadsStandard_data();
    void aNewSetIsBlackAndReadsStandard();
    void notificationsCountOnePerWrite_data();
    void notificationsCountOnePerWrite();
    void singleColoursSurviveUntilTheNextStyleLoad();
    void withoutAHandlerWritesOnlyChangeTheFields();
    void systemColourConstantsResolveThroughThePalette();
    void missingWindowsFontsFallBackToCloseFamilies();
};

void tst_VLMDsgCtrls::loadingAStyleGivesItsTableColour_data()
{
    QTest::addColumn<bool>("listView");
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<TColor>("expected");
    // 10 lines of five styles make 50 rows, and the 14 lines of the list view table add another
    // 70.
    for (const Cell &c : parseTable(ListBoxTable))
        QTest::addRow("list box %s %s", styleName(c.style).constData(), c.property.constData())
            << false << c.style << c.property << c.value;
    for (const Cell &c : parseTable(ListViewTable))
        QTest::addRow("list view %s %s", styleName(c.style).constData(), c.property.constData())
            << true << c.style << c.property << c.value;
}

void tst_VLMDsgCtrls::loadingAStyleGivesItsTableColour()
{
    QFETCH(bool, listView);
    QFETCH(int, style);
    QFETCH(QByteArray, property);
    QFETCH(TColor, expected);
    auto set = makeSet(listView);
    // Start from a different style so that a column that is not loaded shows.
    set->SetStyle(style == dsModern ? dsStandard : dsModern);
    set->SetStyle(TDSGStyle(style));
    QCOMPARE(int(set->Style()), style);
    const QVariant v = set->property(property.constData());
    // An unknown property name yields an invalid QVariant. Without this check a misspelt name in
    // the table would read as colour 0 and look like a wrong colour.
    QVERIFY2(v.isValid(), property.constData());
    QCOMPARE(v.value<TColor>(), expected);
}

void tst_VLMDsgCtrls::aNewSetIsBlackAndReadsStandard_data()
{
    QTest::addColumn<bool>("listView");
    QTest::addColumn<int>("colourCount");
    // These counts match the lines of the two tables; the list view set has the four header
    // colours on top of the ten.
    QTest::newRow("list box set has ten black colours") << false << 10;
    QTest::newRow("list view set has fourteen black colours") << true << 14;
}

void tst_VLMDsgCtrls::aNewSetIsBlackAndReadsStandard()
{
    QFETCH(bool, listView);
    QFETCH(int, colourCount);
    auto set = makeSet(listView);
    // A new set reports dsStandard although no style has been loaded: its colours are all 0 until
    // SetStyle is called, even with dsStandard.
    QCOMPARE(set->Style(), dsStandard);
    const QList<QByteArray> names = colourProperties(*set);
    QCOMPARE(names.size(), colourCount);
    for (const QByteArray &n : names)
        QCOMPARE(set->property(n.constData()).value<TColor>(), TColor(0));
}

void tst_VLMDsgCtrls::notificationsCountOnePerWrite_data()
{
    QTest::addColumn<bool>("listView");
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("calls");
    // The action texts are matched word for word by the chain of comparisons in the test, so both
    // places must change together.
    for (bool lv : {false, true}) {
        const char *who = lv ? "list view" : "list box";
        QTest::addRow("%s: loading a style notifies once", who) << lv << QByteArray("style") << 1;
        QTest::addRow("%s: reloading the same style notifies again", who)
            << lv << QByteArray("style twice") << 2;
        QTest::addRow("%s: writing a colour notifies once", who) << lv << QByteArray("colour") << 1;
        QTest::addRow("%s: writing the value a colour holds notifies again", who)
            << lv << QByteArray("same colour twice") << 2;
        QTest::addRow("%s: assigning the handler notifies nobody", who)
            << lv << QByteArray("handler") << 0;
    }
    // Stands outside the loop because only the list view set has header colours.
    QTest::newRow("list view: writing a header colour notifies once")
        << true << QByteArray("header") << 1;
}

void tst_VLMDsgCtrls::notificationsCountOnePerWrite()
{
    QFETCH(bool, listView);
    QFETCH(QByteArray, action);
    QFETCH(int, calls);
    auto set = makeSet(listView);
    int count = 0;
    QObject *sender = nullptr;
    // Keeps the sender as well as the count, since the handler must be given the set itself.
    const TNotifyEvent handler = [&](QObject *s) {
        ++count;
        sender = s;
    };
    set->SetOnChangeColors(handler);
    if (action == "style") {
        set->SetStyle(dsFlat);
    } else if (action == "style twice") {
        set->SetStyle(dsFlat);
        set->SetStyle(dsFlat);
    } else if (action == "colour") {
        set->SetLineColor(0x123456);
    } else if (action == "same colour twice") {
        // The second write changes nothing and must still notify: setters do not compare with the
        // old value.
        set->SetModsColor2(0x0000FF);
        set->SetModsColor2(0x0000FF);
    } else if (action == "handler") {
        set->SetOnChangeColors(handler);
    } else if (action == "header") {
        // The cast is valid only because the "header" action occurs solely in a row that asks for
        // the list view set.
        static_cast<TListViewColors *>(set.get())->SetHeaderColor3(0x00ECD2BD);
    }
    QCOMPARE(count, calls);
    if (calls > 0)
        QCOMPARE(sender, set.get());
}

// Style() names the style loaded last and does not promise that the colours still match it.
// Loading the same style again is no empty step: it turns 0x00F0F0F0 back into the table's
// 0x00FFFFFF.
void tst_VLMDsgCtrls::singleColoursSurviveUntilTheNextStyleLoad()
{
    TListViewColors set;
    set.SetStyle(dsModern);
    set.SetBarColor1(0x00F0F0F0);
    QCOMPARE(set.Style(), dsModern);
    QCOMPARE(set.BarColor1(), TColor(0x00F0F0F0));
    set.SetStyle(dsModern);
    QCOMPARE(set.BarColor1(), TColor(0x00FFFFFF));
}

// The handler is optional, so both a single write and a style load must work with none assigned.
void tst_VLMDsgCtrls::withoutAHandlerWritesOnlyChangeTheFields()
{
    TListColors set;
    set.SetBarFocused2(0x00ABCDEF);
    QCOMPARE(set.BarFocused2(), TColor(0x00ABCDEF));
    QCOMPARE(set.Style(), dsStandard);
    set.SetStyle(dsWindows10);
    QCOMPARE(set.BarFocused2(), TColor(0x00F7E6CC));
    QCOMPARE(set.Style(), dsWindows10);
}

void tst_VLMDsgCtrls::systemColourConstantsResolveThroughThePalette()
{
    // A TColor holds blue in the high byte and red in the low one, the reverse of the usual RGB
    // order: 0x00FF0000 is pure blue, and 0x00605B4F splits into red 0x4F = 79, green 0x5B = 91
    // and blue 0x60 = 96.
    QCOMPARE(ColorToRGB(0x00FF0000), QColor(0, 0, 255));
    QCOMPARE(ColorToRGB(0x00605B4F), QColor(79, 91, 96));
    // clWindow is the background of input areas and lists, so it maps to the palette's Base role
    // and not to the one named Window.
    QCOMPARE(ColorToRGB(clWindow), QGuiApplication::palette().color(QPalette::Base));
    QCOMPARE(ColorToRGB(clHighlight), QGuiApplication::palette().color(QPalette::Highlight));
    QCOMPARE(RGBToColor(QColor(126, 162, 206)), TColor(0x00CEA27E));
}

void tst_VLMDsgCtrls::missingWindowsFontsFallBackToCloseFamilies()
{
    // QFontInfo tells which font was really matched, while QFont would only repeat the requested
    // name. The expected families must therefore be installed on the machine running the test.
    QCOMPARE(QFontInfo(VLMArialFont(10)).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(VLMSegoeUIFont(13)).family(), QStringLiteral("Carlito"));
    QCOMPARE(QFontInfo(VLMSegoeUIFont(13)).pixelSize(), 13);
    // From here on even a plain QFont asking for the Windows name must end up at the substitute,
    // without going through the helper functions.
    VLMInstallFontSubstitutes();
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Segoe UI"))).family(), QStringLiteral("Carlito"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

QTEST_MAIN(tst_VLMDsgCtrls)
#include "tst_vlmdsgctrls.moc"
