// The one wait cursor: the hourglass during the work, everything on screen
// drawn before the work starts.
#include "WaitCursor.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

class TPaintCounter : public QWidget
{
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++Paints; }
};

Qt::CursorShape OverrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

class tst_WaitCursor : public QObject
{
    Q_OBJECT
private slots:
    void visibleWindowsAreDrawnBeforeTheWork();
    void hourglassUntilTheLastEnds();
};

void tst_WaitCursor::visibleWindowsAreDrawnBeforeTheWork()
{
    TPaintCounter shown, hidden;
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    shown.Paints = hidden.Paints = 0;
    {
        TWaitCursor wait;
        // No event loop has run: the work that follows would block it.
        QCOMPARE(shown.Paints, 1);
        QCOMPARE(hidden.Paints, 0);
        QCOMPARE(OverrideShape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_WaitCursor::hourglassUntilTheLastEnds()
{
    {
        TWaitCursor outer;
        {
            TWaitCursor inner;
            QCOMPARE(OverrideShape(), Qt::WaitCursor);
        }
        QCOMPARE(OverrideShape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_WaitCursor)
#include "tst_waitcursor.moc"
