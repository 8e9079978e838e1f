// Handing an address to the desktop: what the shell would make of it, and
// the handler tests put in its place.
#include "VLMDesktop.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

// Takes the place of a browser or mail program. QDesktopServices calls open by its name through
// the meta-object, so it must stay a slot and keep that name.
class TUrlReceiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls;

public slots:
    void open(const QUrl &url) { Urls << url; }
};

class tst_VLMDesktop : public QObject
{
    Q_OBJECT
private slots:
    void theDesktopGetsAnAddressAsTheShellReadsIt_data();
    void theDesktopGetsAnAddressAsTheShellReadsIt();
    void anOverrideHoldsForItsScopeOnly();
};

void tst_VLMDesktop::theDesktopGetsAnAddressAsTheShellReadsIt_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("a bare host name is a web address") << "www.velmora.de"
                                                       << "http" << QUrl("http://www.velmora.de");
    QTest::newRow("a web address keeps its own scheme")
        << "https://example.org/hilfe"
        << "https" << QUrl("https://example.org/hilfe");
    QTest::newRow("mailto: makes a mail address") << "mailto:info@velmora.de"
                                                  << "mailto" << QUrl("mailto:info@velmora.de");
}

void tst_VLMDesktop::theDesktopGetsAnAddressAsTheShellReadsIt()
{
    QFETCH(QString, target);
    QFETCH(QString, scheme);
    QFETCH(QUrl, url);
    TUrlReceiver receiver;
    // Handlers are registered per scheme, so an address handed over under a different scheme would
    // leave the receiver empty and fail the comparison.
    QDesktopServices::setUrlHandler(scheme, &receiver, "open");
    OpenTarget(target);
    // Removed before the comparison, which returns on failure while the receiver is a local
    // object.
    QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(receiver.Urls, QList<QUrl>{url});
}

// Overrides nest: the inner one alone gets "x", and its destruction brings the outer one back for
// "y".
void tst_VLMDesktop::anOverrideHoldsForItsScopeOnly()
{
    QStringList outer;
    QStringList inner;
    TOpenTargetOverride a([&](const QString &t) { outer << t; });
    {
        TOpenTargetOverride b([&](const QString &t) { inner << t; });
        OpenTarget("x");
    }
    OpenTarget("y");
    QCOMPARE(inner, QStringList{"x"});
    QCOMPARE(outer, QStringList{"y"});
}

QTEST_MAIN(tst_VLMDesktop)
#include "tst_vlmdesktop.moc"
