/*
 * Checks a mail label's default address and caption, what a click passes on, and how overrides of
 * the open-target function nest. A TOpenTargetOverride created before the click diverts the target
 * into a local list, so the tests compare strings and nothing is opened.
 */
#include "LabelEvents.h"
#include "VLMDesktop.h"
#include "VLMLinkSettings.h"
#include "VLMMailLabel.h"

#include <QTest>

class tst_VLMMailLabel : public QObject
{
    Q_OBJECT
private slots:
    void defaultsShowTheAddressWithoutItsPrefix();
    void clickHandsTheMailtoAddressToTheDesktop();
    void changingTheAddressKeepsTheCaption();
    void theSeamIsRestoredAfterAnOverride();
};

void tst_VLMMailLabel::defaultsShowTheAddressWithoutItsPrefix()
{
    TVLMMailLabel label;
    QCOMPARE(label.MailAdress(), QString("mailto:info@velmora.de"));
    QCOMPARE(label.MailAdress(), "mailto:" + QString::fromLatin1(VLMLinkSettings::MailAddress));
    QCOMPARE(label.text(), QString("info@velmora.de"));
    QCOMPARE(label.toolTip(), QString("Nachricht an Velmora..."));
    QCOMPARE(label.property("MailAdress").toString(), label.MailAdress());
}

void tst_VLMMailLabel::clickHandsTheMailtoAddressToTheDesktop()
{
    QStringList seen;
    TOpenTargetOverride seam([&](const QString &t) { seen << "open " + t; });
    TVLMMailLabel label;
    label.resize(150, 20);
    label.SetOnClick([&](QObject *) { seen << "handler"; });
    LabelEvents::click(label);
    // One list takes both events, which also fixes their order: the label's own handler runs
    // before the address is opened.
    QCOMPARE(seen, (QStringList{"handler", "open mailto:info@velmora.de"}));
}

void tst_VLMMailLabel::changingTheAddressKeepsTheCaption()
{
    QStringList opened;
    TOpenTargetOverride seam([&](const QString &t) { opened << t; });
    TVLMMailLabel label;
    label.SetMailAdress("mailto:support@velmora.de");
    QCOMPARE(label.text(), QString("info@velmora.de"));
    label.Click();
    QCOMPARE(opened, QStringList{"mailto:support@velmora.de"});
}

void tst_VLMMailLabel::theSeamIsRestoredAfterAnOverride()
{
    QStringList outer;
    QStringList inner;
    TOpenTargetOverride a([&](const QString &t) { outer << t; });
    {
        // This override ends with the inner block, so "x" lands in inner, while "y", sent after
        // the brace, has to reach outer again.
        TOpenTargetOverride b([&](const QString &t) { inner << t; });
        OpenTarget("x");
    }
    OpenTarget("y");
    QCOMPARE(inner, QStringList{"x"});
    QCOMPARE(outer, QStringList{"y"});
}

// The class is declared in this source file, so its moc output has to be included here as well.
QTEST_MAIN(tst_VLMMailLabel)
#include "tst_vlmmaillabel.moc"
