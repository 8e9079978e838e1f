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
    struct TSlot
    {
        std::optional<Result> Value;
        std::exception_ptr Error;
        bool Done = false;
    };
    std::vector<TSlot> pieces(count);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;       // the next piece to start
    std::size_t delivering = 0; // the next piece to deliver
    bool stopped = false;
    const std::size_t ahead = 2 * std::size_t(std::max(threads, 1u));

    // Under the lock: a piece this thread may start now, if any.
    const auto claim = [&]() -> std::optional<std::size_t> {
        if (stopped || next >= count || next >= delivering + ahead)
            return std::nullopt;
        return next++;
    };
    // Outside the lock: does piece i and keeps what came of it.
    const auto run = [&](std::size_t i) {
        std::optional<Result> value;
        std::exception_ptr error;
        try {
            value.emplace(work(i));
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            pieces[i].Value = std::move(value);
            pieces[i].Error = error;
            pieces[i].Done = true;
        }
        changed.notify_all();
    };

    std::vector<std::thread> helpers;
    const auto stopHelpers = [&] {
        {
            const std::lock_guard lock(mutex);
            stopped = true;
        }
        changed.notify_all();
        for (std::thread &helper : helpers)
            helper.join();
    };
    const std::size_t helperCount =
        std::min<std::size_t>(threads > 1 ? threads - 1 : 0, count > 1 ? count - 1 : 0);
    const auto help = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            std::optional<std::size_t> piece;
            changed.wait(lock, [&] {
                piece = claim();
                return piece || stopped || next >= count;
            });
            if (!piece)
                return;
            lock.unlock();
            run(*piece);
            lock.lock();
        }
    };

    try {
        for (std::size_t h = 0; h < helperCount; ++h)
            helpers.emplace_back(help);
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_lock lock(mutex);
            // While piece i is not done, this thread does a later one rather
            // than wait; when there is none to start, it waits.
            while (!pieces[i].Done) {
                if (const std::optional<std::size_t> piece = claim()) {
                    lock.unlock();
                    run(*piece);
                    lock.lock();
                } else {
                    changed.wait(lock, [&] { return pieces[i].Done; });
                }
            }
            TSlot slot = std::move(pieces[i]);
            pieces[i] = TSlot();
            ++delivering;
            lock.unlock();
            // A piece may now start further ahead.
            changed.notify_all();
            if (slot.Error)
                std::rethrow_exception(slot.Error);
            deliver(*slot.Value);
        }
    } catch (...) {
        stopHelpers();
        throw;
    }
    stopHelpers();
}
