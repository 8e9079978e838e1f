// The one wait cursor: the hourglass during the work, everything on screen
// drawn before the work starts. (That a closed dialog no longer lingers shows
// only on a real display; it was checked there by screenshots.)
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
    // Stands for the window system's news of a dialog that has just closed:
    // it waits for the event loop, which the work would block.
    int posted = 0;
    QMetaObject::invokeMethod(
        &shown, [&posted] { ++posted; }, Qt::QueuedConnection);
    {
        TWaitCursor wait;
        // Drawn, and the loop has run once, before the work starts.
        QVERIFY(shown.Paints >= 1);
        QCOMPARE(posted, 1);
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
