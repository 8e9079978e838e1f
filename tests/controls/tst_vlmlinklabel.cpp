#include "LabelEvents.h"
#include "VLMDesktop.h"
#include "VLMLinkLabel.h"
#include "VLMMailLabel.h"
#include "VLMUrlLabel.h"

#include <QTest>

#include <memory>

namespace {

std::unique_ptr<TVLMHoverLabel> make(const QByteArray &kind)
{
    if (kind == "url")
        return std::make_unique<TVLMUrlLabel>();
    if (kind == "mail")
        return std::make_unique<TVLMMailLabel>();
    return std::make_unique<TVLMLinkLabel>();
}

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

class FontChanges : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::FontChange;
        return false;
    }
};

} // namespace

class tst_VLMLinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void everyLinkLabelLooksLikeALink_data();
    void everyLinkLabelLooksLikeALink();
    void hoverUnderlinesOnceAndLeavingMakesItPlain_data();
    void hoverUnderlinesOnceAndLeavingMakesItPlain();
    void aPlainLinkLabelOnlyRunsItsHandler();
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
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(label->FontColor(), clBlue);
    QCOMPARE(style(label->font()), QString());
    QVERIFY(!label->autoFillBackground());
    QVERIFY(!label->Over());
}

void tst_VLMLinkLabel::hoverUnderlinesOnceAndLeavingMakesItPlain_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("boldBefore");
    for (const char *k : {"url", "mail", "link"}) {
        QTest::addRow("%s label: plain text is underlined while hovered", k) << QByteArray(k) << false;
        QTest::addRow("%s label: bold text becomes plain underlined, then plain", k) << QByteArray(k) << true;
    }
}

void tst_VLMLinkLabel::hoverUnderlinesOnceAndLeavingMakesItPlain()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, boldBefore);
    auto label = make(kind);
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

    LabelEvents::move(*label);
    QCOMPARE(style(label->font()), QString("underline"));
    QVERIFY(label->Over());
    QCOMPARE(changes.count, 1);
    LabelEvents::move(*label, QPoint(5, 4));
    QCOMPARE(changes.count, 1);
    QCOMPARE(moves, 2);

    LabelEvents::leave(*label);
    QCOMPARE(style(label->font()), QString());
    QVERIFY(!label->Over());
    LabelEvents::move(*label);
    QCOMPARE(style(label->font()), QString("underline"));
}

void tst_VLMLinkLabel::aPlainLinkLabelOnlyRunsItsHandler()
{
    QStringList opened;
    TOpenTargetOverride seam([&](const QString &t) { opened << t; });
    TVLMLinkLabel label;
    label.resize(80, 20);
    LabelEvents::click(label);
    QVERIFY(opened.isEmpty());
    int calls = 0;
    label.SetOnClick([&](QObject *sender) { calls += sender == &label; });
    LabelEvents::click(label);
    QCOMPARE(calls, 1);
    QVERIFY(opened.isEmpty());
}

QTEST_MAIN(tst_VLMLinkLabel)
#include "tst_vlmlinklabel.moc"
