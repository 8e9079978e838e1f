/*
 * Tests how a menu designer loads its colour schemes, tells its listeners about changes and
 * manages the lifetime of the registered holders. Expected colours come from a text table that is
 * parsed into one test row per colour and design. Most other tests build a designer, register
 * heap-allocated TEventChange holders, trigger a change and compare call counts or call order. A
 * registered holder belongs to the designer, so tests watch it through QPointer instead of
 * deleting it.
 */
#include "VLMMenuDesigner.h"

#include <QMetaEnum>
#include <QTest>

#include <memory>

namespace {

// The seven schemes, one line per colour, one column per design in
// TMenuDesign order.
const char SchemeTable[] = R"(
GutterColor        0x00EFEFEF 0x00E5E2DD 0x00C7DADE 0x00EFEFEF 0x00F1F1F1 0x00F1F1F1 0x00F1F1F1
LineColor          0x00C6C7C6 0x00C6C7C6 0x00748E66 0x00C6C7C6 0x00DADADA 0x00DADADA 0x00D5D5D5
ItemBackColor      0x00FFFBFF 0x00F0F1EF 0x00E2E9EB 0x00FFFBFF 0x00FFFBFF 0x00FFFBFF 0x00F1F1F1
ItemFontColor      0x006E1500 0x00020000 0x00000000 0x006E1500 0x00000000 0x00000000 0x002B2B2B
ItemHintColor      0x004F4D4C 0x006E6C6B 0x00414849 0x00282828 0x00646464 0x00646464 0x005E5E5E
ItemFontDisabled   0x008D8D8D 0x00838180 0x00808080 0x008D8D8D 0x008D8D8D 0x008D8D8D 0x00D5D5D5
ItemHoverColor1    0x00E8FDFF 0x00EEECEB 0x00E2EBDB 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x006FCBFE
ItemHoverColor2    0x0095E3FF 0x00DDDAD5 0x00CEDFC2 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x006FCBFE
ItemHoverColor3    0x004CD8FF 0x00CFC7C0 0x00C8DBBA 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x006FCBFE
ItemHoverColor4    0x009DE6FF 0x00E2DFDA 0x00DBE7D2 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x006FCBFE
ItemHoverFrame     0x0089BBCE 0x00969795 0x00748E66 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x006FCBFE
ItemDownColor1     0x0072B1FB 0x00CDC6BD 0x00C7DADE 0x00F7C991 0x00CDCDCD 0x00E8D2BF 0x0000A5FF
ItemDownColor2     0x004085EC 0x00B9AEA2 0x00C7DADE 0x00F7C991 0x00CDCDCD 0x00E8D2BF 0x0000A5FF
ItemDownColor3     0x000B5AE1 0x00A99C8F 0x00C7DADE 0x00F7C991 0x00CDCDCD 0x00E8D2BF 0x0000A5FF
ItemDownColor4     0x004C9FFC 0x00CEC7BF 0x00C7DADE 0x00F7C991 0x00CDCDCD 0x00E8D2BF 0x0000A5FF
ItemDownFrame      0x0044657A 0x00968A7C 0x00748E66 0x00F7C991 0x00CDCDCD 0x00E8D2BF 0x0000A5FF
MenuBackColor      0x00EBD0BA 0x00464646 0x00E2E9EB 0x00F5E9DF 0x00FFFFFF 0x00FFFFFF 0x00F1F1F1
MenuFontColor      0x006E1500 0x00FFFFFF 0x00000000 0x006E1500 0x00000000 0x00000000 0x002B2B2B
MenuHoverFontColor 0x006E1500 0x00020000 0x00000000 0x000A0A0A 0x00000000 0x00000000 0x002B2B2B
MenuFrameColor     0x00868686 0x00464646 0x00748E66 0x00868686 0x00DADADA 0x00DADADA 0x00D5D5D5
MenuHoverColor1    0x00C8F4FF 0x00F8F6F5 0x00D2E2E6 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x00F1F1F1
MenuHoverColor2    0x0079DCFF 0x00D5D0CD 0x00A5C4CB 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x00F1F1F1
MenuHoverFrame     0x0069BDFF 0x007A7877 0x00748E66 0x00F3DCC0 0x00DADADA 0x00F0E1D5 0x00F1F1F1
ToolBarBackColor   0x00F5E9DF 0x00E5E2DD 0x00E2E9EB 0x00F5E9DF 0x00F1F1F1 0x00F1F1F1 0x00F1F1F1
ToolBarFrame       0x00CEA27E 0x00AFA99F 0x00748E66 0x00CEA27E 0x00CDCDCD 0x00E8D2BF 0x002B2B2B
CheckedFrame       0x003695F2 0x00908080 0x00748E66 0x00CEA27E 0x00CDCDCD 0x00E8D2BF 0x002B2B2B
CheckedColor       0x0099E9FD 0x00E3DFDF 0x00C7DADE 0x00F5E9DF 0x00F1F1F1 0x00F1F1F1 0x00F1F1F1
CheckedArrow       0x007A3330 0x00514040 0x00000000 0x006E1500 0x00333333 0x00333333 0x002B2B2B
)";

// Gives the enum key as text for row names. A number without a key would give an empty name; the
// caller passes only 0 to 6.
QByteArray designName(int d)
{
    return QMetaEnum::fromType<VLMMenuDesigner::TMenuDesign>().valueToKey(d);
}

// Records calls in one shared journal so that their order can be checked.
struct Journal
{
    QStringList calls;
    // Builds a handler that appends its name to the journal. A sender other than the expected one
    // changes the entry, for example to "A(wrong sender)", so a single list comparison checks
    // order and sender together. The handler keeps a pointer to the journal, which therefore has
    // to be alive whenever the handler is called.
    TNotifyEvent recorder(const QString &name, QObject *expectedSender)
    {
        return [this, name, expectedSender](QObject *sender) {
            calls.append(sender == expectedSender ? name : name + "(wrong sender)");
        };
    }
};

} // namespace

class tst_VLMMenuDesigner : public QObject
{
    Q_OBJECT
private slots:
    void everyDesignLoadsItsScheme_data();
    void everyDesignLoadsItsScheme();
    void aNewDesignerIsBlueWithNoHolders();
    void aFreshColourSetIsAllZero();
    void changesReachHoldersInOrderThenTheOwnHandler_data();
    void changesReachHoldersInOrderThenTheOwnHandler();
    void aLoaderCalledDirectlyKeepsTheDesign();
    void writingASingleColourNotifiesNobody();
    void wholeSetAssignmentCopiesAllValuesAndNotifiesOnce();
    void holderRegistrationEdgeCases_data();
    void holderRegistrationEdgeCases();
    void aRemovedHolderIsFreedAndNoLongerCalled();
    void destroyingTheDesignerFreesEveryHolderWithoutCallingIt();
    void aSubscriberDestroyedFirstIsNeverCalled();
    void aSubscriberOutlivingItsDesignerSeesTheHolderGone();
    void aHandlerRemovingAHolderDuringNotificationIsSafe();
};

void tst_VLMMenuDesigner::everyDesignLoadsItsScheme_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<TColor>("expected");
    int rows = 0;
    for (const QByteArray &line : QByteArray(SchemeTable).split('\n')) {
        // simplified() reduces the padding between columns to single blanks, so a table line
        // splits into one name and seven values. The empty first and last lines of the raw string
        // give a single part and are skipped. A mistyped line with a missing column is skipped
        // too, but then the row count at the end no longer matches.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != 8)
            continue;
        ++rows;
        // Column d + 1 belongs to design d because part 0 is the name. For LineColor and d = 2
        // this takes parts[3], 0x00748E66. Base 16 accepts the 0x prefix. The 28 lines yield 196
        // test rows.
        for (int d = 0; d < 7; ++d)
            QTest::addRow("%s %s", designName(d).constData(), parts[0].constData())
                << d << parts[0] << TColor(parts[d + 1].toUInt(nullptr, 16));
    }
    // Ties the table to the class: a colour added to TMenuColors without a line here makes this
    // fail instead of going untested.
    QVERIFY(rows == TMenuColors::mcCount);
}

void tst_VLMMenuDesigner::everyDesignLoadsItsScheme()
{
    QFETCH(int, design);
    QFETCH(QByteArray, property);
    QFETCH(TColor, expected);
    TVLMMenuDesigner designer;
    // Moves away from the design under test first, so that the load below is a real change for the
    // blue default as well. It happens before the handler is attached and so is not counted.
    designer.SetMenuDesign(design == mdMODERN ? mdSAND : mdMODERN);
    int calls = 0;
    designer.SetOnChange([&](QObject *) { ++calls; });
    designer.SetMenuDesign(TMenuDesign(design));
    QCOMPARE(calls, 1);
    QCOMPARE(int(designer.MenuDesign()), design);
    // Reading by property name tests the property declaration along with the loaded value. An
    // unknown name gives an invalid variant, which the next check reports by name instead of as a
    // wrong colour.
    const QVariant v = designer.MenuColors()->property(property.constData());
    QVERIFY2(v.isValid(), property.constData());
    QCOMPARE(v.value<TColor>(), expected);
}

void tst_VLMMenuDesigner::aNewDesignerIsBlueWithNoHolders()
{
    TVLMMenuDesigner designer;
    QCOMPARE(designer.MenuDesign(), mdBLUE);
    QCOMPARE(designer.MenuColors()->ToolBarBackColor(), TColor(0x00F5E9DF));
    QCOMPARE(designer.ChangeEventCount(), 0);
    // With nobody listening, a load goes out to nobody and does not fail.
    designer.SetMenuDesign(mdOFFICE);
    QCOMPARE(designer.MenuColors()->ItemDownFrame(), TColor(0x00E8D2BF));
}

void tst_VLMMenuDesigner::aFreshColourSetIsAllZero()
{
    TMenuColors colors;
    for (int i = 0; i < TMenuColors::mcCount; ++i)
        QCOMPARE(colors.Color(TMenuColors::Index(i)), TColor(0));
    int colourProperties = 0;
    // The property count includes those inherited from QObject, such as objectName, so only
    // properties of type TColor are added up. The total has to equal mcCount, which means that
    // each index has its property.
    for (int i = 0; i < colors.metaObject()->propertyCount(); ++i)
        colourProperties +=
            colors.metaObject()->property(i).metaType() == QMetaType::fromType<TColor>();
    QCOMPARE(colourProperties, int(TMenuColors::mcCount));
}

void tst_VLMMenuDesigner::changesReachHoldersInOrderThenTheOwnHandler_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::newRow("design change") << QByteArray("design");
    QTest::newRow("assigning the current design again") << QByteArray("same design");
    QTest::newRow("direct loader call") << QByteArray("loader");
    QTest::newRow("whole-set assignment") << QByteArray("set");
}

void tst_VLMMenuDesigner::changesReachHoldersInOrderThenTheOwnHandler()
{
    QFETCH(QByteArray, change);
    TVLMMenuDesigner designer;
    Journal journal;
    // The holders are not deleted here, since the designer takes them over when they are added.
    // Adding A before B is what the expected order rests on.
    auto *a = new TEventChange;
    a->OnChange = journal.recorder("A", &designer);
    auto *b = new TEventChange;
    b->OnChange = journal.recorder("B", &designer);
    designer.AddChangeEvent(a);
    designer.AddChangeEvent(b);
    designer.SetOnChange(journal.recorder("OnChange", &designer));
    TMenuColors other;
    if (change == "design")
        designer.SetMenuDesign(mdFLAT);
    else if (change == "same design")
        designer.SetMenuDesign(mdBLUE);
    else if (change == "loader")
        designer.SetWindows10Colors();
    else
        designer.SetMenuColors(&other);
    QCOMPARE(journal.calls, (QStringList{"A", "B", "OnChange"}));
}

void tst_VLMMenuDesigner::aLoaderCalledDirectlyKeepsTheDesign()
{
    TVLMMenuDesigner designer;
    // Zero differs from the sand line colour, so a holder that is never called cannot pass the
    // check below.
    TColor seen = 0;
    auto *holder = new TEventChange;
    holder->OnChange = [&](QObject *sender) {
        seen = static_cast<TVLMMenuDesigner *>(sender)->MenuColors()->LineColor();
    };
    designer.AddChangeEvent(holder);
    designer.SetSandColors();
    // The loader replaces only the colours. The design still reads as blue although the sand
    // scheme is now in place, so the two can disagree after a direct call.
    QCOMPARE(designer.MenuDesign(), mdBLUE);
    // The holder sees the new colours already in place.
    QCOMPARE(seen, TColor(0x00748E66));
    const auto sand = TVLMMenuDesigner::DesignColors(mdSAND);
    for (int i = 0; i < TMenuColors::mcCount; ++i)
        QCOMPARE(designer.MenuColors()->Color(TMenuColors::Index(i)), sand[std::size_t(i)]);
}

void tst_VLMMenuDesigner::writingASingleColourNotifiesNobody()
{
    TVLMMenuDesigner designer;
    int calls = 0;
    auto *holder = new TEventChange;
    holder->OnChange = [&](QObject *) { ++calls; };
    designer.AddChangeEvent(holder);
    designer.SetOnChange([&](QObject *) { ++calls; });
    // Writes into the designer's own set, past the designer itself. Code that changes single
    // colours this way gets no notification and has to arrange any repaint on its own.
    designer.MenuColors()->SetToolBarBackColor(0x00123456);
    QCOMPARE(calls, 0);
    QCOMPARE(designer.MenuColors()->ToolBarBackColor(), TColor(0x00123456));
}

void tst_VLMMenuDesigner::wholeSetAssignmentCopiesAllValuesAndNotifiesOnce()
{
    TVLMMenuDesigner designer;
    TMenuColors source;
    // Gives each index its own value, from 0x010101 for the first to 0x1C1C1C for the
    // twenty-eighth, so a swapped or skipped entry in the copy shows up.
    for (int i = 0; i < TMenuColors::mcCount; ++i)
        source.SetColor(TMenuColors::Index(i), TColor(0x010101 * (i + 1)));
    int calls = 0;
    designer.SetOnChange([&](QObject *) { ++calls; });
    designer.SetMenuColors(&source);
    QCOMPARE(calls, 1);
    for (int i = 0; i < TMenuColors::mcCount; ++i)
        QCOMPARE(designer.MenuColors()->Color(TMenuColors::Index(i)), TColor(0x010101 * (i + 1)));
    // Like a direct loader call, assigning a whole set leaves the design value as it was.
    QCOMPARE(designer.MenuDesign(), mdBLUE);
    // A null set is ignored without a notification, so the count stays at 1.
    designer.SetMenuColors(nullptr);
    QCOMPARE(calls, 1);
    // Writing the property by name copies too; the designer keeps its own set.
    TMenuColors blue;
    blue.SetGutterColor(0x00EFEFEF);
    QVERIFY(designer.setProperty("MenuColors", QVariant::fromValue(&blue)));
    QCOMPARE(calls, 2);
    QCOMPARE(designer.MenuColors()->GutterColor(), TColor(0x00EFEFEF));
    QVERIFY(designer.property("MenuColors").value<TMenuColors *>() != &blue);
}

// Each row names an action, the number of holders the designer should have afterwards, and how
// often the main holder's handler should run on one following design change.
void tst_VLMMenuDesigner::holderRegistrationEdgeCases_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("calls");
    QTest::newRow("an absent holder is not registered") << QByteArray("add null") << 0 << 0;
    QTest::newRow("removing an absent holder changes nothing")
        << QByteArray("delete null") << 1 << 1;
    QTest::newRow("removing a holder never registered leaves it alone")
        << QByteArray("delete foreign") << 1 << 1;
    QTest::newRow("registering the same holder twice keeps it once")
        << QByteArray("add twice") << 1 << 1;
    QTest::newRow("a holder of another designer is not taken over")
        << QByteArray("add other's") << 0 << 0;
    QTest::newRow("a holder without a handler is registered but not called")
        << QByteArray("no handler") << 1 << 0;
}

void tst_VLMMenuDesigner::holderRegistrationEdgeCases()
{
    QFETCH(QByteArray, action);
    QFETCH(int, count);
    QFETCH(int, calls);
    TVLMMenuDesigner designer;
    TVLMMenuDesigner other;
    int called = 0;
    // QPointer turns null when its object is destroyed, so the test can refer to the holder
    // without owning it. In each branch either a designer takes it over or the test deletes it.
    QPointer<TEventChange> holder = new TEventChange;
    holder->OnChange = [&](QObject *) { ++called; };
    auto foreign = std::make_unique<TEventChange>();
    if (action == "add null") {
        designer.AddChangeEvent(nullptr);
        // Nothing was registered in this case, so no designer will free the holder and the test
        // has to.
        delete holder.data();
    } else if (action == "delete null") {
        designer.AddChangeEvent(holder);
        designer.DeleteChangeEvent(nullptr);
    } else if (action == "delete foreign") {
        designer.AddChangeEvent(holder);
        // The unique_ptr still owns this holder. If the designer freed an unregistered holder, the
        // write at the end of the test would hit freed memory and the pointer would delete it a
        // second time.
        designer.DeleteChangeEvent(foreign.get());
    } else if (action == "add twice") {
        designer.AddChangeEvent(holder);
        // A duplicate entry would show twice: as a count of 2 and as two calls for one change.
        designer.AddChangeEvent(holder);
    } else if (action == "add other's") {
        other.AddChangeEvent(holder);
        // The holder stays with the other designer, so this one counts 0 and its design change
        // does not reach the handler. Two owners would each try to free it.
        designer.AddChangeEvent(holder);
    } else if (action == "no handler") {
        // Cleared before registration: the holder counts as registered, and the notification has
        // to pass over its empty handler.
        holder->OnChange = nullptr;
        designer.AddChangeEvent(holder);
    }
    QCOMPARE(designer.ChangeEventCount(), count);
    designer.SetMenuDesign(mdSILVER);
    QCOMPARE(called, calls);
    // The foreign holder was neither freed nor touched.
    foreign->OnChange = [](QObject *) {};
}

void tst_VLMMenuDesigner::aRemovedHolderIsFreedAndNoLongerCalled()
{
    TVLMMenuDesigner designer;
    int calls = 0;
    QPointer<TEventChange> holder = new TEventChange;
    holder->OnChange = [&](QObject *) { ++calls; };
    designer.AddChangeEvent(holder);
    designer.DeleteChangeEvent(holder);
    // Checked straight after the call, without an event loop running in between, so the holder has
    // to be deleted at once and not through deleteLater().
    QVERIFY(holder.isNull());
    designer.SetMenuDesign(mdSAND);
    QCOMPARE(calls, 0);
    QCOMPARE(designer.ChangeEventCount(), 0);
}

void tst_VLMMenuDesigner::destroyingTheDesignerFreesEveryHolderWithoutCallingIt()
{
    int calls = 0;
    QPointer<TEventChange> a = new TEventChange;
    QPointer<TEventChange> b = new TEventChange;
    // Both holders get a copy of the same lambda and share one counter, so a call to either during
    // destruction is noticed.
    a->OnChange = b->OnChange = [&](QObject *) { ++calls; };
    {
        // The block ends the designer's life before the checks, while the counter and both
        // QPointers are still there to be read.
        TVLMMenuDesigner designer;
        designer.AddChangeEvent(a);
        designer.AddChangeEvent(b);
    }
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QCOMPARE(calls, 0);
}

void tst_VLMMenuDesigner::aSubscriberDestroyedFirstIsNeverCalled()
{
    TVLMMenuDesigner designer;
    auto subscriber = std::make_unique<QObject>();
    int calls = 0;
    QPointer<TEventChange> holder = new TEventChange;
    // Unlike a plain assignment to OnChange, this form ties the handler to the life of the
    // subscriber object. The first design change shows that it works while the subscriber exists.
    holder->SetOnChange(subscriber.get(), [&](QObject *) { ++calls; });
    designer.AddChangeEvent(holder);
    designer.SetMenuDesign(mdFLAT);
    QCOMPARE(calls, 1);
    // Gone without unregistering: the holder stays with the designer but falls silent.
    subscriber.reset();
    designer.SetMenuDesign(mdMODERN);
    QCOMPARE(calls, 1);
    QVERIFY(!holder.isNull());
    QCOMPARE(designer.ChangeEventCount(), 1);
}

void tst_VLMMenuDesigner::aSubscriberOutlivingItsDesignerSeesTheHolderGone()
{
    // Held by unique_ptr so that the designer can be destroyed while the subscriber, a local
    // object, lives on.
    auto designer = std::make_unique<TVLMMenuDesigner>();
    QObject subscriber;
    QPointer<TEventChange> holder = new TEventChange;
    holder->SetOnChange(&subscriber, [](QObject *) {});
    designer->AddChangeEvent(holder);
    // Registration also records the owner in the holder.
    QCOMPARE(holder->Designer(), designer.get());
    designer.reset();
    QVERIFY(holder.isNull());
}

void tst_VLMMenuDesigner::aHandlerRemovingAHolderDuringNotificationIsSafe()
{
    TVLMMenuDesigner designer;
    QStringList calls;
    QPointer<TEventChange> a = new TEventChange;
    QPointer<TEventChange> b = new TEventChange;
    // A removes and thereby frees B while the designer is still going through its holders. The
    // loop in the designer therefore must not rely on a list or a pointer taken before the call.
    // B, next in line, has to be skipped, and only A remains registered.
    a->OnChange = [&](QObject *) {
        calls << "A";
        designer.DeleteChangeEvent(b);
    };
    b->OnChange = [&](QObject *) { calls << "B"; };
    designer.AddChangeEvent(a);
    designer.AddChangeEvent(b);
    designer.SetMenuDesign(mdSAND);
    QCOMPARE(calls, QStringList{"A"});
    QVERIFY(b.isNull());
    QCOMPARE(designer.ChangeEventCount(), 1);
}

QTEST_MAIN(tst_VLMMenuDesigner)
#include "tst_vlmmenudesigner.moc"
