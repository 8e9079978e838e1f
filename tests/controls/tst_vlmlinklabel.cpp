/*
 * Checks the web, mail and plain link labels through their common base TVLMClickLabel, from
 * default look to keyboard use. Rows name a kind as a byte string, make() turns it into a label,
 * and the test drives that label with LabelEvents, Click() or simulated keys. Where a test follows
 * opened targets, a TOpenTargetOverride receives them and has to be alive while the click happens.
 * The focus and key tests use TTabWindow instead, because they need a shown, active window with a
 * second widget to tab from.
 */
#include "LabelEvents.h"
#include "VLMDesktop.h"
#include "VLMLinkLabel.h"
#include "VLMLinkSettings.h"
#include "VLMMailLabel.h"
#include "VLMUrlLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Any string other than "url" or "mail" yields the plain link label, so a misspelled kind in a row
// does not fail here but quietly tests the wrong class.
std::unique_ptr<TVLMClickLabel> make(const QByteArray &kind)
{
    if (kind == "url")
        return std::make_unique<TVLMUrlLabel>();
    if (kind == "mail")
        return std::make_unique<TVLMMailLabel>();
    return std::make_unique<TVLMLinkLabel>();
}

// Flattens the four font flags into one string so that a single comparison also catches flags that
// should be off. The order is fixed: a bold underlined font gives "bold+underline", and a plain
// one gives an empty string.
QString style(const QFont &f)
{
    QStringList s;
    if (f.bold())
        s << "bold";
    if (f.italic())
        s << "italic";
    if (f.underline())
        s << "underline";
    if (f.strikeOut())
        s << "strikeout";
    return s.join(u'+');
}

// Counts font changes on the object it is installed on. It needs no Q_OBJECT, since it only
// overrides a virtual method and declares no signals or slots.
class FontChanges : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The comparison adds 1 for a font change and 0 for other events. Returning false
        // afterwards lets the label still handle the event itself.
        count += e->type() == QEvent::FontChange;
        return false;
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object. It calls the slot ending in _data first
// to fill the table, then runs the slot of the same name without that suffix once per row, so the
// two names must stay matched.
class tst_VLMLinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void everyLinkLabelLooksLikeALink_data();
    void everyLinkLabelLooksLikeALink();
    void defaultsShowTheTarget_data();
    void defaultsShowTheTarget();
    void hoverUnderlinesOnceAndLeavingMakesItPlain_data();
    void hoverUnderlinesOnceAndLeavingMakesItPlain();
    void clickRunsTheHandlerThenOpensTheTarget_data();
    void clickRunsTheHandlerThenOpensTheTarget();
    void changingTheTargetKeepsTheCaption_data();
    void changingTheTargetKeepsTheCaption();
    void aTargetThatCannotOpenIsReported_data();
    void aTargetThatCannotOpenIsReported();
    void tabReachesTheLabelAndMarksIt_data();
    void tabReachesTheLabelAndMarksIt();
    void keysClickTheFocusedLabel_data();
    void keysClickTheFocusedLabel();
};

void tst_VLMLinkLabel::everyLinkLabelLooksLikeALink_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("web label") << QByteArray("url");
    QTest::newRow("mail label") << QByteArray("mail");
    QTest::newRow("plain link label") << QByteArray("link");
}

void tst_VLMLinkLabel::everyLinkLabelLooksLikeALink()
{
    QFETCH(QByteArray, kind);
    auto label = make(kind);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    // The colour is read twice, from the Qt palette and from the label's own FontColor(), so the
    // two views have to agree on blue.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(label->FontColor(), clBlue);
    QCOMPARE(style(label->font()), QString());
    QVERIFY(!label->autoFillBackground());
    QVERIFY(!label->Over());
}

void tst_VLMLinkLabel::defaultsShowTheTarget_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("targetProperty");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    const QString web = QString::fromLatin1(VLMLinkSettings::WebAddress);
    const QString mail = QString::fromLatin1(VLMLinkSettings::MailAddress);
    QTest::newRow("a web label opens the web address and shows it")
        << QByteArray("url") << QByteArray("Url") << web << web << "Velmora-Online...";
    QTest::newRow("a mail label opens mailto: and shows the address without it")
        << QByteArray("mail") << QByteArray("MailAdress") << "mailto:" + mail << mail
        << "Nachricht an Velmora...";
    // The empty property name makes the test skip the target check for this row; caption and hint
    // are still compared, and must be empty.
    QTest::newRow("a plain link label has no target, caption or hint of its own")
        << QByteArray("link") << QByteArray() << QString() << QString() << QString();
}

void tst_VLMLinkLabel::defaultsShowTheTarget()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, targetProperty);
    QFETCH(QString, target);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    auto label = make(kind);
    if (!targetProperty.isEmpty())
        QCOMPARE(label->property(targetProperty.constData()).toString(), target);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->toolTip(), hint);
}

void tst_VLMLinkLabel::hoverUnderlinesOnceAndLeavingMakesItPlain_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("boldBefore");
    // Two rows per kind, six in all. The bold rows show that hovering replaces the earlier style
    // and that leaving does not bring it back.
    for (const char *k : {"url", "mail", "link"}) {
        QTest::addRow("%s label: plain text is underlined while hovered", k)
            << QByteArray(k) << false;
        QTest::addRow("%s label: bold text becomes plain underlined, then plain", k)
            << QByteArray(k) << true;
    }
}

void tst_VLMLinkLabel::hoverUnderlinesOnceAndLeavingMakesItPlain()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, boldBefore);
    auto label = make(kind);
    // This font is set before the event filter is installed, so the change is not counted below.
    if (boldBefore) {
        QFont f = label->font();
        f.setBold(true);
        f.setItalic(true);
        label->setFont(f);
    }
    FontChanges changes;
    label->installEventFilter(&changes);
    int moves = 0;
    connect(label.get(), &TVLMHoverLabel::OnMouseMove, label.get(), [&] { ++moves; });

    // Leaving before any hover changes nothing.
    LabelEvents::leave(*label);
    QCOMPARE(changes.count, 0);

    // Even from bold italic, the switch to underline must arrive as one font change: setting the
    // flags in separate steps would raise the count above 1.
    LabelEvents::move(*label);
    QCOMPARE(style(label->font()), QString("underline"));
    QVERIFY(label->Over());
    QCOMPARE(changes.count, 1);
    // A second move inside the label still reaches OnMouseMove, so moves becomes 2, but the font
    // is left alone and the count stays at 1.
    LabelEvents::move(*label, QPoint(5, 4));
    QCOMPARE(changes.count, 1);
    QCOMPARE(moves, 2);

    LabelEvents::leave(*label);
    QCOMPARE(style(label->font()), QString());
    QVERIFY(!label->Over());
    LabelEvents::move(*label);
    QCOMPARE(style(label->font()), QString("underline"));
}

void tst_VLMLinkLabel::clickRunsTheHandlerThenOpensTheTarget_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QStringList>("journal");
    const QString web = QString::fromLatin1(VLMLinkSettings::WebAddress);
    const QString mail = "mailto:" + QString::fromLatin1(VLMLinkSettings::MailAddress);
    const QPoint inside(3, 3);
    QTest::newRow("web label: the handler runs first, then the address opens")
        << QByteArray("url") << true << inside << QStringList{"handler", "signal", "open " + web};
    QTest::newRow("web label: without a handler the address still opens")
        << QByteArray("url") << false << inside << QStringList{"signal", "open " + web};
    // The label is made 150 pixels wide, so a release at x = 300 lies outside it. The empty
    // journal means that neither handler, signal nor opening may happen, although the press was
    // inside.
    QTest::newRow("web label: releasing outside the label is no click")
        << QByteArray("url") << true << QPoint(300, 3) << QStringList{};
    QTest::newRow("mail label: the handler runs first, then mailto: and the address open")
        << QByteArray("mail") << true << inside << QStringList{"handler", "signal", "open " + mail};
    QTest::newRow("mail label: without a handler the address still opens")
        << QByteArray("mail") << false << inside << QStringList{"signal", "open " + mail};
    QTest::newRow("plain link label: only the handler runs")
        << QByteArray("link") << true << inside << QStringList{"handler", "signal"};
    QTest::newRow("plain link label: without a handler nothing opens")
        << QByteArray("link") << false << inside << QStringList{"signal"};
}

void tst_VLMLinkLabel::clickRunsTheHandlerThenOpensTheTarget()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, withHandler);
    QFETCH(QPoint, releaseAt);
    QFETCH(QStringList, journal);
    // Handler, signal and override all append to this one list, so comparing it with the journal
    // checks the order as well as what happened.
    QStringList seen;
    TOpenTargetOverride seam([&](const QString &t) { seen << "open " + t; });
    auto label = make(kind);
    label->resize(150, 20);
    if (withHandler)
        label->SetOnClick(
            [&](QObject *sender) { seen << (sender == label.get() ? "handler" : "stranger"); });
    connect(label.get(), &TVLMClickLabel::clicked, label.get(), [&] { seen << "signal"; });
    LabelEvents::click(*label, QPoint(3, 3), releaseAt);
    QCOMPARE(seen, journal);
}

void tst_VLMLinkLabel::changingTheTargetKeepsTheCaption_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("targetProperty");
    QTest::addColumn<QString>("target");
    QTest::newRow("web label") << QByteArray("url") << QByteArray("Url")
                               << "https://example.org/hilfe";
    QTest::newRow("mail label") << QByteArray("mail") << QByteArray("MailAdress")
                                << "mailto:support@example.org";
}

void tst_VLMLinkLabel::changingTheTargetKeepsTheCaption()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, targetProperty);
    QFETCH(QString, target);
    QStringList opened;
    TOpenTargetOverride seam([&](const QString &t) { opened << t; });
    auto label = make(kind);
    const QString caption = label->text();
    // setProperty() returns false for a name the class does not declare, so this also catches a
    // misspelled property in the table.
    QVERIFY(label->setProperty(targetProperty.constData(), target));
    QCOMPARE(label->text(), caption);
    label->Click();
    QCOMPARE(opened, QStringList{target});
}

void tst_VLMLinkLabel::aTargetThatCannotOpenIsReported_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("failed");
    QTest::newRow("web label, opened") << QByteArray("url") << true << QStringList{};
    // The expected targets are spelled out here, while the other tables read them from
    // VLMLinkSettings. Changing those defaults means changing these rows too.
    QTest::newRow("web label, nothing to open it with")
        << QByteArray("url") << false << QStringList{QStringLiteral("www.velmora.de")};
    QTest::newRow("mail label, opened") << QByteArray("mail") << true << QStringList{};
    QTest::newRow("mail label, nothing to open it with")
        << QByteArray("mail") << false << QStringList{QStringLiteral("mailto:info@velmora.de")};
    QTest::newRow("plain link label: it opens nothing, so nothing fails")
        << QByteArray("link") << false << QStringList{};
}

void tst_VLMLinkLabel::aTargetThatCannotOpenIsReported()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, opens);
    QFETCH(QStringList, failed);
    QStringList asked;
    // The override's result stands for whether the target could be opened: false must lead to
    // OpenFailed with that same target, true to no report.
    TOpenTargetOverride seam([&](const QString &t) {
        asked << t;
        return opens;
    });
    auto label = make(kind);
    QStringList reported;
    connect(label.get(), &TVLMClickLabel::OpenFailed, label.get(),
            [&](const QString &target) { reported << target; });
    label->Click();
    QCOMPARE(reported, failed);
    // The address was asked for once, whatever the outcome.
    QCOMPARE(asked.size(), kind == "link" ? 0 : 1);
}

namespace {

// A window with a line edit first and the label after it in the tab chain.
struct TTabWindow
{
    // Member order matters. Edit's initialiser needs Window, and Label is read from Owned. Window
    // is also destroyed last, deleting both children, when Owned is already empty.
    QWidget Window;
    QLineEdit *Edit = new QLineEdit(&Window);
    std::unique_ptr<TVLMClickLabel> Owned;
    TVLMClickLabel *Label;

    explicit TTabWindow(const QByteArray &kind) : Owned(make(kind)), Label(Owned.get())
    {
        Window.resize(220, 80);
        Edit->setGeometry(5, 5, 100, 20);
        // The label gets its parent before Owned lets go, so it has an owner throughout. Without
        // the release it would be deleted twice.
        Label->setParent(&Window);
        Owned.release(); // the window owns it now
        Label->setText(QStringLiteral("Velmora-Online"));
        Label->setGeometry(5, 40, 120, 18);
    }
    // Returns false if the window does not become active or the edit does not get the focus, since
    // key tests would mean nothing then.
    bool Show()
    {
        Window.show();
        QApplication::setActiveWindow(&Window);
        if (!QTest::qWaitForWindowActive(&Window))
            return false;
        Edit->setFocus();
        return Edit->hasFocus();
    }
};

} // namespace

void tst_VLMLinkLabel::tabReachesTheLabelAndMarksIt_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("web label") << QByteArray("url");
    QTest::newRow("mail label") << QByteArray("mail");
    QTest::newRow("plain link label") << QByteArray("link");
}

void tst_VLMLinkLabel::tabReachesTheLabelAndMarksIt()
{
    QFETCH(QByteArray, kind);
    TTabWindow w(kind);
    QVERIFY(w.Show());
    // Taken while the edit has the focus, as Show() left it, so this is the label without its
    // outline.
    const QImage before = w.Label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::keyClick(w.Edit, Qt::Key_Tab);
    QVERIFY(w.Label->hasFocus());
    const QImage after = w.Label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A dotted outline in the link's blue, every second pixel from the top
    // left; nothing of it before the label had the focus.
    const QColor blue(0, 0, 255);
    const int r = after.width() - 1;
    // The last point is the rightmost even column. With a width of 120, r is 119, 119 % 2 is 1,
    // and the pixel tested is 118.
    for (const QPoint &p : {QPoint(0, 0), QPoint(2, 0), QPoint(0, 2), QPoint(r - r % 2, 0)}) {
        QCOMPARE(QColor(after.pixel(p)), blue);
        QVERIFY(QColor(before.pixel(p)) != blue);
    }
    // An odd pixel must not be blue, which tells a dotted outline from a solid one.
    QVERIFY(QColor(after.pixel(1, 0)) != blue);
    // A click of the mouse does not take the focus away from the edit.
    w.Edit->setFocus();
    // Tab had moved the focus to the label, so it is put back on the edit first; otherwise the
    // check after the click could not hold.
    QTest::mouseClick(w.Label, Qt::LeftButton);
    QVERIFY(w.Edit->hasFocus());
}

void tst_VLMLinkLabel::keysClickTheFocusedLabel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("a letter does nothing") << int(Qt::Key_A) << 0;
}

void tst_VLMLinkLabel::keysClickTheFocusedLabel()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    // The plain link label has no target, so its clicks can be counted without an override.
    TTabWindow w(QByteArray("link"));
    int clicked = 0;
    QObject::connect(w.Label, &TVLMClickLabel::clicked, [&clicked] { ++clicked; });
    QVERIFY(w.Show());
    QTest::keyClick(w.Edit, Qt::Key_Tab);
    QVERIFY(w.Label->hasFocus());
    // The key goes straight to the label, after Tab has given it the focus. The letter row expects
    // 0 clicks, so a label reacting to any key would fail.
    QTest::keyClick(w.Label, Qt::Key(key));
    QCOMPARE(clicked, clicks);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_VLMLinkLabel)
#include "tst_vlmlinklabel.moc"
