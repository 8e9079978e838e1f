#pragma once

// Independent pieces of work done on several cores, their results taken in
// the order of the pieces, on the calling thread, as if one loop had done it
// all. The month files of a user folder are read this way, each file alone
// and the entries handed on file after file; rpx-convert's lists are put into
// text this way, a piece of rows at a time.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The threads worth using here: the cores, this thread included, at most four
// (reading from one disk gains nothing beyond that).
inline unsigned WorkThreadCount()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// One run of ForEachInOrder: its pieces, which one starts next and which is
// delivered next, and the helper threads, which end with it.
template <class Result> class TInOrderRun
{
public:
    TInOrderRun(std::size_t count, unsigned threads, const std::function<Result(std::size_t)> &work)
        : FWork(work), FPieces(count), FThreads(std::max(threads, 1u)),
          FAhead(2 * std::size_t(FThreads))
    {
    }
    TInOrderRun(const TInOrderRun &) = delete;
    TInOrderRun &operator=(const TInOrderRun &) = delete;
    ~TInOrderRun()
    {
        {
            const std::lock_guard lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
        for (std::thread &helper : FHelpers)
            helper.join();
    }

    // Up to `threads` - 1 helpers, no more than there are pieces besides the
    // first. Not in the constructor: when one fails to start, the destructor
    // must still end those before it.
    void StartHelpers()
    {
        const std::size_t count = FPieces.size();
        const std::size_t helperCount =
            std::min<std::size_t>(FThreads - 1, count > 1 ? count - 1 : 0);
        for (std::size_t h = 0; h < helperCount; ++h)
            FHelpers.emplace_back([this] { Help(); });
    }

    // The result of piece i, which is the next to deliver, or its exception.
    // While piece i is not done, this thread does a later one rather than
    // wait; when there is none to start, it waits.
    Result Take(std::size_t i)
    {
        std::unique_lock lock(FMutex);
        while (!FPieces[i].Done) {
            if (const std::optional<std::size_t> piece = Claim()) {
                lock.unlock();
                Run(*piece);
                lock.lock();
            } else {
                FChanged.wait(lock, [&] { return FPieces[i].Done; });
            }
        }
        TSlot slot = std::move(FPieces[i]);
        FPieces[i] = TSlot();
        ++FDelivering;
        lock.unlock();
        // A piece may now start further ahead.
        FChanged.notify_all();
        if (slot.Error)
            std::rethrow_exception(slot.Error);
        return std::move(*slot.Value);
    }

private:
    struct TSlot
    {
        std::optional<Result> Value;
        std::exception_ptr Error;
        bool Done = false;
    };

    // Under the lock: a piece this thread may start now, if any.
    std::optional<std::size_t> Claim()
    {
        if (FStopped || FNext >= FPieces.size() || FNext >= FDelivering + FAhead)
            return std::nullopt;
        return FNext++;
    }

    // Outside the lock: does piece i and keeps what came of it.
    void Run(std::size_t i)
    {
        std::optional<Result> value;
        std::exception_ptr error;
        try {
            value.emplace(FWork(i));
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(FMutex);
            FPieces[i].Value = std::move(value);
            FPieces[i].Error = error;
            FPieces[i].Done = true;
        }
        FChanged.notify_all();
    }

    // A helper thread's loop: pieces while there are any to start.
    void Help()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            std::optional<std::size_t> piece;
            FChanged.wait(lock, [&] {
                piece = Claim();
                return piece || FStopped || FNext >= FPieces.size();
            });
            if (!piece)
                return;
            lock.unlock();
            Run(*piece);
            lock.lock();
        }
    }

    const std::function<Result(std::size_t)> &FWork;
    std::vector<TSlot> FPieces;
    const unsigned FThreads;
    const std::size_t FAhead;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::size_t FNext = 0;       // the next piece to start
    std::size_t FDelivering = 0; // the next piece to deliver
    bool FStopped = false;
    std::vector<std::thread> FHelpers;
};

// Calls work(i) for every i in [0, count) on up to `threads` threads, this one
// among them, and deliver(result) on this thread in the order of i. A piece
// starts only when it lies fewer than 2 * threads pieces ahead of the next one
// to deliver, so results never pile up.
//
// When work(i) or deliver throws, the results before i have been delivered,
// nothing after it is, no further piece is started, and the exception goes to
// the caller once every helper thread has ended.
template <class Result>
void ForEachInOrder(std::size_t count, unsigned threads,
                    const std::function<Result(std::size_t)> &work,
                    const std::function<void(Result &)> &deliver)
{
    TInOrderRun<Result> run(count, threads, work);
    run.StartHelpers();
    for (std::size_t i = 0; i < count; ++i) {
        Result result = run.Take(i);
        deliver(result);
    }
}
