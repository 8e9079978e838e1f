/*
 * Checks a label that shows a web address and opens it when clicked. Opening is diverted into a
 * list by TOpenTargetOverride, so no browser starts and the order of handler, signal and opening
 * can be compared as text.
 */
#include "LabelEvents.h"
#include "VLMDesktop.h"
#include "VLMLinkSettings.h"
#include "VLMUrlLabel.h"

#include <QTest>

class tst_VLMUrlLabel : public QObject
{
    Q_OBJECT
private slots:
    void defaultsShowTheMakersWebAddress();
    void clickRunsTheHandlerThenOpensTheAddress_data();
    void clickRunsTheHandlerThenOpensTheAddress();
    void changingTheAddressKeepsTheCaption();
};

void tst_VLMUrlLabel::defaultsShowTheMakersWebAddress()
{
    TVLMUrlLabel label;
    QCOMPARE(label.Url(), QString("www.velmora.de"));
    // The literal pins the address itself, and this line ties the label to the shared setting, so
    // neither can change alone.
    QCOMPARE(label.Url(), QString::fromLatin1(VLMLinkSettings::WebAddress));
    QCOMPARE(label.text(), label.Url());
    QCOMPARE(label.toolTip(), QString("Velmora-Online..."));
    QCOMPARE(label.property("Url").toString(), label.Url());
}

void tst_VLMUrlLabel::clickRunsTheHandlerThenOpensTheAddress_data()
{
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QStringList>("journal");
    QTest::newRow("a click with a handler runs it first, then opens")
        << true << QPoint(3, 3) << QStringList{"handler", "signal", "open www.velmora.de"};
    QTest::newRow("a click without a handler still opens")
        << false << QPoint(3, 3) << QStringList{"signal", "open www.velmora.de"};
    // The label is 150 wide, so a release at x = 300 lies outside; then not even the handler may
    // run.
    QTest::newRow("releasing outside the label is no click") << true << QPoint(300, 3) << QStringList{};
}

void tst_VLMUrlLabel::clickRunsTheHandlerThenOpensTheAddress()
{
    QFETCH(bool, withHandler);
    QFETCH(QPoint, releaseAt);
    QFETCH(QStringList, journal);
    QStringList seen;
    // Must live until the click is over; while it exists, the target arrives here.
    TOpenTargetOverride seam([&](const QString &t) { seen << "open " + t; });
    TVLMUrlLabel label;
    label.resize(150, 20);
    if (withHandler)
        label.SetOnClick([&](QObject *) { seen << "handler"; });
    connect(&label, &TVLMUrlLabel::clicked, &label, [&] { seen << "signal"; });
    LabelEvents::click(label, QPoint(3, 3), releaseAt);
    // Comparing the complete list checks order and number at once: an extra opening fails too.
    QCOMPARE(seen, journal);
}

void tst_VLMUrlLabel::changingTheAddressKeepsTheCaption()
{
    QStringList opened;
    TOpenTargetOverride seam([&](const QString &t) { opened << t; });
    TVLMUrlLabel label;
    label.SetUrl("https://example.org/hilfe");
    // The caption stays as it was built, while the click below opens the new address.
    QCOMPARE(label.text(), QString("www.velmora.de"));
    label.Click();
    QCOMPARE(opened, QStringList{"https://example.org/hilfe"});
}

QTEST_MAIN(tst_VLMUrlLabel)
#include "tst_vlmurllabel.moc"
