#include "monthfile/InOrder.h"
#include "texts/SystemErrorText.h"

#include <QTest>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

namespace {

// Work that takes longer for some pieces than for others, so that a later
// piece is often done before an earlier one.
std::size_t Busy(std::size_t i)
{
    volatile std::size_t sum = 0;
    for (std::size_t k = 0; k < (i % 7) * 2000; k = k + 1)
        sum = sum + k;
    return i * i;
}

struct TRun
{
    std::vector<std::size_t> Delivered;
    std::atomic<std::size_t> Started{0};
    std::atomic<std::size_t> HighestStarted{0};
    bool DeliveredElsewhere = false;
    bool TooFarAhead = false;
    QString Error;
};

// Runs ForEachInOrder over `count` pieces; piece `failing` throws from its
// work, or from its delivery when `inDelivery`.
void Run(TRun &run, std::size_t count, unsigned threads, long failing, bool inDelivery)
{
    const std::thread::id caller = std::this_thread::get_id();
    const std::size_t ahead = 2 * std::size_t(threads);
    const std::function<std::size_t(std::size_t)> work = [&](std::size_t i) {
        ++run.Started;
        std::size_t seen = run.HighestStarted.load();
        while (i > seen && !run.HighestStarted.compare_exchange_weak(seen, i)) {
        }
        if (!inDelivery && long(i) == failing)
            throw std::runtime_error("piece " + std::to_string(i));
        return Busy(i);
    };
    const std::function<void(std::size_t &)> deliver = [&](std::size_t &result) {
        const std::size_t i = run.Delivered.size();
        run.DeliveredElsewhere |= std::this_thread::get_id() != caller;
        // Piece i is taken off the queue before it is delivered.
        run.TooFarAhead |= run.HighestStarted.load() > i + ahead;
        if (inDelivery && long(i) == failing)
            throw std::runtime_error("delivery " + std::to_string(i));
        run.Delivered.push_back(result);
    };
    try {
        ForEachInOrder(count, threads, work, deliver);
    } catch (const std::runtime_error &error) {
        run.Error = QString::fromStdString(error.what());
    }
}

} // namespace

class tst_InOrder : public QObject
{
    Q_OBJECT
private slots:
    void deliversInOrderOnTheCallingThread_data();
    void deliversInOrderOnTheCallingThread();
    void systemErrorTextsOnWorkerThreads();
};

void tst_InOrder::deliversInOrderOnTheCallingThread_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<int>("failing"); // -1: none fails
    QTest::addColumn<bool>("inDelivery");

    QTest::newRow("no pieces") << 0 << 4u << -1 << false;
    QTest::newRow("one piece, four threads") << 1 << 4u << -1 << false;
    QTest::newRow("one thread") << 300 << 1u << -1 << false;
    QTest::newRow("two threads") << 300 << 2u << -1 << false;
    QTest::newRow("four threads") << 1000 << 4u << -1 << false;
    QTest::newRow("first piece fails") << 300 << 2u << 0 << false;
    QTest::newRow("a middle piece fails") << 300 << 4u << 137 << false;
    QTest::newRow("the last piece fails") << 300 << 2u << 299 << false;
    QTest::newRow("one thread, a middle piece fails") << 300 << 1u << 137 << false;
    QTest::newRow("a delivery fails") << 300 << 4u << 137 << true;
}

void tst_InOrder::deliversInOrderOnTheCallingThread()
{
    QFETCH(int, count);
    QFETCH(unsigned, threads);
    QFETCH(int, failing);
    QFETCH(bool, inDelivery);

    TRun run;
    Run(run, std::size_t(count), threads, failing, inDelivery);

    const std::size_t delivered = failing < 0 ? std::size_t(count) : std::size_t(failing);
    QCOMPARE(run.Delivered.size(), delivered);
    for (std::size_t i = 0; i < delivered; ++i)
        QCOMPARE(run.Delivered[i], i * i);
    QVERIFY(!run.DeliveredElsewhere);
    QVERIFY(!run.TooFarAhead);
    if (failing < 0) {
        QCOMPARE(run.Error, QString());
        QCOMPARE(run.Started.load(), std::size_t(count));
    } else {
        QCOMPARE(run.Error,
                 QStringLiteral("%1 %2").arg(inDelivery ? "delivery" : "piece").arg(failing));
        // Nothing starts once the failure is known, and nothing before it
        // was left out.
        QVERIFY(run.Started.load() > std::size_t(failing));
        QVERIFY(run.Started.load() <= std::size_t(failing) + 1 + 2 * threads);
    }
}

// The reader words a file's system error on the thread that read the file:
// each thread gets the whole text of its own number, whatever the others
// ask for meanwhile (ThreadSanitizer's run checks that they share nothing).
void tst_InOrder::systemErrorTextsOnWorkerThreads()
{
    // Numbers without a sentence of their own: the system's text is shown.
    const std::vector<int> numbers{EXDEV, ENOSPC, EROFS, EAGAIN, ENXIO, EFBIG};
    std::vector<QString> alone;
    for (const int number : numbers)
        alone.push_back(SystemErrorText(number));
    QStringList texts;
    const std::function<QString(std::size_t)> work = [&numbers](std::size_t i) {
        return SystemErrorText(numbers[i % numbers.size()]);
    };
    const std::function<void(QString &)> deliver = [&texts](QString &text) { texts << text; };
    ForEachInOrder<QString>(600, 4, work, deliver);
    QCOMPARE(texts.size(), 600);
    for (qsizetype i = 0; i < texts.size(); ++i)
        QCOMPARE(texts[i], alone[std::size_t(i) % numbers.size()]);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const QString start = QStringLiteral("Systemfehler %1 (").arg(numbers[k]);
        QVERIFY2(alone[k].startsWith(start) && alone[k].size() > start.size() + 1,
                 qPrintable(alone[k]));
    }
}

QTEST_APPLESS_MAIN(tst_InOrder)
#include "tst_inorder.moc"
